// A frame's drawing as a list of commands, recorded on the main thread while the scene graph is
// visited and replayed into the frame afterwards (FrameRenderer), in bands and only where the
// frame changed.
//
// Recording mirrors the Canvas (the same clip in whole pixels, the same argument rules) and works
// out per command what replaying needs: the pixels it may change (its box, a pixel wider than
// the picture's bounds, cut to its clip), the pixels it surely replaces (an opaque upright picture
// or an opaque fill: nothing drawn before it shows there), an estimated cost per pixel and a hash
// of everything that decides its pixels (the source's identity included, so a picture changed
// since shows as changed; a render target written in place instead says where, and only that
// part of it counts as changed).
//
// The list references the pictures it draws without owning them: they must stay alive, unchanged,
// until the list is replayed (the frame renderer replays it in the same render call). Lists keep
// their memory: a steady frame records without allocating.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/Painter.h"

namespace eng {

inline Canvas::Box intersect(const Canvas::Box& a, const Canvas::Box& b) {
    const Canvas::Box r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
                        std::min(a.y1, b.y1)};
    return r.empty() ? Canvas::Box{} : r;
}
// The bounding box of both (an empty one adds nothing).
inline Canvas::Box unite(const Canvas::Box& a, const Canvas::Box& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

struct DrawCommand {
    using Box = Canvas::Box;
    enum class Kind : uint8_t { Picture, Fill };
    Kind kind = Kind::Picture;
    uint8_t opacity = 255;
    BlendFunc blend;
    Color3B tint;
    const Image* image = nullptr;  // Picture
    Rect rect;                     // Picture: the source part; Fill: the rectangle
    Affine srcToTarget;            // Picture
    Color4F colour;                // Fill
    Box clip;                      // the clip in effect, whole pixels
    Box box;                       // pixels it may change; empty: none
    Box covers;                    // pixels it surely replaces; may be empty
    Box written;  // pixels where its picture was written in place since it was last drawn
    float costPerPixel = 0;  // estimated ns per pixel of box
    uint64_t hash = 0;

    // Draws the command into the canvas (setting the canvas's clip to its own).
    void replay(Canvas& canvas) const;
};

class DrawList final : public Painter {
  public:
    using Box = Canvas::Box;

    // Starts an empty list for a width x height target, no clip. target: the picture it is
    // replayed into, if known (a render target's tree skips the target itself).
    void reset(int width, int height, const Image* target = nullptr);
    int width() const { return bounds_.x1; }
    int height() const { return bounds_.y1; }
    const std::vector<DrawCommand>& commands() const { return commands_; }

    // Every command in order into the canvas, as drawing straight into it would have.
    void replay(Canvas& canvas) const;

    using Painter::drawImage;
    void drawImage(const Image& src, const Rect& srcRect, const Affine& srcToTarget,
                   uint8_t opacity, BlendFunc blend, Color3B tint) override;
    void fillRect(const Rect& r, Color4F colour) override;
    void setClip(const Rect& r) override;
    void clearClip() override;
    bool hasClip() const override { return hasClip_; }
    Rect clip() const override;
    const Image* target() const override { return target_; }
    // The pixels its commands may change, as one box (empty for an empty list).
    Box changedBox() const;

  private:
    std::vector<DrawCommand> commands_;
    const Image* target_ = nullptr;
    Box bounds_;
    Box clip_;
    bool hasClip_ = false;
};

}  // namespace eng
