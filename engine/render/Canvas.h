// Draws pictures, filled rectangles and clears into a target Image with pixman.
//
// Every coordinate here is in target pixels with the origin at the TOP left, y down (the scene
// graph converts from design points). A pixel is drawn when its centre lies inside the shape, as
// GPUs rasterise. Colours given as Color4F are straight alpha; pictures are premultiplied.
//
// A Canvas is meant to live as long as its target: it keeps one solid opacity mask per opacity
// value and a few scratch images, made on first use, so that steady drawing allocates nothing.
// One thread per Canvas; see Image.h on sharing source pictures.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/AffineSampler.h"
#include "engine/render/Image.h"

namespace eng {

// A GL-style blend function: result = src * srcFactor + dst * dstFactor, on premultiplied data.
// Pairs that are a Porter-Duff operator map to it exactly. SrcAlpha as a source factor counts as
// One (premultiplied pixels already carry their alpha; that is what straight-alpha content asks
// for with it). Other pairs map to the operator that gives the same result on opaque pixels.
struct BlendFunc {
    enum Factor : uint8_t { Zero, One, SrcAlpha, OneMinusSrcAlpha, DstAlpha, OneMinusDstAlpha };
    Factor src = One;
    Factor dst = OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;

    static const BlendFunc Normal;    // (One, OneMinusSrcAlpha): over
    static const BlendFunc Additive;  // (SrcAlpha, One), like (One, One): add
    static const BlendFunc Copy;      // (One, Zero): replaces the target over the footprint
};
inline constexpr BlendFunc BlendFunc::Normal{BlendFunc::One, BlendFunc::OneMinusSrcAlpha};
inline constexpr BlendFunc BlendFunc::Additive{BlendFunc::SrcAlpha, BlendFunc::One};
inline constexpr BlendFunc BlendFunc::Copy{BlendFunc::One, BlendFunc::Zero};

class Canvas {
  public:
    Canvas() = default;  // no target: every call draws nothing
    explicit Canvas(Image& target) { setTarget(&target); }
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The target must outlive its use here and keep its pixels (no reassignment) meanwhile.
    // Setting a target removes the clip.
    void setTarget(Image* target);
    Image* target() const { return target_; }

    // Later calls touch only the pixels whose centres lie in r (and in the target).
    void setClip(const Rect& r);
    void clearClip();
    bool hasClip() const { return hasClip_; }
    Rect clip() const;  // in whole pixels; the whole target when there is no clip

    // Sets every pixel in the clip to the colour (replacing, not blending).
    void clear(Color4F colour);
    // Blends the colour over the rectangle (banners, overlays).
    void fillRect(const Rect& r, Color4F colour);

    // Draws the srcRect part of src (pixels, top-left origin; rounded to whole pixels and cut to
    // the picture). srcToTarget maps the part's own pixel coordinates, (0,0) being srcRect's top
    // left corner and (w,h) its bottom right, to target pixels. Only the pixels the transformed
    // part covers are touched. A transform that does not scale or rotate (mirrors and quarter
    // turns included) is snapped to whole pixels and sampled nearest; any other is bilinear.
    // A degenerate (zero scale) or non-finite transform draws nothing.
    //
    // opacity multiplies the whole premultiplied source; tint multiplies its colour channels,
    // exactly: through a component-alpha mask, and for Normal in two steps (the target times
    // 1 - alpha * opacity, then the tinted colour added). Copy writes source * opacity over the
    // footprint, so a transparent picture or opacity 0 cuts a transparent hole exactly that size.
    // Operators other than Normal, Additive and Copy that change the target where the source is
    // transparent affect the whole bounding box of a rotated picture, not only the picture.
    void drawImage(const Image& src, const Rect& srcRect, const Affine& srcToTarget,
                   uint8_t opacity = 255, BlendFunc blend = BlendFunc::Normal, Color3B tint = {});
    // The whole picture.
    void drawImage(const Image& src, const Affine& srcToTarget, uint8_t opacity = 255,
                   BlendFunc blend = BlendFunc::Normal, Color3B tint = {});

    // Shortcuts by picture content and opacity that give the same pixels: an opaque picture is
    // copied instead of blended, a transparent one or opacity 0 skips the draw or becomes a plain
    // fill. On by default; tests turn them off to compare with the plain pixman path.
    void setShortcuts(bool on) { shortcuts_ = on; }
    // Rotated, skewed and other non-axis-aligned draws, and axis-aligned scaled ones, sample their
    // picture with the SIMD sampler of AffineSampler.h and blend with pixman's untransformed
    // operators: the same pixels as pixman's own transformed composite, several times faster. On by
    // default; off draws through pixman alone (the reference).
    void setFastSampler(bool on) { fastSampler_ = on; }

    // Half-open pixel box [x0, x1) x [y0, y1).
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
        int width() const { return x1 - x0; }
        int height() const { return y1 - y0; }
    };

    // The pixels whose centres lie in r, cut to within: what a clip or a fill of r covers.
    static Box pixelsIn(const Rect& r, const Box& within);
    // The premultiplied pixel a fill or clear of the straight colour writes.
    static uint32_t pixelOf(Color4F colour);

    // Later calls write only inside the box (a band of the frame drawn on its own thread). Unlike
    // the clip, the scissor changes no sampling: every pixel inside it gets exactly the value it
    // gets without one. pixman honours it as the target's clip region; code that writes target
    // pixels itself cuts its rows and columns to scissor().
    void setScissor(const Box& box);
    void clearScissor();
    const Box& scissor() const { return scissor_; }

  private:
    struct Geometry;

    // Sets transform (16.16), filter and repeat on a view where they differ from what it has.
    static void applySampling(Image::View& v, const int32_t matrix[6], int filter, int repeat);
    pixman_image* opacityMask(uint8_t opacity);
    pixman_image* tintMask(uint8_t opacity, Color3B tint);
    // Clears the target to transparent where a rotated picture covers it (anti-aliased edges).
    bool clearCoverage(const Geometry& g, const Box& box);
    void clearFootprint(const Geometry& g, const Box& box);
    // One composite with the picture as source: a pixman_op_t and its mask (null for none).
    struct Pass {
        int op;
        pixman_image* mask;
    };
    // A rotated or (`scaled`) an axis-aligned scaled draw through the sampler: the footprint
    // cleared first if asked, then each strip of it sampled into sampled_ and the passes run with
    // that as an untransformed source (a lone plain copy samples into the target itself). False,
    // with nothing drawn, where the sampler does not apply (see affine::handles and
    // handlesScaled) or without memory; pixman draws it then.
    bool drawSampled(const affine::Picture& picture, const int32_t matrix[6], const Geometry& g,
                     bool scaled, bool clearFirst, const Pass* passes, int passCount);
    void releaseTarget();
    // Canvases drawing bands of one target on several threads find it already marked.
    void markTargetWritten() {
        if (target_->content_ != Image::Content::Unknown)
            target_->content_ = Image::Content::Unknown;
    }
    // A pixman_fill of box cut to the scissor.
    void fillBox(const Box& box, uint32_t pixel);

    Image* target_ = nullptr;
    pixman_image* targetImage_ = nullptr;
    Box bounds_;   // the whole target
    Box clip_;     // within bounds_
    Box scissor_;  // within bounds_: where writes may go
    bool hasClip_ = false;
    bool shortcuts_ = true;
    bool fastSampler_ = true;
    affine::ScaledRows scaledRows_;  // the scaled draws' row buffers

    std::array<pixman_image*, 256> opacityMasks_{};
    // 1 x 1 repeating images whose pixel is rewritten before each use (pixman treats them as
    // solid): the tint mask (component alpha) and the fill colour.
    uint32_t tintPixel_ = 0;
    pixman_image* tintMask_ = nullptr;
    uint32_t fillPixel_ = 0;
    pixman_image* fillSource_ = nullptr;
    // Intermediate images, grown to the largest footprint seen: the a8 coverage of a rotated
    // Copy, and a scaled or mirrored picture resampled once (pixman has fast bilinear and nearest
    // paths for plain copies and over, not for add, out-reverse or a masked copy).
    struct Scratch {
        std::vector<uint32_t> bits;
        pixman_image* image = nullptr;
        int width = 0, height = 0;
    };
    // Makes s hold at least w x h pixels of the format (a pixman_format_code_t); false without
    // memory. Its pixels are then undefined.
    static bool reserve(Scratch& s, int format, int bitsPerPixel, int w, int h);
    Scratch coverage_;
    Scratch resampled_;
    Scratch sampled_;  // a strip of a rotated picture, sampled (as wide as the target)
};

}  // namespace eng
