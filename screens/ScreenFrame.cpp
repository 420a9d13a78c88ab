/*
 * Thin wrappers through which the screens reach the engine's input, sound, ads and layer scaling.
 * Each keeps no state of its own, so what it changes lies in the engine or the layer passed in.
 */
#include "screens/ScreenFrame.h"

#include "bridge/BridgeClass.h"
#include "engine/audio/Audio.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/target/RenderTexture.h"
#include "plugins/Ads.h"

namespace frame {

void Activity::drawForShare(eng::RenderTexture& target) { target.visitInto(this); }

void registerListener(eng::EventListenerTouchOneByOne* listener, eng::Node* node) {
    eng::EventDispatcher::get().addEventListenerWithSceneGraphPriority(listener, node);
}

void setInput(bool on) { eng::EventDispatcher::get().setEnabled(on); }

int playEffect(const std::string& file) {
    return eng::Audio::get().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

const char* praiseClip(int draw) {
    static constexpr const char* kClips[] = {"perfect.mp3", "Vary_Good.mp3", "Well_Done.mp3",
                                             "amzing.mp3",  "Excellent.mp3", "GOOD_JOB.mp3",
                                             "owsome.mp3"};
    // Draws count from one: 1 gives kClips[0], 7 gives kClips[6], and 0 or 8 gives null.
    return draw >= 1 && draw <= 7 ? kClips[draw - 1] : nullptr;
}

// The range must stay within praiseClip's, because a null clip cannot be turned into the
// std::string that playEffect takes.
void praise() { playEffect(praiseClip(eng::Random::get().intInRange(1, 7))); }

void showHomeBanner() { plugin::Ads::show("home"); }

void keepBannerRoom(eng::Layer* layer) {
    // Our layers anchor at their position: the layer moves to the top centre with its anchor.
    const eng::Size win = eng::Director::get().getWinSize();
    layer->setAnchorPoint({0.5f, 1});
    // With the top edge fixed here, scaling moves only the bottom: at height 1000 and scale 0.9 it
    // rises by 100.
    layer->setPosition(win.width / 2, win.height);
    layer->setScaleY(BridgeClass::scaleMyView());
    layer->schedule([layer](float) { layer->setScaleY(BridgeClass::scaleMyView()); },
                    "keepBannerRoom");
}

}  // namespace frame
