// Bilinear sampling of a picture through an affine transform (rotated, skewed, mirrored, scaled),
// giving exactly the pixels pixman 0.42's affine bilinear fetcher gives for a8r8g8b8 with
// PIXMAN_REPEAT_NONE: the same 16.16 sample points, the same 7-bit weights
// (BILINEAR_INTERPOLATION_BITS), the same truncation, and transparent outside the picture.
//
// pixman has no SIMD path for this case (its plain C fetcher costs about 14 ns a pixel); the fast
// version here is written with Google Highway and picks the best SIMD target the processor offers
// at run time (AVX-512, AVX2, SSE4, SSSE3 on x86; NEON or SVE on arm64; a portable 128-bit
// emulation otherwise). fetchSpanReference is the plain scalar version to read and to test against.
//
// Pure functions: no state, safe from any number of threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng::affine {

// A premultiplied a8r8g8b8 picture (or a rectangle of one): `width` x `height` pixels from
// `pixels`, rows `stride` pixels apart. Never written.
struct Picture {
    const uint32_t* pixels = nullptr;
    int stride = 0;
    int width = 0, height = 0;
};

// The inverse transform as pixman holds it: destination point -> picture point, 16.16 fixed
// point, rows (m[0] m[1] m[2]) and (m[3] m[4] m[5]) of the 3 x 3 matrix whose last row is 0 0 1.
using Matrix = int32_t[6];

// True when pixman would draw the destination box [0, width) x [0, height) with its affine
// bilinear fetcher, and the sampler's fixed point cannot overflow there. False (leave the draw to
// pixman) for a matrix pixman takes as a plain scale (its SSE2 and SSSE3 bilinear paths, which
// round differently) or as a nearest sampling (whole-number entries landing on pixel centres),
// and near the limits of its 16.16 range (where it may draw nothing at all).
bool handles(const Picture& picture, const Matrix m, int width, int height);

// Writes `count` pixels: pixel i is the picture sampled at the centre of destination pixel
// (x + i, y), exactly as pixman's bits_image_fetch_bilinear_affine_none_a8r8g8b8 fetches it.
// Requires handles() for a box holding that span.
void fetchSpan(const Picture& picture, const Matrix m, int x, int y, int count, uint32_t* out);
void fetchSpanReference(const Picture& picture, const Matrix m, int x, int y, int count,
                        uint32_t* out);

// Axis-aligned scales (m[1] == m[3] == 0, either entry negative for a mirror) with the picture's
// edge pixels repeated outwards (PIXMAN_REPEAT_PAD): what pixman 0.42 draws for a scaled
// a8r8g8b8 picture through its SSE2 scaled-bilinear paths, its SSSE3 bilinear fetcher and its
// affine pad fetcher, which all evaluate the same bilinear sum of the clamped neighbours exactly
// (the same 7-bit weights, truncated). handlesScaled is false for any other matrix, for whole
// entries (pixman may sample nearest) and near the limits of the 16.16 range.
bool handlesScaled(const Picture& picture, const Matrix m, int width, int height);

// A box of such a draw, a row at a time: row y's pixel i is the picture sampled at the centre
// of destination pixel (x + i, y). An upscale reads each source row for more than one
// destination row, so the horizontal step of the last two source rows is kept for the next
// row. Requires handlesScaled() for a box holding every row fetched. Its buffers grow to the
// widest span and are kept: one per thread, reused from draw to draw.
class ScaledRows {
  public:
    void start(const Picture& picture, const Matrix m, int x, int count);
    void fetch(int y, uint32_t* out);

  private:
    static constexpr size_t kMaxLanes = 64;  // 32-bit lanes of the widest Highway vector
    Picture picture_;
    int32_t m_[6] = {};
    int x_ = 0, count_ = 0;
    int32_t x1_ = 0;  // the first sample point's x less half a pixel, 16.16
    // Per source row: the horizontal steps of blue and red, then of green and alpha.
    std::vector<uint32_t> lines_[2];
    int row_[2] = {-1, -1};  // the source row each line holds
};

// Row y of such a box in plain scalar code: the reference.
void fetchScaledSpanReference(const Picture& picture, const Matrix m, int x, int y, int count,
                              uint32_t* out);

// The Highway target fetchSpan runs with now ("AVX3", "AVX2", "NEON", "EMU128", ...).
const char* targetName();

}  // namespace eng::affine
