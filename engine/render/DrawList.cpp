// Draw list recording (see DrawList.h).
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Portability.h"

namespace eng {
namespace {

using Box = Canvas::Box;

// As the Canvas decides it (its transform snapping uses the same tolerance).
constexpr double kSnapEps = 1e-5;
// The comparison is strict, so a NaN is near nothing.
bool near(double v, double target) { return std::fabs(v - target) < kSnapEps; }

// How a picture would be sampled, from cheapest to dearest: unscaled upright, unscaled mirror or
// quarter turn, other axis-aligned, anything else. It feeds only the cost estimate.
enum class Sampling { Blit, Nearest, Scaled, Rotated };

// Estimated ns per target pixel, measured with pixman 0.42 (SSE2) on this kind of machine: an
// opaque copy, over, over or add through an opacity or tint mask, nearest for mirrors and quarter
// turns, bilinear for scaled pictures, and rotated pictures through the affine sampler with
// pixman's composite (about 3 ns a pixel, where pixman's plain C path took 14). Only the ratios
// matter: they balance the bands.
struct Costs {
    float copy = 0.15f, over = 0.35f, add = 0.25f, masked = 0.7f;
    // nearest and scaled are added to a blend cost from the line above, while rotated already
    // includes its composite and replaces it.
    float nearest = 2.0f, scaled = 3.0f, rotated = 3.0f;
    float fill = 0.2f, blendedFill = 0.4f;
};
constexpr Costs kCost;

// SrcAlpha counts as One here and in isCopy, as BlendFunc defines it for premultiplied pixels.
bool isOver(BlendFunc b) {
    return (b.src == BlendFunc::One || b.src == BlendFunc::SrcAlpha) &&
           b.dst == BlendFunc::OneMinusSrcAlpha;
}
bool isCopy(BlendFunc b) {
    return (b.src == BlendFunc::One || b.src == BlendFunc::SrcAlpha) && b.dst == BlendFunc::Zero;
}

// Folds v into the running hash h. Each result feeds the next call, so the order of the values
// matters.
uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ull;
    return h ^ (h >> 29);
}
// Hashes the bit pattern, so 0.0f and -0.0f differ. The 64-bit result lets callers shift a second
// float into the upper half.
uint64_t bits(float f) { return bitCast<uint32_t>(f); }
// Packs the edges into 16 bits each: {1, 2, 3, 4} gives 0x0004000300020001. Edges stay distinct
// from 0 to 65535.
uint64_t boxBits(const Box& b) {
    return uint64_t(uint16_t(b.x0)) | uint64_t(uint16_t(b.y0)) << 16 |
           uint64_t(uint16_t(b.x1)) << 32 | uint64_t(uint16_t(b.y1)) << 48;
}

}  // namespace

// Leaves its clip set on the canvas; DrawList::replay removes it after the last command.
void DrawCommand::replay(Canvas& canvas) const {
    canvas.setClip(Rect(float(clip.x0), float(clip.y0), float(clip.width()), float(clip.height())));
    if (kind == Kind::Fill)
        canvas.fillRect(rect, colour);
    else
        canvas.drawImage(*image, rect, srcToTarget, opacity, blend, tint);
}

void DrawList::reset(int width, int height, const Image* target) {
    commands_.clear();
    target_ = target;
    // A negative size becomes 0, which leaves an empty clip, so that later commands get empty
    // boxes.
    bounds_ = clip_ = {0, 0, std::max(0, width), std::max(0, height)};
    hasClip_ = false;
}

void DrawList::replay(Canvas& canvas) const {
    for (const DrawCommand& c : commands_) c.replay(canvas);
    canvas.clearClip();
}

DrawList::Box DrawList::changedBox() const {
    Box u;
    for (const DrawCommand& c : commands_) u = unite(u, c.box);
    return u;
}

void DrawList::setClip(const Rect& r) {
    // Cut to the whole target, not to the previous clip: a new clip replaces the old one and does
    // not nest in it.
    clip_ = Canvas::pixelsIn(r, bounds_);
    hasClip_ = true;
}

void DrawList::clearClip() {
    clip_ = bounds_;
    hasClip_ = false;
}

Rect DrawList::clip() const {
    return {float(clip_.x0), float(clip_.y0), float(clip_.width()), float(clip_.height())};
}

void DrawList::fillRect(const Rect& r, Color4F colour) {
    const uint32_t pixel = Canvas::pixelOf(colour);
    DrawCommand c;
    c.kind = DrawCommand::Kind::Fill;
    c.rect = r;
    c.colour = colour;
    c.clip = clip_;
    // A fully transparent fill is still recorded, but with an empty box, so it adds nothing to
    // changedBox.
    if (pixelAlpha(pixel) != 0) c.box = Canvas::pixelsIn(r, clip_);
    const bool opaque = pixelAlpha(pixel) == 255;
    if (opaque) c.covers = c.box;
    c.costPerPixel = opaque ? kCost.fill : kCost.blendedFill;
    // Fills start from 1 and pictures from 2, to keep the kinds apart. Hashing the box instead of
    // the rectangle makes fills that cover the same pixels in the same colour hash alike, and the
    // box already reflects the clip.
    uint64_t h = mix(1, pixel);
    h = mix(h, boxBits(c.box));
    c.hash = h;
    commands_.push_back(c);
}

void DrawList::drawImage(const Image& src, const Rect& srcRect, const Affine& m, uint8_t opacity,
                         BlendFunc blend, Color3B tint) {
    if (src.empty()) return;
    DrawCommand c;
    c.image = &src;
    c.rect = srcRect;
    c.srcToTarget = m;
    c.opacity = opacity;
    c.blend = blend;
    c.tint = tint;
    c.clip = clip_;

    // Where the Canvas may draw: the part in whole source pixels through the transform.
    const Box part = Canvas::pixelsIn(srcRect, {0, 0, src.width(), src.height()});
    const double a = m.a, b = m.b, cc = m.c, d = m.d, tx = m.tx, ty = m.ty;
    const bool finite = std::isfinite(a) && std::isfinite(b) && std::isfinite(cc) &&
                        std::isfinite(d) && std::isfinite(tx) && std::isfinite(ty);
    Sampling sampling = Sampling::Rotated;
    // Otherwise box, covers and written all stay empty, as the Canvas draws nothing for such a
    // transform.
    if (!part.empty() && finite && a * d - b * cc != 0) {
        // The pixels a rectangle of the part's own pixels may reach, a pixel wider: whole-pixel
        // snapping moves an upright picture by up to half a pixel.
        auto reach = [&](double x0, double y0, double x1, double y1, double* out) {
            // All four corners are needed, since under rotation or mirroring any of them can be
            // the extreme one.
            const double xs[4] = {a * x0 + cc * y0 + tx, a * x1 + cc * y0 + tx,
                                  a * x1 + cc * y1 + tx, a * x0 + cc * y1 + tx};
            const double ys[4] = {b * x0 + d * y0 + ty, b * x1 + d * y0 + ty, b * x1 + d * y1 + ty,
                                  b * x0 + d * y1 + ty};
            // out receives the exact extremes as min x, min y, max x, max y; only the returned box
            // is widened. A picture spanning 5 to 15 gives the box [4, 16).
            out[0] = *std::min_element(xs, xs + 4), out[2] = *std::max_element(xs, xs + 4);
            out[1] = *std::min_element(ys, ys + 4), out[3] = *std::max_element(ys, ys + 4);
            return Canvas::pixelsIn(Rect(float(out[0] - 1), float(out[1] - 1),
                                         float(out[2] - out[0] + 2), float(out[3] - out[1] + 2)),
                                    clip_);
        };
        double r[4];
        c.box = reach(0, 0, part.width(), part.height(), r);
        // Copied out now because the second reach call below overwrites r.
        const double minX = r[0], minY = r[1], maxX = r[2], maxY = r[3];
        const Image::Written& w = src.written();
        // The written area is cut to the drawn part, then shifted to the part's own origin: with
        // the part starting at 32, written columns 40 to 48 become 8 to 16.
        const int wx0 = std::max(w.x0, part.x0), wy0 = std::max(w.y0, part.y0);
        const int wx1 = std::min(w.x1, part.x1), wy1 = std::min(w.y1, part.y1);
        if (wx0 < wx1 && wy0 < wy1)
            c.written = reach(wx0 - part.x0, wy0 - part.y0, wx1 - part.x0, wy1 - part.y0, r);
        const bool axis = near(b, 0) && near(cc, 0), quarter = near(a, 0) && near(d, 0);
        if (axis || quarter) {
            const bool unit = axis ? near(std::fabs(a), 1) && near(std::fabs(d), 1)
                                   : near(std::fabs(b), 1) && near(std::fabs(cc), 1);
            sampling = !unit                      ? Sampling::Scaled
                       : (axis && a > 0 && d > 0) ? Sampling::Blit
                                                  : Sampling::Nearest;
            // Tint is not tested, because it changes colour channels and leaves alpha at 255.
            const bool opaque = src.content() == Image::Content::Opaque && opacity == 255 &&
                                (isOver(blend) || isCopy(blend));
            // Shrunk by a pixel on each side, since snapping may move the edges: a span of 5 to 15
            // surely covers only [6, 14). At 2 pixels or less nothing would remain.
            if (opaque && maxX - minX > 2 && maxY - minY > 2)
                c.covers = Canvas::pixelsIn(Rect(float(minX + 1), float(minY + 1),
                                                 float(maxX - minX - 2), float(maxY - minY - 2)),
                                            clip_);
        }
    }
    const bool masked = opacity != 255 || !(tint == Color3B{});
    const bool additive = blend.dst == BlendFunc::One;
    float cost = additive ? kCost.add : kCost.over;
    // A mask decides the cost even for an additive draw.
    if (masked) cost = kCost.masked;
    if (!masked && !additive && src.content() == Image::Content::Opaque) cost = kCost.copy;
    if (sampling == Sampling::Nearest) cost += kCost.nearest;
    if (sampling == Sampling::Scaled) cost += kCost.scaled;
    // Assigned, not added: a masked mirror costs 0.7 + 2.0, a masked rotated picture a flat 3.0.
    if (sampling == Sampling::Rotated) cost = kCost.rotated;
    c.costPerPixel = cost;

    uint64_t h = mix(2, reinterpret_cast<uintptr_t>(&src));
    h = mix(h, src.identity());
    h = mix(h, bits(srcRect.origin.x) | bits(srcRect.origin.y) << 32);
    h = mix(h, bits(srcRect.size.width) | bits(srcRect.size.height) << 32);
    h = mix(h, bits(m.a) | bits(m.b) << 32);
    h = mix(h, bits(m.c) | bits(m.d) << 32);
    h = mix(h, bits(m.tx) | bits(m.ty) << 32);
    // Each field has its own byte, so none overlap.
    h = mix(h, uint64_t(opacity) | uint64_t(blend.src) << 8 | uint64_t(blend.dst) << 16 |
                   uint64_t(tint.r) << 24 | uint64_t(tint.g) << 32 | uint64_t(tint.b) << 40);
    // The clip completes the inputs that determine the box, so the box itself need not be hashed.
    // The written area is left out and travels in the command instead.
    h = mix(h, boxBits(c.clip));
    c.hash = h;
    commands_.push_back(c);
}

}  // namespace eng
