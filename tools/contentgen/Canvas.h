// A cairo image surface for one generated picture, and the deterministic PNG writer.
#pragma once

#include <cairo.h>

#include <string>

namespace gen {

class Canvas {
  public:
    // width x height units; the surface has `scale` pixels a unit each way (2: the doubled
    // content set, drawn from the same shapes).
    Canvas(int width, int height, int scale = 1);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }  // in units, whatever the scale
    int height() const { return height_; }
    int scale() const { return scale_; }

    // From here on the drawing is in the parent's coordinates, y up: this picture is placed
    // centred on (cx, cy) in its parent (the game's default anchor). One unit is `scale` pixels.
    void placeAt(double cx, double cy);
    // The picture's own node space: origin at its bottom left, y up (placeAt its own centre).
    void local() { placeAt(width_ / 2.0, height_ / 2.0); }

  private:
    int width_, height_, scale_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Writes straight-alpha RGBA with no time or text chunks, so equal pixels give equal files.
bool writePng(cairo_surface_t* surface, const std::string& path);

}  // namespace gen
