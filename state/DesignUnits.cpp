/*
 * Computes the two axis factors from the director's current window size without caching them, and
 * matches a frame size against a fixed table.
 */
#include "state/DesignUnits.h"

#include "engine/core/Director.h"

namespace app {

float posX() {
    eng::Size w = eng::Director::get().getWinSize();
    // A square window fails the strict tests here and in posY(), so 1024 x 1024 gives 1 on both
    // axes.
    return w.width < w.height ? w.width / 768.0f : w.width / 1024.0f;
}

float posY() {
    eng::Size w = eng::Director::get().getWinSize();
    return w.width > w.height ? w.height / 768.0f : w.height / 1024.0f;
}

float posMean() { return (posX() + posY()) / 2; }

bool isDeviceClassFrame(eng::Size f) {
    static constexpr eng::Size kFrames[] = {{640, 960},  {960, 640},  {640, 1136},
                                            {1136, 640}, {960, 1704}, {1704, 960}};
    for (const eng::Size& s : kFrames)
        if (f == s) return true;
    return false;
}

}  // namespace app
