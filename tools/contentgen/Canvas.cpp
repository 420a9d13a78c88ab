/*
 * Sets up a cairo surface for drawing in picture units and turns a finished surface into a PNG. A
 * new canvas has y down and only the pixel scale applied; placeAt swaps that matrix for a y-up one
 * that includes the same scale. writePng needs no Canvas: it takes a cairo surface, undoes the
 * premultiplied alpha row by row and reports failure through its result.
 */
#include "tools/contentgen/Canvas.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace gen {

Canvas::Canvas(int width, int height, int scale)
    : width_(width),
      height_(height),
      scale_(scale),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale)),
      cr_(cairo_create(surface_)) {
    cairo_scale(cr_, scale, scale);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::placeAt(double cx, double cy) {
    cairo_matrix_t m;
    const double s = scale_;
    // Maps (cx, cy) to the middle of the surface with y flipped. At 100 x 60 units and scale 2,
    // placeAt(300, 200) sends (300, 200) to pixel (100, 60).
    cairo_matrix_init(&m, s, 0, 0, -s, s * (width_ / 2.0 - cx), s * (height_ / 2.0 + cy));
    // This replaces the constructor's cairo_scale instead of adding to it, which is why m carries
    // the scale itself.
    cairo_set_matrix(cr_, &m);
}

// The surface must be an ARGB32 image surface, because each pixel is read as one 32-bit word.
bool writePng(cairo_surface_t* surface, const std::string& path) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        // The stride counts bytes and may exceed w * 4, so the row offset is applied before the
        // cast.
        const uint32_t* src =
            reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            // cairo keeps premultiplied ARGB in native-endian 32-bit words.
            const uint32_t p = src[x];
            const unsigned a = p >> 24;
            unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (a != 0 && a != 255) {
                // Divides the alpha back out, rounding to nearest: a = 128 and r = 64 give (16320
                // + 64) / 128 = 128. Zero alpha must stay out of this branch, as it is the
                // divisor.
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            } else if (a == 0) {
                r = g = b = 0;
            }
            unsigned char* d = &row[static_cast<size_t>(x) * 4];
            // A channel larger than its alpha would come out above 255, so it is clamped before
            // narrowing.
            d[0] = static_cast<unsigned char>(r > 255 ? 255 : r);
            d[1] = static_cast<unsigned char>(g > 255 ? 255 : g);
            d[2] = static_cast<unsigned char>(b > 255 ? 255 : b);
            d[3] = static_cast<unsigned char>(a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the buffered bytes, so a late write error shows up here.
    return std::fclose(f) == 0;
}

}  // namespace gen
