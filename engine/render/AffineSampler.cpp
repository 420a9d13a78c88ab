// Affine bilinear sampling, pixman's exact arithmetic (see AffineSampler.h).
//
// pixman (0.42, pixman-fast-path.c and pixman-inlines.h), per destination pixel:
//   sample point: the first of a row is the transform of the pixel centre (x + 1/2, y + 1/2),
//     rounded to 16.16 (pixman_transform_point_3d); each next one adds the matrix's first column.
//   x1 = x - 1/2, y1 = y - 1/2; weights wx = (x1 >> 9) & 127 and wy likewise (7 bits);
//   neighbours (x1 >> 16, y1 >> 16) and the next column and row, 0 outside the picture;
//   each channel = (tl (256 - 2wx)(256 - 2wy) + tr 2wx (256 - 2wy) + bl (256 - 2wx) 2wy
//                   + br 2wx 2wy) >> 16, truncated.
// The sum is exact integer arithmetic, so any exact evaluation gives the same bytes; with 7-bit
// weights it is (tl (128 - wx)(128 - wy) + ...) >> 14. The SIMD version evaluates it as
//   h = t0 (128 - wx) + t1 wx                   for the top and the bottom row (at most 32640)
//   c = (ht + floor((hb - ht) wy / 128)) >> 7    (floor(floor(T / 128) / 128) = floor(T / 16384))
// in 16-bit lanes holding one channel each.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/render/AffineSampler.cpp"
#include "engine/render/AffineSampler.h"

#include <hwy/cache_control.h>
#include <hwy/foreach_target.h>  // must come before highway.h
#include <hwy/highway.h>

#include <algorithm>

#ifndef ENG_AFFINE_SAMPLER_ONCE
#define ENG_AFFINE_SAMPLER_ONCE
namespace eng::affine::detail {
// The scalar loop of fetchSpanReference from pixman's x1 and y1: what Highway's one-lane HWY_SCALAR
// target runs (it has no 16-bit lanes inside a 32-bit one).
void fetchFixed(const Picture& p, int32_t x, int32_t y, int32_t ux, int32_t uy, int count,
                uint32_t* out);
// The same with the neighbours' coordinates clamped into the picture (PIXMAN_REPEAT_PAD), along
// a row of the picture (no step in y): fetchScaledSpanReference's loop.
void fetchPadRow(const Picture& p, int32_t x, int32_t y, int32_t ux, int count, uint32_t* out);
// ScaledRows' two steps in plain code, for HWY_SCALAR.
void horizontalPass(const uint32_t* row, int w, int32_t x, int32_t ux, int count, uint32_t* br,
                    uint32_t* ga);
void verticalPass(const uint32_t* brTop, const uint32_t* gaTop, const uint32_t* brBottom,
                  const uint32_t* gaBottom, uint32_t wy, int count, uint32_t* out);
}  // namespace eng::affine::detail
#endif

HWY_BEFORE_NAMESPACE();
namespace eng::affine {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET == HWY_SCALAR
void FetchFixed(const Picture& p, int32_t x, int32_t y, int32_t ux, int32_t uy, int count,
                uint32_t* out) {
    detail::fetchFixed(p, x, y, ux, uy, count, out);
}
void HorizontalPass(const uint32_t* row, const uint32_t*, int w, int32_t x, int32_t ux, int count,
                    uint32_t* br, uint32_t* ga) {
    detail::horizontalPass(row, w, x, ux, count, br, ga);
}
void VerticalPass(const uint32_t* brTop, const uint32_t* gaTop, const uint32_t* brBottom,
                  const uint32_t* gaBottom, uint32_t wy, int count, uint32_t* out) {
    detail::verticalPass(brTop, gaTop, brBottom, gaBottom, wy, count, out);
}
#else

// Two channels of a pixel per 32-bit lane, one per 16-bit half. The horizontal step: exact in
// 16 bits, t0 * 128 + (t1 - t0) * wx lies in 0 .. 32640.
template <class V16>
HWY_INLINE V16 LerpX(V16 t0, V16 t1, V16 wx) {
    return hn::Add(hn::ShiftLeft<7>(t0), hn::Mul(hn::Sub(t1, t0), wx));
}

// The vertical step from two horizontal ones: the bilinear result of each channel (0..255) in
// its half. (bottom - top) * wy needs 32 bits; floor of it / 128 fits 16 again: bits 7 .. 22 of
// the product, from its low and high halves.
template <class D16, class V16 = hn::Vec<D16> >
HWY_INLINE V16 LerpY(D16 d16, V16 top, V16 bottom, V16 wy) {
    const hn::RebindToUnsigned<D16> du16;
    const V16 diff = hn::Sub(bottom, top);
    const auto lo = hn::Mul(hn::BitCast(du16, diff), hn::BitCast(du16, wy));
    const auto hi = hn::BitCast(du16, hn::MulHigh(diff, wy));
    const V16 q = hn::BitCast(d16, hn::Or(hn::ShiftRight<7>(lo), hn::ShiftLeft<9>(hi)));
    return hn::BitCast(d16, hn::ShiftRight<7>(hn::BitCast(du16, hn::Add(top, q))));
}

// From four neighbours.
template <class D16, class V16 = hn::Vec<D16> >
HWY_INLINE V16 Lerp2D(D16 d16, V16 tl, V16 tr, V16 bl, V16 br, V16 wx, V16 wy) {
    return LerpY(d16, LerpX(tl, tr, wx), LerpX(bl, br, wx), wy);
}

// Blue and red of each pixel in the two halves of its lane; with the pixel shifted right by 8,
// green and alpha.
template <class D16, class VU>
HWY_INLINE hn::Vec<D16> EvenBytes(D16 d16, VU p) {
    return hn::BitCast(d16, hn::And(p, hn::Set(hn::DFromV<VU>(), 0x00ff00ffu)));
}

template <class DU, class VU = hn::Vec<DU> >
HWY_INLINE VU Interpolate(DU du, VU tl, VU tr, VU bl, VU br, VU wx, VU wy) {
    const hn::Repartition<int16_t, DU> d16;
    // The weight in both halves of the lane.
    const auto wx16 = hn::BitCast(d16, hn::Or(wx, hn::ShiftLeft<16>(wx)));
    const auto wy16 = hn::BitCast(d16, hn::Or(wy, hn::ShiftLeft<16>(wy)));
    const auto br16 = Lerp2D(d16, EvenBytes(d16, tl), EvenBytes(d16, tr), EvenBytes(d16, bl),
                             EvenBytes(d16, br), wx16, wy16);
    const auto ga16 = Lerp2D(
        d16, EvenBytes(d16, hn::ShiftRight<8>(tl)), EvenBytes(d16, hn::ShiftRight<8>(tr)),
        EvenBytes(d16, hn::ShiftRight<8>(bl)), EvenBytes(d16, hn::ShiftRight<8>(br)), wx16, wy16);
    return hn::Or(hn::BitCast(du, br16), hn::ShiftLeft<8>(hn::BitCast(du, ga16)));
}

// The pixels at `index` of `row` and the ones to their right, each pair read as one 64-bit lane
// (half the gathered elements of four 32-bit gathers, what gathers cost by).
template <class DU, class VI>
HWY_INLINE void GatherPairs(DU du, const uint32_t* row, VI index, hn::Vec<DU>* left,
                            hn::Vec<DU>* right) {
    const hn::RebindToSigned<DU> di;
    const hn::Half<decltype(di)> dh;
    const hn::Rebind<int64_t, decltype(dh)> d64;
    const hn::RebindToUnsigned<decltype(d64)> du64;
    const auto* base = reinterpret_cast<const uint64_t*>(row);
    const auto lo = hn::ShiftLeft<2>(hn::PromoteTo(d64, hn::LowerHalf(dh, index)));  // bytes
    const auto hi = hn::ShiftLeft<2>(hn::PromoteTo(d64, hn::UpperHalf(dh, index)));
    const auto pairsLo = hn::BitCast(du, hn::GatherOffset(du64, base, lo));
    const auto pairsHi = hn::BitCast(du, hn::GatherOffset(du64, base, hi));
    *left = hn::ConcatEven(du, pairsHi, pairsLo);  // little endian: the first of each pair
    *right = hn::ConcatOdd(du, pairsHi, pairsLo);
}

// The pixels `rel` columns into a window of 2n pixels of a row (0 <= rel < 2n in every lane).
template <class DU, class VI>
HWY_INLINE hn::Vec<DU> FromWindow(DU du, const uint32_t* window, VI rel) {
    const hn::RebindToSigned<DU> di;
    const int n = static_cast<int>(hn::Lanes(du));
    const auto second = hn::Gt(rel, hn::Set(di, n - 1));  // in the window's second vector
    const auto index =
        hn::IndicesFromVec(du, hn::IfThenElse(second, hn::Sub(rel, hn::Set(di, n)), rel));
    return hn::IfThenElse(hn::RebindMask(du, second),
                          hn::TableLookupLanes(hn::LoadU(du, window + n), index),
                          hn::TableLookupLanes(hn::LoadU(du, window), index));
}

// x, y: the first sample point less half a pixel (pixman's x1, y1), 16.16.
//
// Each group of n pixels takes one of three ways, by where its samples fall (they lie on a line,
// so the first and the last lane bound them all):
//  - within two source rows and 2n columns (a turn of a few degrees, as most swaying parts are):
//    loads of those rows and lane permutes;
//  - otherwise gathers of pixel pairs, at positions clamped into the picture where the group
//    crosses its edge;
//  - wholly outside the picture: transparent.
// Across the edge, neighbours outside the picture are then made transparent.
void FetchFixed(const Picture& p, int32_t x, int32_t y, int32_t ux, int32_t uy, int count,
                uint32_t* out) {
    const hn::ScalableTag<int32_t> di;
    const hn::RebindToUnsigned<decltype(di)> du;
    using VU = hn::Vec<decltype(du)>;
    const int n = static_cast<int>(hn::Lanes(di));
    // Lane i samples at (x + i ux, y + i uy); every group of n advances by n steps. The adds wrap
    // as pixman's do (handles() keeps them from having to); so do the scalar ones here.
    auto wrap = [](int32_t a, int64_t b) { return int32_t(uint32_t(a) + uint32_t(b)); };
    const auto lane = hn::Iota(di, 0);
    auto vx = hn::Add(hn::Set(di, x), hn::Mul(lane, hn::Set(di, ux)));
    auto vy = hn::Add(hn::Set(di, y), hn::Mul(lane, hn::Set(di, uy)));
    const auto stepX = hn::Set(di, wrap(0, int64_t(ux) * n));
    const auto stepY = hn::Set(di, wrap(0, int64_t(uy) * n));
    const int32_t lastLaneX = wrap(0, int64_t(ux) * (n - 1));
    const int32_t lastLaneY = wrap(0, int64_t(uy) * (n - 1));
    const int w = p.width, h = p.height;
    const auto width = hn::Set(di, w), height = hn::Set(di, h);
    const auto lastX = hn::Set(di, w - 1), lastY = hn::Set(di, h - 1);
    const auto minus1 = hn::Set(di, -1), minus2 = hn::Set(di, -2);
    const auto stride = hn::Set(di, p.stride);
    const auto zero = hn::Zero(di), one = hn::Set(di, 1);
    const auto weightMask = hn::Set(di, 127), lastRel = hn::Set(di, 2 * n - 1);
    const uint32_t* pixels = p.pixels;
    auto row = [&](int r, int column) {
        return pixels + size_t(std::clamp(r, 0, h - 1)) * size_t(p.stride) + size_t(column);
    };

    for (int i = 0; i < count; i += n) {
        const int32_t x2 = wrap(x, lastLaneX), y2 = wrap(y, lastLaneY);
        const int left = std::min(x, x2) >> 16, right = std::max(x, x2) >> 16;
        const int top = std::min(y, y2) >> 16, bottom = std::max(y, y2) >> 16;
        x = wrap(x, int64_t(ux) * n);
        y = wrap(y, int64_t(uy) * n);
        const auto ix = hn::ShiftRight<16>(vx), iy = hn::ShiftRight<16>(vy);
        const auto wx = hn::BitCast(du, hn::And(hn::ShiftRight<9>(vx), weightMask));
        const auto wy = hn::BitCast(du, hn::And(hn::ShiftRight<9>(vy), weightMask));
        vx = hn::Add(vx, stepX);
        vy = hn::Add(vy, stepY);

        const bool inside = left >= 0 && right <= w - 2 && top >= 0 && bottom <= h - 2;
        // Columns ix, ix + 1 and rows iy, iy + 1 inside the picture.
        const auto col0 = hn::And(hn::Gt(ix, minus1), hn::Lt(ix, width));
        const auto col1 = hn::And(hn::Gt(ix, minus2), hn::Lt(ix, lastX));
        const auto row0 = hn::And(hn::Gt(iy, minus1), hn::Lt(iy, height));
        const auto row1 = hn::And(hn::Gt(iy, minus2), hn::Lt(iy, lastY));
        if (!inside && hn::AllFalse(di, hn::And(hn::Or(col0, col1), hn::Or(row0, row1)))) {
            const VU none = hn::Zero(du);
            if (count - i >= n) {
                hn::StoreU(none, du, out + i);
            } else {
                hn::BlendedStore(none, hn::FirstN(du, size_t(count - i)), du, out + i);
            }
            continue;
        }
        VU tl, tr, bl, br;
        // The window of 2n columns (inside the row) from the first one needed.
        const int window = n >= 8 && w >= 2 * n ? std::clamp(left, 0, w - 2 * n) : -1;
        if (window >= 0 && bottom - top <= 1 && std::min(right + 1, w - 1) - window < 2 * n) {
            // Lanes whose neighbour lies outside the picture read any pixel of the window (they
            // are zeroed below), hence the clamps.
            const auto start = hn::Set(di, window);
            const auto relL = hn::Min(hn::Max(hn::Sub(ix, start), zero), lastRel);
            const auto relR = hn::Min(hn::Max(hn::Sub(hn::Add(ix, one), start), zero), lastRel);
            const uint32_t* upper = row(top, window);
            const uint32_t* lower = row(top + 1, window);
            // The source row below these two, which the next destination row reads (measured: the
            // title's frame 15% to 20% faster on a busy machine).
            hwy::Prefetch(row(top + 2, std::min(window + 2 * n, w - 1)));
            tl = FromWindow(du, upper, relL);
            tr = FromWindow(du, upper, relR);
            bl = FromWindow(du, lower, relL);
            br = FromWindow(du, lower, relR);
            if (bottom != top) {
                const uint32_t* third = row(top + 2, window);
                const auto next = hn::RebindMask(du, hn::Gt(iy, hn::Set(di, top)));
                tl = hn::IfThenElse(next, bl, tl);
                tr = hn::IfThenElse(next, br, tr);
                bl = hn::IfThenElse(next, FromWindow(du, third, relL), bl);
                br = hn::IfThenElse(next, FromWindow(du, third, relR), br);
            }
        } else if (inside) {
            const auto index = hn::Add(hn::Mul(iy, stride), ix);
            GatherPairs(du, pixels, index, &tl, &tr);
            GatherPairs(du, pixels + p.stride, index, &bl, &br);
        } else if (w >= 2) {
            // Pairs at columns clamped to [0, width - 2] and rows clamped to the picture, then
            // each neighbour taken from its pair.
            const auto column = hn::Min(hn::Max(ix, zero), hn::Set(di, w - 2));
            const auto upper = hn::Min(hn::Max(iy, zero), lastY);
            const auto lower = hn::Min(hn::Max(hn::Add(iy, one), zero), lastY);
            VU l0, r0, l1, r1;
            GatherPairs(du, pixels, hn::Add(hn::Mul(upper, stride), column), &l0, &r0);
            GatherPairs(du, pixels, hn::Add(hn::Mul(lower, stride), column), &l1, &r1);
            const auto pair = hn::RebindMask(du, hn::Eq(ix, column));
            // ix = width - 1 takes its left neighbour from the right of the pair; ix = -1 its
            // right neighbour from the left.
            tl = hn::IfThenElse(pair, l0, r0);
            tr = hn::IfThenElse(pair, r0, l0);
            bl = hn::IfThenElse(pair, l1, r1);
            br = hn::IfThenElse(pair, r1, l1);
        } else {
            // One column: the pixel below instead of a pair.
            const auto upper = hn::Mul(hn::Min(hn::Max(iy, zero), lastY), stride);
            const auto lower = hn::Mul(hn::Min(hn::Max(hn::Add(iy, one), zero), lastY), stride);
            tl = tr = hn::GatherIndex(du, pixels, upper);
            bl = br = hn::GatherIndex(du, pixels, lower);
        }
        if (!inside) {
            tl = hn::IfThenElseZero(hn::RebindMask(du, hn::And(col0, row0)), tl);
            tr = hn::IfThenElseZero(hn::RebindMask(du, hn::And(col1, row0)), tr);
            bl = hn::IfThenElseZero(hn::RebindMask(du, hn::And(col0, row1)), bl);
            br = hn::IfThenElseZero(hn::RebindMask(du, hn::And(col1, row1)), br);
        }
        const VU v = Interpolate(du, tl, tr, bl, br, wx, wy);
        if (count - i >= n) {
            hn::StoreU(v, du, out + i);
        } else {
            hn::BlendedStore(v, hn::FirstN(du, size_t(count - i)), du, out + i);
        }
    }
}

// One source row of a scaled span, the horizontal step only (ScaledRows keeps it for every
// destination row that reads that source row): for the pixel sampled at x + i ux (16.16, less
// half a pixel), LerpX of its two neighbours, columns clamped into the row; blue and red in
// br[i], green and alpha in ga[i]. Writes whole vectors (the lines have room). Neighbours within
// n columns of a group (an upscale) come from a load of those columns and lane permutes, within
// 2n (scales down to about 1/2) from two loads, the others by gathers.
void HorizontalPass(const uint32_t* row, const uint32_t* next, int w, int32_t x, int32_t ux,
                    int count, uint32_t* br, uint32_t* ga) {
    const hn::ScalableTag<int32_t> di;
    const hn::RebindToUnsigned<decltype(di)> du;
    const hn::Repartition<int16_t, decltype(du)> d16;
    const int n = static_cast<int>(hn::Lanes(di));
    auto wrap = [](int32_t a, int64_t b) { return int32_t(uint32_t(a) + uint32_t(b)); };
    const auto lane = hn::Iota(di, 0);
    auto vx = hn::Add(hn::Set(di, x), hn::Mul(lane, hn::Set(di, ux)));
    const auto stepX = hn::Set(di, wrap(0, int64_t(ux) * n));
    const int32_t lastLaneX = wrap(0, int64_t(ux) * (n - 1));
    const auto zero = hn::Zero(di), one = hn::Set(di, 1), lastX = hn::Set(di, w - 1);
    const auto weightMask = hn::Set(di, 127);
    const bool windows = n >= 4 && w >= 2 * n;

    for (int i = 0; i < count; i += n) {
        const int32_t x2 = wrap(x, lastLaneX);
        const int left = std::clamp(std::min(x, x2) >> 16, 0, w - 1);
        const int right = std::clamp((std::max(x, x2) >> 16) + 1, 0, w - 1);
        x = wrap(x, int64_t(ux) * n);
        const auto ix = hn::ShiftRight<16>(vx);
        const auto wx = hn::BitCast(du, hn::And(hn::ShiftRight<9>(vx), weightMask));
        vx = hn::Add(vx, stepX);
        const auto c0 = hn::Min(hn::Max(ix, zero), lastX);
        const auto c1 = hn::Min(hn::Max(hn::Add(ix, one), zero), lastX);
        hn::Vec<decltype(du)> t0, t1;
        // The source row below, which the next destination rows read (the picture is seldom in
        // the cache: most of this pass is waiting for it).
        hwy::Prefetch(next + right);
        const int window = windows ? std::min(left, w - 2 * n) : -1;
        if (right - left < n && left <= w - n) {
            // Within one vector of columns (an upscale): one load, one permute each.
            const auto start = hn::Set(di, left);
            const auto columns = hn::LoadU(du, row + left);
            t0 = hn::TableLookupLanes(columns, hn::IndicesFromVec(du, hn::Sub(c0, start)));
            t1 = hn::TableLookupLanes(columns, hn::IndicesFromVec(du, hn::Sub(c1, start)));
        } else if (window >= 0 && right - window < 2 * n) {
            const auto start = hn::Set(di, window);
            t0 = FromWindow(du, row + window, hn::Sub(c0, start));
            t1 = FromWindow(du, row + window, hn::Sub(c1, start));
        } else {
            t0 = hn::GatherIndex(du, row, c0);
            t1 = hn::GatherIndex(du, row, c1);
        }
        const auto wx16 = hn::BitCast(d16, hn::Or(wx, hn::ShiftLeft<16>(wx)));
        const auto hbr = LerpX(EvenBytes(d16, t0), EvenBytes(d16, t1), wx16);
        const auto hga = LerpX(EvenBytes(d16, hn::ShiftRight<8>(t0)),
                               EvenBytes(d16, hn::ShiftRight<8>(t1)), wx16);
        hn::StoreU(hn::BitCast(du, hbr), du, br + i);
        hn::StoreU(hn::BitCast(du, hga), du, ga + i);
    }
}

// The destination row from the horizontal steps of its two source rows and its weight wy.
void VerticalPass(const uint32_t* brTop, const uint32_t* gaTop, const uint32_t* brBottom,
                  const uint32_t* gaBottom, uint32_t wy, int count, uint32_t* out) {
    const hn::ScalableTag<uint32_t> du;
    const hn::Repartition<int16_t, decltype(du)> d16;
    const int n = static_cast<int>(hn::Lanes(du));
    const auto wy16 = hn::Set(d16, int16_t(wy));
    for (int i = 0; i < count; i += n) {
        const auto vbr = LerpY(d16, hn::BitCast(d16, hn::LoadU(du, brTop + i)),
                               hn::BitCast(d16, hn::LoadU(du, brBottom + i)), wy16);
        const auto vga = LerpY(d16, hn::BitCast(d16, hn::LoadU(du, gaTop + i)),
                               hn::BitCast(d16, hn::LoadU(du, gaBottom + i)), wy16);
        const auto px = hn::Or(hn::BitCast(du, vbr), hn::ShiftLeft<8>(hn::BitCast(du, vga)));
        if (count - i >= n) {
            hn::StoreU(px, du, out + i);
        } else {
            hn::BlendedStore(px, hn::FirstN(du, size_t(count - i)), du, out + i);
        }
    }
}

#endif  // HWY_TARGET == HWY_SCALAR

int64_t Target() { return HWY_TARGET; }

}  // namespace HWY_NAMESPACE
}  // namespace eng::affine
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include <cmath>

namespace eng::affine {

HWY_EXPORT(FetchFixed);
HWY_EXPORT(HorizontalPass);
HWY_EXPORT(VerticalPass);
HWY_EXPORT(Target);

namespace {

constexpr int32_t kHalf = 1 << 15;

// pixman_transform_point_3d of the centre of destination pixel (x, y): 16.16, rounded half up.
void samplePoint(const Matrix m, int x, int y, int32_t* sx, int32_t* sy) {
    const int64_t vx = (int64_t{x} << 16) + kHalf, vy = (int64_t{y} << 16) + kHalf;
    *sx = static_cast<int32_t>((m[0] * vx + m[1] * vy + (int64_t{m[2]} << 16) + kHalf) >> 16);
    *sy = static_cast<int32_t>((m[3] * vx + m[4] * vy + (int64_t{m[5]} << 16) + kHalf) >> 16);
}

// pixman's bilinear_interpolation with its 8-bit weights (the 7-bit ones doubled).
uint32_t interpolate(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, uint32_t dx, uint32_t dy) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        auto c = [shift](uint32_t p) { return p >> shift & 0xff; };
        const uint32_t sum = c(tl) * (256 - dx) * (256 - dy) + c(tr) * dx * (256 - dy) +
                             c(bl) * (256 - dx) * dy + c(br) * dx * dy;
        out |= (sum >> 16) << shift;
    }
    return out;
}

// The checks that both samplers share: sizes pixman draws, and source points well inside its
// 16.16 range.
bool drawable(const Picture& p, const Matrix m, int width, int height) {
    // pixman gives up on pictures of 32767 pixels a side and beyond; the sampler multiplies rows
    // by the stride in 32 bits.
    constexpr int kMaxSide = 0x7fff;
    if (p.width <= 0 || p.height <= 0 || p.width >= kMaxSide || p.height >= kMaxSide ||
        p.stride >= kMaxSide || width <= 0 || height <= 0)
        return false;
    // pixman's compute_image_info: bilinear taken as nearest when every entry is whole and the
    // columns' sums are odd.
    constexpr int32_t kOne = 1 << 16;
    if (((m[0] | m[1] | m[2] | m[3] | m[4] | m[5]) & (kOne - 1)) == 0) return false;
    // Source points of the box grown by one pixel: every sample lies between these corners.
    // pixman composites while they stay within +-32768 pixels; half of that leaves a margin.
    constexpr double kLimit = 16384;
    for (double x : {-1.0, width + 1.0}) {
        for (double y : {-1.0, height + 1.0}) {
            const double sx = (m[0] * x + m[1] * y) / 65536.0 + m[2] / 65536.0;
            const double sy = (m[3] * x + m[4] * y) / 65536.0 + m[5] / 65536.0;
            if (!(std::fabs(sx) < kLimit && std::fabs(sy) < kLimit)) return false;
        }
    }
    return true;
}

}  // namespace

bool handles(const Picture& p, const Matrix m, int width, int height) {
    // pixman's compute_image_info: FAST_PATH_SCALE_TRANSFORM.
    if (m[1] == 0 && m[3] == 0) return false;
    return drawable(p, m, width, height);
}

bool handlesScaled(const Picture& p, const Matrix m, int width, int height) {
    if (m[1] != 0 || m[3] != 0 || m[0] == 0 || m[4] == 0) return false;
    return drawable(p, m, width, height);
}

void fetchSpan(const Picture& p, const Matrix m, int x, int y, int count, uint32_t* out) {
    if (count <= 0) return;
    int32_t sx, sy;
    samplePoint(m, x, y, &sx, &sy);
    HWY_DYNAMIC_DISPATCH(FetchFixed)(p, sx - kHalf, sy - kHalf, m[0], m[3], count, out);
}

void fetchSpanReference(const Picture& p, const Matrix m, int x, int y, int count, uint32_t* out) {
    int32_t sx, sy;
    samplePoint(m, x, y, &sx, &sy);
    detail::fetchFixed(p, sx - kHalf, sy - kHalf, m[0], m[3], count, out);
}

void ScaledRows::start(const Picture& p, const Matrix m, int x, int count) {
    picture_ = p;
    std::copy(m, m + 6, m_);
    x_ = x;
    count_ = std::max(count, 0);
    int32_t sx, sy;
    samplePoint(m, x, 0, &sx, &sy);  // m[1] == 0: the same for every row
    x1_ = sx - kHalf;
    // Room for whole vectors of the widest target past the end.
    static_assert(kMaxLanes * 4 >= HWY_MAX_BYTES);
    const size_t size = 2 * (size_t(count_) + kMaxLanes);
    for (std::vector<uint32_t>& line : lines_)
        if (line.size() < size) line.resize(size);
    row_[0] = row_[1] = -1;
}

void ScaledRows::fetch(int y, uint32_t* out) {
    if (count_ == 0) return;
    int32_t sx, sy;
    samplePoint(m_, x_, y, &sx, &sy);
    const int32_t y1 = sy - kHalf;
    const int h = picture_.height;
    const int top = std::clamp(y1 >> 16, 0, h - 1), bottom = std::clamp((y1 >> 16) + 1, 0, h - 1);
    const size_t half = size_t(count_) + kMaxLanes;
    // The line holding source row r, made in the one not holding `keep` when neither holds it.
    auto line = [&](int r, int keep) -> const uint32_t* {
        for (int k = 0; k < 2; ++k)
            if (row_[k] == r) return lines_[k].data();
        const int k = row_[0] == keep ? 1 : 0;
        row_[k] = r;
        uint32_t* br = lines_[k].data();
        const uint32_t* pixels = picture_.pixels + size_t(r) * size_t(picture_.stride);
        const int below = std::min(r + 1, h - 1) - r;
        HWY_DYNAMIC_DISPATCH(HorizontalPass)
        (pixels, pixels + below * picture_.stride, picture_.width, x1_, m_[0], count_, br,
         br + half);
        return br;
    };
    const uint32_t* upper = line(top, bottom);
    const uint32_t* lower = line(bottom, top);
    HWY_DYNAMIC_DISPATCH(VerticalPass)
    (upper, upper + half, lower, lower + half, uint32_t(y1 >> 9) & 127u, count_, out);
}

void fetchScaledSpanReference(const Picture& p, const Matrix m, int x, int y, int count,
                              uint32_t* out) {
    int32_t sx, sy;
    samplePoint(m, x, y, &sx, &sy);
    detail::fetchPadRow(p, sx - kHalf, sy - kHalf, m[0], count, out);
}

void detail::fetchFixed(const Picture& p, int32_t x1, int32_t y1, int32_t ux, int32_t uy, int count,
                        uint32_t* out) {
    auto at = [&p](int u, int v) -> uint32_t {
        return u >= 0 && u < p.width && v >= 0 && v < p.height
                   ? p.pixels[size_t(v) * size_t(p.stride) + size_t(u)]
                   : 0;
    };
    for (int i = 0; i < count; ++i) {
        const uint32_t wx = (x1 >> 9) & 127, wy = (y1 >> 9) & 127;
        const int u = x1 >> 16, v = y1 >> 16;
        out[i] =
            interpolate(at(u, v), at(u + 1, v), at(u, v + 1), at(u + 1, v + 1), wx * 2, wy * 2);
        // pixman adds in int32_t; unsigned here so that a wrap is defined.
        x1 = static_cast<int32_t>(static_cast<uint32_t>(x1) + static_cast<uint32_t>(ux));
        y1 = static_cast<int32_t>(static_cast<uint32_t>(y1) + static_cast<uint32_t>(uy));
    }
}

void detail::fetchPadRow(const Picture& p, int32_t x1, int32_t y1, int32_t ux, int count,
                         uint32_t* out) {
    const int v = std::clamp(y1 >> 16, 0, p.height - 1);
    const int v1 = std::clamp((y1 >> 16) + 1, 0, p.height - 1);
    const uint32_t* upper = p.pixels + size_t(v) * size_t(p.stride);
    const uint32_t* lower = p.pixels + size_t(v1) * size_t(p.stride);
    const uint32_t wy = (y1 >> 9) & 127;
    for (int i = 0; i < count; ++i) {
        const uint32_t wx = (x1 >> 9) & 127;
        const int u = std::clamp(x1 >> 16, 0, p.width - 1);
        const int u1 = std::clamp((x1 >> 16) + 1, 0, p.width - 1);
        out[i] = interpolate(upper[u], upper[u1], lower[u], lower[u1], wx * 2, wy * 2);
        x1 = static_cast<int32_t>(static_cast<uint32_t>(x1) + static_cast<uint32_t>(ux));
    }
}

void detail::horizontalPass(const uint32_t* row, int w, int32_t x1, int32_t ux, int count,
                            uint32_t* br, uint32_t* ga) {
    for (int i = 0; i < count; ++i) {
        const uint32_t wx = (x1 >> 9) & 127;
        const uint32_t t0 = row[std::clamp(x1 >> 16, 0, w - 1)];
        const uint32_t t1 = row[std::clamp((x1 >> 16) + 1, 0, w - 1)];
        auto lerp = [&](int shift) {
            const uint32_t c0 = t0 >> shift & 0xff, c1 = t1 >> shift & 0xff;
            return c0 * (128 - wx) + c1 * wx;
        };
        br[i] = lerp(0) | lerp(16) << 16;
        ga[i] = lerp(8) | lerp(24) << 16;
        x1 = static_cast<int32_t>(static_cast<uint32_t>(x1) + static_cast<uint32_t>(ux));
    }
}

void detail::verticalPass(const uint32_t* brTop, const uint32_t* gaTop, const uint32_t* brBottom,
                          const uint32_t* gaBottom, uint32_t wy, int count, uint32_t* out) {
    auto lerp = [wy](uint32_t top, uint32_t bottom) {
        return ((top & 0xffff) * (128 - wy) + (bottom & 0xffff) * wy) >> 14 |
               ((top >> 16) * (128 - wy) + (bottom >> 16) * wy) >> 14 << 16;
    };
    for (int i = 0; i < count; ++i)
        out[i] = lerp(brTop[i], brBottom[i]) | lerp(gaTop[i], gaBottom[i]) << 8;
}

const char* targetName() { return hwy::TargetName(HWY_DYNAMIC_DISPATCH(Target)()); }

}  // namespace eng::affine
#endif  // HWY_ONCE
