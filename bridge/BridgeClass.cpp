#include "bridge/BridgeClass.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "plugins/Ads.h"
#include "state/GameState.h"

float BridgeClass::scaleMyView() {
    isAdShowing = plugin::Ads::isAvailable("home");
    if (!isAdShowing) {
        viewScaleDiff = 0;
        return 1.0f;
    }
    viewScaleDiff = 50;
    float b = static_cast<float>(plugin::Ads::bannerHeight());
    float h = eng::Director::get().getWinSize().height;
    // heightY is set at start-up; before that (or without a frame) there is nothing to divide
    // by, and a scale of inf or nan would wreck the scene that applies it.
    if (!(heightY > 0)) return 1.0f;
    float s = h * b / heightY;
    float scale = 1 - s / h;
    eng::debug("wintrel(Banner scale :: %f)", scale);
    return scale;
}
