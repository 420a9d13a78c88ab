// Design units and the device class.
//
// Scenes write positions in design points of the 768 x 1024 portrait design and place a point
// (x, y) at (x * posX(), y * posY()); a picture's plain scale is (posX(), posY()), a whole
// control's uniform scale posMean(). The factors come from the window size W x H in points, read
// at every call: posX = W / 768 when W < H, else W / 1024; posY = H / 768 when W > H, else
// H / 1024. With the design resolution fixed at start-up the window is always 768 x 1024, so both
// are 1 whatever the device's frame.
#pragma once

#include "engine/base/Types.h"

namespace app {

float posX();
float posY();
float posMean();  // (posX() + posY()) / 2

// True for the frame sizes (pixels, either orientation) that get the device-class treatment:
// 640 x 960, 640 x 1136 and 960 x 1704. Exact comparisons.
bool isDeviceClassFrame(eng::Size framePixels);

}  // namespace app
