// The headless platform: a frame of a chosen pixel size that nobody looks at. The runner
// advances the game clock itself, so runs go as fast as the CPU allows.
#pragma once

#include "engine/core/View.h"

namespace eng {

class HeadlessPlatform : public Platform {
  public:
    explicit HeadlessPlatform(Size frame) : frame_(frame) {}
    Size frameSize() const override { return frame_; }
    void setFrameSize(Size s) { frame_ = s; }

  private:
    Size frame_;
};

}  // namespace eng
