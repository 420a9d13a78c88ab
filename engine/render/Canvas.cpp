// Canvas: pixman compositing of pictures into a target Image (see Canvas.h).
//
// Costs that shaped this file (ns per target pixel, pixman 0.42 with SSE2): a whole-pixel copy
// 0.14, over 0.34, a half-pixel offset with nearest 0.94, bilinear 1.6, a rotation bilinear 6.7;
// setting a transform or filter about 600 ns, a composite call 50 ns. Hence: snap unscaled
// pictures to whole pixels, set sampling state only when it changes, and never allocate per draw.
// Rotations have no SIMD path in pixman (8 to 14 ns a pixel in its C fetcher): AffineSampler
// samples them and pixman blends the result, 1.4 ns a pixel near an axis, 2.9 steeper (AVX-512).
#include "engine/render/Canvas.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/render/AffineSampler.h"

namespace eng {
namespace {

using Box = Canvas::Box;

// Transform entries this close to 0 or +-1 are taken as exactly that: 1e-5 is a hundredth of a
// pixel across a 1000-pixel picture, and well above float rounding of a 0 or 90 degree rotation.
constexpr double kSnapEps = 1e-5;
// pixman's 16.16 fixed point holds +-32767; a transform entry beyond it belongs to a picture
// scaled below 1/32767 of its size, which covers no pixel anyway.
constexpr double kMaxFixed = 32000;

bool near(double v, double target) { return std::fabs(v - target) < kSnapEps; }

// The pixels whose centres lie in [minX, maxX) x [minY, maxY), cut to clip. NaN gives empty.
Box pixelsCovering(double minX, double minY, double maxX, double maxY, const Box& clip) {
    double x0 = std::max(std::ceil(minX - 0.5), double(clip.x0));
    double y0 = std::max(std::ceil(minY - 0.5), double(clip.y0));
    double x1 = std::min(std::ceil(maxX - 0.5), double(clip.x1));
    double y1 = std::min(std::ceil(maxY - 0.5), double(clip.y1));
    if (!(x0 < x1 && y0 < y1)) return {};
    return {int(x0), int(y0), int(x1), int(y1)};
}

uint8_t unitToByte(float v) {
    if (!(v > 0)) return 0;  // NaN too
    if (v >= 1) return 255;
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}

uint32_t premultiplied(Color4F c) {
    auto clamp01 = [](float v) { return v > 0 ? (v < 1 ? v : 1.0f) : 0.0f; };
    float a = clamp01(c.a);
    return makePixel(unitToByte(a), unitToByte(clamp01(c.r) * a), unitToByte(clamp01(c.g) * a),
                     unitToByte(clamp01(c.b) * a));
}

pixman_fixed_t toFixed(double v) { return static_cast<pixman_fixed_t>(std::lround(v * 65536.0)); }

// --- blend functions -----------------------------------------------------------------------

struct Plan {
    pixman_op_t op = PIXMAN_OP_OVER;
    bool skip = false;          // the target stays as it is
    bool clearsSource = false;  // the source counts as transparent
};

Plan planFor(BlendFunc blend) {
    // Factor classes, indexed by BlendFunc::Factor. Source: Zero, One, DstAlpha,
    // OneMinusDstAlpha (OneMinusSrcAlpha is Zero on opaque pixels). Destination: Zero, One,
    // SrcAlpha, OneMinusSrcAlpha (DstAlpha is One and OneMinusDstAlpha is Zero on an opaque
    // target). The enum order is Zero, One, SrcAlpha, OneMinusSrcAlpha, DstAlpha,
    // OneMinusDstAlpha.
    static constexpr int kSrcClass[6] = {0, 1, 1, 0, 2, 3};
    static constexpr int kDstClass[6] = {0, 1, 2, 3, 1, 0};
    assert(blend.src <= BlendFunc::OneMinusDstAlpha && blend.dst <= BlendFunc::OneMinusDstAlpha);
    const int s = kSrcClass[blend.src], d = kDstClass[blend.dst];
    // Rows: source class; columns: destination class. ADD stands in where no operator matches
    // (it agrees when everything is opaque).
    static constexpr pixman_op_t kOps[4][4] = {
        {PIXMAN_OP_SRC, PIXMAN_OP_DST, PIXMAN_OP_IN_REVERSE, PIXMAN_OP_OUT_REVERSE},
        {PIXMAN_OP_SRC, PIXMAN_OP_ADD, PIXMAN_OP_ADD, PIXMAN_OP_OVER},
        {PIXMAN_OP_IN, PIXMAN_OP_ADD, PIXMAN_OP_ADD, PIXMAN_OP_ATOP},
        {PIXMAN_OP_OUT, PIXMAN_OP_OVER_REVERSE, PIXMAN_OP_ATOP_REVERSE, PIXMAN_OP_XOR},
    };
    Plan plan;
    plan.op = kOps[s][d];
    plan.skip = plan.op == PIXMAN_OP_DST;
    // (Zero, Zero) clears: copy a transparent source (pixman's CLEAR is 3 times slower than SRC).
    plan.clearsSource = s == 0 && d == 0;
    return plan;
}

// Operators that leave the target alone where the source is transparent.
bool isBounded(pixman_op_t op) {
    switch (op) {
        case PIXMAN_OP_OVER:
        case PIXMAN_OP_ADD:
        case PIXMAN_OP_ATOP:
        case PIXMAN_OP_OUT_REVERSE:
        case PIXMAN_OP_OVER_REVERSE:
        case PIXMAN_OP_XOR:
            return true;
        default:
            return false;
    }
}

}  // namespace

// --- geometry ----------------------------------------------------------------------------------

struct Canvas::Geometry {
    enum Kind {
        Blit,     // whole-pixel translation: no transform, a source offset
        Nearest,  // whole-pixel mirror or quarter turn: nearest sampling
        Scaled,   // axis-aligned but scaled: bilinear, edges padded (the footprint is a rectangle)
        Rotated,  // bilinear, transparent outside (the footprint is a quad in its bounding box)
    };
    Kind kind = Blit;
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    double corner[4][2] = {};  // (0,0), (w,0), (w,h), (0,h) in target pixels
    Box footprint;             // cut to the clip

    // False when nothing is drawn: degenerate or non-finite, or off the clip.
    bool analyse(const Affine& m, int w, int h, const Box& clip) {
        a = m.a;
        b = m.b;
        c = m.c;
        d = m.d;
        tx = m.tx;
        ty = m.ty;
        for (double v : {a, b, c, d, tx, ty})
            if (!std::isfinite(v)) return false;
        if (a * d - b * c == 0) return false;
        bool axisAligned = near(b, 0) && near(c, 0);
        bool quarterTurn = near(a, 0) && near(d, 0);
        bool unit = false;
        if (axisAligned) {
            b = c = 0;
            unit = near(std::fabs(a), 1) && near(std::fabs(d), 1);
            if (unit) {
                a = std::copysign(1.0, a);
                d = std::copysign(1.0, d);
            }
        } else if (quarterTurn) {
            a = d = 0;
            unit = near(std::fabs(b), 1) && near(std::fabs(c), 1);
            if (unit) {
                b = std::copysign(1.0, b);
                c = std::copysign(1.0, c);
            }
        }
        double minX, minY, maxX, maxY;
        corners(w, h, &minX, &minY, &maxX, &maxY);
        if (unit) {
            // Move the picture so that its edges fall on pixel edges.
            // The corners are then whole numbers, and so are tx and ty (rounded off float error).
            tx = std::round(tx + std::ceil(minX - 0.5) - minX);
            ty = std::round(ty + std::ceil(minY - 0.5) - minY);
            corners(w, h, &minX, &minY, &maxX, &maxY);
            kind = (a == 1 && d == 1) ? Blit : Nearest;
        } else {
            kind = (axisAligned || quarterTurn) ? Scaled : Rotated;
        }
        footprint = pixelsCovering(minX, minY, maxX, maxY, clip);
        return !footprint.empty();
    }

    void corners(int w, int h, double* minX, double* minY, double* maxX, double* maxY) {
        const double pts[4][2] = {{0, 0}, {double(w), 0}, {double(w), double(h)}, {0, double(h)}};
        for (int i = 0; i < 4; ++i) {
            corner[i][0] = a * pts[i][0] + c * pts[i][1] + tx;
            corner[i][1] = b * pts[i][0] + d * pts[i][1] + ty;
        }
        *minX = *maxX = corner[0][0];
        *minY = *maxY = corner[0][1];
        for (auto& p : corner) {
            *minX = std::min(*minX, p[0]);
            *maxX = std::max(*maxX, p[0]);
            *minY = std::min(*minY, p[1]);
            *maxY = std::max(*maxY, p[1]);
        }
    }

    // pixman samples the source at inverse(target point). The composite starts at the box's
    // corner with source offset 0, so the matrix also adds that corner: this keeps its
    // translation small (a source coordinate) whatever the picture's position.
    bool inverseFrom(const Box& box, int32_t out[6]) const {
        double det = a * d - b * c;
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        double itx = -(ia * tx + ic * ty), ity = -(ib * tx + id * ty);
        double m[6] = {ia, ic, ia * box.x0 + ic * box.y0 + itx,
                       ib, id, ib * box.x0 + id * box.y0 + ity};
        for (int i = 0; i < 6; ++i) {
            if (!(std::fabs(m[i]) < kMaxFixed)) return false;
            out[i] = toFixed(m[i]);
        }
        return true;
    }
};

// --- canvas ------------------------------------------------------------------------------------

void Canvas::applySampling(Image::View& v, const int32_t matrix[6], int filter, int repeat) {
    if (std::memcmp(v.matrix, matrix, sizeof v.matrix) != 0) {
        pixman_transform_t t;
        pixman_transform_init_identity(&t);
        for (int i = 0; i < 3; ++i) {
            t.matrix[0][i] = matrix[i];
            t.matrix[1][i] = matrix[3 + i];
        }
        pixman_image_set_transform(v.image, &t);
        std::memcpy(v.matrix, matrix, sizeof v.matrix);
    }
    if (v.filter != filter) {
        pixman_image_set_filter(v.image, pixman_filter_t(filter), nullptr, 0);
        v.filter = filter;
    }
    if (v.repeat != repeat) {
        pixman_image_set_repeat(v.image, pixman_repeat_t(repeat));
        v.repeat = repeat;
    }
}

Canvas::~Canvas() {
    releaseTarget();
    for (pixman_image_t* m : opacityMasks_)
        if (m) pixman_image_unref(m);
    if (tintMask_) pixman_image_unref(tintMask_);
    if (fillSource_) pixman_image_unref(fillSource_);
    for (Scratch* sc : {&coverage_, &resampled_, &sampled_})
        if (sc->image) pixman_image_unref(sc->image);
}

bool Canvas::reserve(Scratch& s, int format, int bitsPerPixel, int w, int h) {
    if (s.image && w <= s.width && h <= s.height) return true;
    if (s.image) pixman_image_unref(s.image);
    s.image = nullptr;
    const int width = std::max(s.width, w), height = std::max(s.height, h);
    const int strideWords = (width * bitsPerPixel + 31) / 32;
    s.width = s.height = 0;
    try {
        s.bits.resize(size_t(strideWords) * size_t(height));
    } catch (const std::bad_alloc&) {
        return false;
    }
    s.image = pixman_image_create_bits(pixman_format_code_t(format), width, height, s.bits.data(),
                                       strideWords * 4);
    if (!s.image) return false;
    s.width = width;
    s.height = height;
    return true;
}

void Canvas::releaseTarget() {
    if (targetImage_) pixman_image_unref(targetImage_);
    targetImage_ = nullptr;
    target_ = nullptr;
    bounds_ = clip_ = scissor_ = {};
    hasClip_ = false;
}

void Canvas::setTarget(Image* target) {
    releaseTarget();
    if (!target || target->empty()) return;
    // The Canvas has its own wrapper for the target, so drawing into an Image never disturbs the
    // sampling state of its views as a source.
    targetImage_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, target->width(), target->height(),
                                            target->mutableData(), target->stride());
    if (!targetImage_) return;
    target_ = target;
    bounds_ = clip_ = scissor_ = {0, 0, target->width(), target->height()};
}

Box Canvas::pixelsIn(const Rect& r, const Box& within) {
    return pixelsCovering(r.minX(), r.minY(), r.maxX(), r.maxY(), within);
}

uint32_t Canvas::pixelOf(Color4F colour) { return premultiplied(colour); }

void Canvas::setScissor(const Box& box) {
    if (!target_) return;
    scissor_ = {std::max(box.x0, bounds_.x0), std::max(box.y0, bounds_.y0),
                std::min(box.x1, bounds_.x1), std::min(box.y1, bounds_.y1)};
    if (scissor_.empty()) scissor_ = {};
    // One rectangle: pixman keeps it without allocating.
    pixman_region32_t region;
    pixman_region32_init_rect(&region, scissor_.x0, scissor_.y0, unsigned(scissor_.width()),
                              unsigned(scissor_.height()));
    pixman_image_set_clip_region32(targetImage_, &region);
    pixman_region32_fini(&region);
}

void Canvas::clearScissor() {
    if (!target_) return;
    scissor_ = bounds_;
    pixman_image_set_clip_region32(targetImage_, nullptr);
}

void Canvas::fillBox(const Box& box, uint32_t pixel) {
    const Box b{std::max(box.x0, scissor_.x0), std::max(box.y0, scissor_.y0),
                std::min(box.x1, scissor_.x1), std::min(box.y1, scissor_.y1)};
    if (b.empty()) return;
    pixman_fill(target_->pixels_.data(), target_->width(), 32, b.x0, b.y0, b.width(), b.height(),
                pixel);
}

void Canvas::setClip(const Rect& r) {
    if (!target_) return;
    clip_ = pixelsCovering(r.minX(), r.minY(), r.maxX(), r.maxY(), bounds_);
    hasClip_ = true;
}

void Canvas::clearClip() {
    clip_ = bounds_;
    hasClip_ = false;
}

Rect Canvas::clip() const {
    return {float(clip_.x0), float(clip_.y0), float(clip_.width()), float(clip_.height())};
}

void Canvas::clear(Color4F colour) {
    if (!target_ || clip_.empty()) return;
    markTargetWritten();
    fillBox(clip_, premultiplied(colour));
}

void Canvas::fillRect(const Rect& r, Color4F colour) {
    if (!target_) return;
    Box box = pixelsCovering(r.minX(), r.minY(), r.maxX(), r.maxY(), clip_);
    uint32_t pixel = premultiplied(colour);
    if (box.empty() || pixelAlpha(pixel) == 0) return;
    markTargetWritten();
    if (pixelAlpha(pixel) == 255) {
        fillBox(box, pixel);
        return;
    }
    if (!fillSource_) {
        fillSource_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &fillPixel_, 4);
        if (!fillSource_) return;
        pixman_image_set_repeat(fillSource_, PIXMAN_REPEAT_NORMAL);
    }
    fillPixel_ = pixel;
    pixman_image_composite32(PIXMAN_OP_OVER, fillSource_, nullptr, targetImage_, 0, 0, 0, 0, box.x0,
                             box.y0, box.width(), box.height());
}

pixman_image_t* Canvas::opacityMask(uint8_t opacity) {
    pixman_image_t*& mask = opacityMasks_[opacity];
    if (!mask) {
        uint16_t v = static_cast<uint16_t>(opacity * 257);
        pixman_color_t colour = {v, v, v, v};
        mask = pixman_image_create_solid_fill(&colour);
    }
    return mask;
}

pixman_image_t* Canvas::tintMask(uint8_t opacity, Color3B tint) {
    if (!tintMask_) {
        tintMask_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &tintPixel_, 4);
        if (!tintMask_) return nullptr;
        pixman_image_set_repeat(tintMask_, PIXMAN_REPEAT_NORMAL);
        pixman_image_set_component_alpha(tintMask_, 1);
    }
    auto mul = [opacity](uint8_t v) {
        return static_cast<uint8_t>((unsigned{v} * opacity + 127) / 255);
    };
    tintPixel_ = makePixel(opacity, mul(tint.r), mul(tint.g), mul(tint.b));
    return tintMask_;
}

bool Canvas::clearCoverage(const Geometry& g, const Box& box) {
    const int w = box.width(), h = box.height();
    if (!reserve(coverage_, PIXMAN_a8, 8, w, h)) return false;
    pixman_point_fixed_t p[4];
    for (int i = 0; i < 4; ++i) {
        double x = g.corner[i][0] - box.x0, y = g.corner[i][1] - box.y0;
        if (!(std::fabs(x) < kMaxFixed && std::fabs(y) < kMaxFixed)) return false;
        p[i] = {toFixed(x), toFixed(y)};
    }
    pixman_fill(coverage_.bits.data(), (coverage_.width + 3) / 4, 8, 0, 0, w, h, 0);
    const pixman_triangle_t tris[2] = {{p[0], p[1], p[2]}, {p[0], p[2], p[3]}};
    pixman_add_triangles(coverage_.image, 0, 0, 2, tris);
    // dst = dst * (1 - coverage): an opaque solid source with the coverage as mask.
    pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, opacityMask(255), coverage_.image, targetImage_,
                             0, 0, 0, 0, box.x0, box.y0, w, h);
    return true;
}

void Canvas::clearFootprint(const Geometry& g, const Box& box) {
    if (g.kind == Geometry::Rotated && clearCoverage(g, box)) return;
    // Rectangular footprint (or a rotated one beyond the coverage's reach: its bounding box).
    fillBox(box, 0);
}

void Canvas::drawImage(const Image& src, const Affine& srcToTarget, uint8_t opacity,
                       BlendFunc blend, Color3B tint) {
    drawImage(src, Rect(0, 0, float(src.width()), float(src.height())), srcToTarget, opacity, blend,
              tint);
}

void Canvas::drawImage(const Image& src, const Rect& srcRect, const Affine& srcToTarget,
                       uint8_t opacity, BlendFunc blend, Color3B tint) {
    if (!target_ || src.empty()) return;
    assert(&src != target_ && "a picture cannot be drawn into itself");
    const Plan plan = planFor(blend);
    if (plan.skip) return;
    pixman_op_t op = plan.op;
    const uint8_t alpha = plan.clearsSource ? 0 : opacity;
    const bool tinted = !(tint == Color3B{}) && alpha != 0;
    const Image::Content content = shortcuts_ ? src.content() : Image::Content::Unknown;
    const bool transparent = shortcuts_ && (alpha == 0 || content == Image::Content::Transparent);
    if (transparent && isBounded(op)) return;

    // Whole source pixels, rounded to nearest.
    Box part = pixelsCovering(srcRect.minX(), srcRect.minY(), srcRect.maxX(), srcRect.maxY(),
                              {0, 0, src.width(), src.height()});
    if (part.empty()) return;
    Geometry g;
    if (!g.analyse(srcToTarget, part.width(), part.height(), clip_)) return;
    const Box& box = g.footprint;
    markTargetWritten();
    if (transparent) {
        clearFootprint(g, box);
        return;
    }
    if (op == PIXMAN_OP_OVER && alpha == 255 && content == Image::Content::Opaque &&
        g.kind != Geometry::Rotated)
        op = PIXMAN_OP_SRC;  // over an opaque rectangle is a copy

    pixman_image_t* mask = nullptr;
    if (tinted) {
        mask = tintMask(alpha, tint);
        if (!mask) return;
    } else if (alpha != 255) {
        mask = opacityMask(alpha);
        if (!mask) return;
    }

    // The composites to run with the picture as source: one, or two for a tinted over.
    Pass passes[2];
    int passCount = 0;
    // Copy only inside the quad: clear it, then add the picture (transparent outside it).
    const bool clearFirst = op == PIXMAN_OP_SRC && g.kind == Geometry::Rotated;
    if (clearFirst) {
        passes[passCount++] = {PIXMAN_OP_ADD, mask};
    } else if (op == PIXMAN_OP_OVER && tinted) {
        // over = dst * (1 - src.a * opacity) + src * tint * opacity, in two exact steps: a
        // component-alpha mask would scale dst by each tinted channel instead of the alpha.
        pixman_image_t* coverage = alpha == 255 ? nullptr : opacityMask(alpha);
        if (alpha != 255 && !coverage) return;
        passes[passCount++] = {PIXMAN_OP_OUT_REVERSE, coverage};
        passes[passCount++] = {PIXMAN_OP_ADD, mask};
    } else {
        passes[passCount++] = {op, mask};
    }

    pixman_image_t* image = nullptr;
    int srcX = 0, srcY = 0;
    if (g.kind == Geometry::Blit) {
        Image::View* view = src.blitView();
        if (!view) return;
        image = view->image;
        srcX = part.x0 + box.x0 - static_cast<int>(g.tx);
        srcY = part.y0 + box.y0 - static_cast<int>(g.ty);
    } else {
        int32_t matrix[6];
        if (!g.inverseFrom(box, matrix)) return;
        if (fastSampler_ && g.kind != Geometry::Nearest) {
            const affine::Picture picture{
                src.data() + size_t(part.y0) * size_t(src.width()) + size_t(part.x0), src.width(),
                part.width(), part.height()};
            // Rotated: transparent outside the picture; scaled: its edges padded outwards.
            const bool scaled = g.kind == Geometry::Scaled;
            if (drawSampled(picture, matrix, g, scaled, clearFirst, passes, passCount)) return;
        }
        Image::View* view = src.sampledView(part.x0, part.y0, part.width(), part.height());
        if (!view) return;
        bool nearest = g.kind == Geometry::Nearest;
        applySampling(*view, matrix, nearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR,
                      g.kind == Geometry::Rotated ? PIXMAN_REPEAT_NONE : PIXMAN_REPEAT_PAD);
        image = view->image;
        // Measured (ns per pixel): scaled bilinear, a copy 2.1, over 3.5 to 4.3 (SIMD paths),
        // add, out-reverse or a masked copy 14 (none); mirrored nearest, a copy 2.0, over 1.7 to
        // 2.0, add 4.4. Unscaled, over costs 0.34 and add 0.21. So the slow ones resample first.
        const bool direct = (op == PIXMAN_OP_SRC && !mask) || (op == PIXMAN_OP_OVER && !tinted);
        if (shortcuts_ && g.kind != Geometry::Rotated && !direct &&
            reserve(resampled_, PIXMAN_a8r8g8b8, 32, box.width(), box.height())) {
            // Gives the same pixels: the slow paths sample exactly as the fast copy does.
            pixman_image_composite32(PIXMAN_OP_SRC, image, nullptr, resampled_.image, 0, 0, 0, 0, 0,
                                     0, box.width(), box.height());
            image = resampled_.image;
        }
    }

    if (clearFirst) clearFootprint(g, box);
    for (int i = 0; i < passCount; ++i)
        pixman_image_composite32(pixman_op_t(passes[i].op), image, passes[i].mask, targetImage_,
                                 srcX, srcY, 0, 0, box.x0, box.y0, box.width(), box.height());
}

bool Canvas::drawSampled(const affine::Picture& picture, const int32_t matrix[6], const Geometry& g,
                         bool scaled, bool clearFirst, const Pass* passes, int passCount) {
    const Box& box = g.footprint;
    if (!(scaled ? affine::handlesScaled(picture, matrix, box.width(), box.height())
                 : affine::handles(picture, matrix, box.width(), box.height())))
        return false;
    // Strips of about 16 K pixels (64 KB, written and read back while in the cache), as wide as
    // the target so that one scratch image serves every draw.
    constexpr int kStripPixels = 1 << 14;
    const int stride = bounds_.width();
    const int rows = std::clamp(kStripPixels / stride, 1, box.height());
    if (!reserve(sampled_, PIXMAN_a8r8g8b8, 32, stride, rows)) return false;
    if (clearFirst) clearFootprint(g, box);
    // Only the part inside the scissor (a band of the frame) is sampled: the matrix stays the
    // footprint's, so every pixel is the one a draw without the scissor samples.
    const int x0 = std::max(box.x0, scissor_.x0) - box.x0;
    const int x1 = std::min(box.x1, scissor_.x1) - box.x0;
    const int y0 = std::max(box.y0, scissor_.y0) - box.y0;
    const int y1 = std::min(box.y1, scissor_.y1) - box.y0;
    if (scaled) scaledRows_.start(picture, matrix, x0, x1 - x0);
    auto fetch = [&](int y, uint32_t* out) {
        if (scaled) {
            scaledRows_.fetch(y, out);
        } else {
            affine::fetchSpan(picture, matrix, x0, y, x1 - x0, out);
        }
    };
    if (scaled && passCount == 1 && passes[0].op == PIXMAN_OP_SRC && !passes[0].mask) {
        // A plain copy of a rectangle: sampled straight into the target.
        uint32_t* pixels = target_->pixels_.data();
        const size_t stride = size_t(target_->width());
        for (int y = y0; y < y1 && x0 < x1; ++y)
            fetch(y, pixels + size_t(box.y0 + y) * stride + size_t(box.x0 + x0));
        return true;
    }
    for (int y = y0; y < y1 && x0 < x1; y += rows) {
        const int n = std::min(rows, y1 - y);
        for (int r = 0; r < n; ++r)
            fetch(y + r, sampled_.bits.data() + size_t(r) * size_t(sampled_.width));
        for (int i = 0; i < passCount; ++i)
            pixman_image_composite32(pixman_op_t(passes[i].op), sampled_.image, passes[i].mask,
                                     targetImage_, 0, 0, 0, 0, box.x0 + x0, box.y0 + y, x1 - x0, n);
    }
    return true;
}

}  // namespace eng
