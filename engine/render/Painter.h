// What the scene graph draws with: pictures, filled rectangles and a clip, in target pixels (origin
// at the top left, y down; see Canvas.h for the meaning of every argument).
//
// Two painters: CanvasPainter draws at once into a Canvas (render targets, the reference frame),
// DrawList records the calls for the frame renderer to replay later, in bands and only where the
// frame changed. Both give the same pixels.
#pragma once

#include "engine/base/Types.h"
#include "engine/render/Canvas.h"

namespace eng {

class Image;

class Painter {
  public:
    virtual ~Painter() = default;
    virtual void drawImage(const Image& src, const Rect& srcRect, const Affine& srcToTarget,
                           uint8_t opacity = 255, BlendFunc blend = BlendFunc::Normal,
                           Color3B tint = {}) = 0;
    void drawImage(const Image& src, const Affine& srcToTarget, uint8_t opacity = 255,
                   BlendFunc blend = BlendFunc::Normal, Color3B tint = {}) {
        drawImage(src, Rect(0, 0, float(src.width()), float(src.height())), srcToTarget, opacity,
                  blend, tint);
    }
    virtual void fillRect(const Rect& r, Color4F colour) = 0;
    virtual void setClip(const Rect& r) = 0;
    virtual void clearClip() = 0;
    virtual bool hasClip() const = 0;
    virtual Rect clip() const = 0;  // whole pixels; the whole target without a clip
    // The picture the painter ends up in (a tree holding a render target skips it there).
    virtual const Image* target() const = 0;
};

class CanvasPainter final : public Painter {
  public:
    explicit CanvasPainter(Canvas& canvas) : canvas_(canvas) {}
    using Painter::drawImage;
    void drawImage(const Image& src, const Rect& srcRect, const Affine& srcToTarget,
                   uint8_t opacity, BlendFunc blend, Color3B tint) override {
        canvas_.drawImage(src, srcRect, srcToTarget, opacity, blend, tint);
    }
    void fillRect(const Rect& r, Color4F colour) override { canvas_.fillRect(r, colour); }
    void setClip(const Rect& r) override { canvas_.setClip(r); }
    void clearClip() override { canvas_.clearClip(); }
    bool hasClip() const override { return canvas_.hasClip(); }
    Rect clip() const override { return canvas_.clip(); }
    const Image* target() const override { return canvas_.target(); }

  private:
    Canvas& canvas_;
};

// Passes every call on to another painter, scaled: what is drawn in one unit (design points)
// lands in another's pixels (a frame of the device's own size).
class ScaledPainter final : public Painter {
  public:
    ScaledPainter(Painter& to, float sx, float sy) : to_(to), sx_(sx), sy_(sy) {}
    using Painter::drawImage;
    void drawImage(const Image& src, const Rect& srcRect, const Affine& srcToTarget,
                   uint8_t opacity, BlendFunc blend, Color3B tint) override {
        to_.drawImage(src, srcRect, Affine::scaling(sx_, sy_) * srcToTarget, opacity, blend, tint);
    }
    void fillRect(const Rect& r, Color4F colour) override { to_.fillRect(scaled(r), colour); }
    void setClip(const Rect& r) override { to_.setClip(scaled(r)); }
    void clearClip() override { to_.clearClip(); }
    bool hasClip() const override { return to_.hasClip(); }
    Rect clip() const override {
        const Rect c = to_.clip();
        return {c.origin.x / sx_, c.origin.y / sy_, c.size.width / sx_, c.size.height / sy_};
    }
    const Image* target() const override { return to_.target(); }

  private:
    Rect scaled(const Rect& r) const {
        return {r.origin.x * sx_, r.origin.y * sy_, r.size.width * sx_, r.size.height * sy_};
    }
    Painter& to_;
    float sx_, sy_;
};

}  // namespace eng
