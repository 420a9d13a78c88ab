// What the scenes need from the host side: the banner-dependent vertical view scale, and hooks
// for the host (ads, exit, back press) that do nothing in this game. No instances.
#pragma once

#include "state/GameState.h"

class BridgeClass {
  public:
    BridgeClass() = delete;

    // Whether the "home" placement was available at the last scaleMyView(). Starts true. The
    // shared state's ::isAdShowing (state/GameState.h), which the reset and the dump cover.
    static inline bool& isAdShowing = ::isAdShowing;

    // The share of the frame height the banner leaves free: 1.0 exactly while "home" is not
    // available (viewScaleDiff = 0), else 1 - banner height / heightY (viewScaleDiff = 50).
    // The banner height is used as the ad plug-in reports it, without bounds. Logs
    // "wintrel(Banner scale :: %f)" when a banner is available. Before start-up has set heightY
    // it returns 1.0 (viewScaleDiff and isAdShowing are still updated).
    static float scaleMyView();

    static void hideAd() {}
    static void showAd() {}
    static void exitGame() {}
    static void admobFullAd() {}
    static void backpress() {}
};
