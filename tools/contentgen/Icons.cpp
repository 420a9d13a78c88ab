// The application icon: the first girl of the title screen, with her hair, brows, eyes and lips,
// in a rounded winter-night tile with snowflakes. Written as PNG at the sizes the desktop's icon
// theme wants and as SVG (cairo's SVG surface) for the scalable size, all from one drawing in a
// 256 x 256 space, y up. The drawing uses only the OVER operator, so the SVG stays vector
// throughout (cairo falls back to embedded pixels for other operators).
#include <cairo-svg.h>

#include <cstdio>
#include <filesystem>

#include "tools/contentgen/Hair.h"
#include "tools/contentgen/Style.h"

namespace gen {

namespace {

constexpr double kSide = 256;
constexpr double kCorner = 56;
constexpr int kPngSizes[] = {48, 128, 256};

void tilePath(cairo_t* cr, double inset) {
    roundRectPath(cr, inset, inset, kSide - 2 * inset, kSide - 2 * inset, kCorner - inset);
}

void nightTile(cairo_t* cr) {
    tilePath(cr, 4);
    gradientShape(cr, pal::kIceDeep, pal::kNavy, pal::kNight, 5);
    Rng rng("icon");
    sparkles(cr, rng, 6, 24, 150, 232, 232, 4, 8, pal::kWhite, 0.85);
    snowflake(cr, 44, 200, 16, 3.5, pal::kWhite, 0.9);
    snowflake(cr, 214, 70, 13, 3, pal::kWhite, 0.8);
    snowflake(cr, 40, 64, 10, 2.5, pal::kWhite, 0.7);
}

// The makeup girl's face (her picture's space) brought into the tile: the face a little below
// the middle, the hair reaching the tile's sides.
void girl(cairo_t* cr) {
    const FaceGeom f = makeupFace();
    const GirlLook& g = girlLook(1);
    cairo_save(cr);
    tilePath(cr, 8);
    cairo_clip(cr);
    cairo_translate(cr, kSide / 2, 100);
    cairo_scale(cr, 0.36, 0.36);
    cairo_translate(cr, -f.cx, -(f.eyeY - 60));
    // shoulders in her sweater, the neck, the head behind the hair
    const double cx = f.cx;
    smoothClosedPath(
        cr, {{cx - 310, -40}, {cx - 260, 200}, {cx, 275}, {cx + 260, 200}, {cx + 310, -40}});
    softShape(cr, g.outfit, f.line * 1.6, 0.25);
    roundRectPath(cr, cx - 52, 240, 104, 140, 20);
    gradientShape(cr, mix(g.skin, g.skinShade, 0.5), g.skin, darker(g.skinShade, 0.3), f.line);
    ellipsePath(cr, cx, f.eyeY + 0.55 * f.halfW, 1.03 * f.halfW, 1.38 * f.halfW);
    softShape(cr, g.skin, f.line, 0.1);
    faceOutlinePath(cr, f);
    gradientShape(cr, lighter(g.skin, 0.2), mix(g.skin, g.skinShade, 0.4), darker(g.skinShade, 0.3),
                  f.line * 1.6);
    for (int side : {-1, 1}) {
        cairo_save(cr);
        eyeOpeningPath(cr, f, side);
        cairo_clip(cr);
        drawEyeWhites(cr, f);
        drawIrises(cr, f, kIris);
        cairo_restore(cr);
        eyeOpeningPath(cr, f, side);
        setRgb(cr, darker(g.skinShade, 0.35));
        cairo_set_line_width(cr, f.line * 1.4);
        cairo_stroke(cr);
    }
    const double noseY = f.eyeY - (f.eyeY - f.lipsY) * 0.52, k = f.k();
    cairo_move_to(cr, cx - 12 * k, noseY + 2 * k);
    cairo_curve_to(cr, cx - 6 * k, noseY - 8 * k, cx + 6 * k, noseY - 8 * k, cx + 12 * k,
                   noseY + 2 * k);
    setRgb(cr, g.skinShade);
    cairo_set_line_width(cr, f.line * 1.4);
    cairo_stroke(cr);
    drawLashes(cr, f, 0);
    drawBrows(cr, f, g.brow, 0);
    drawBlush(cr, f, blushColour(1), 1);
    drawLips(cr, f, g.lips, 0);
    drawHair(cr, f, defaultHair(1));
    cairo_restore(cr);
}

void drawIcon(cairo_t* cr) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    nightTile(cr);
    girl(cr);
    twinkle(cr, 206, 204, 18, pal::kGold);
    tilePath(cr, 4);
    setRgb(cr, pal::kWhite, 0.85);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

bool writeSvg(const std::string& path) {
    cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), kSide, kSide);
    cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    cairo_matrix_t yUp;
    cairo_matrix_init(&yUp, 1, 0, 0, -1, 0, kSide);
    cairo_set_matrix(cr, &yUp);
    drawIcon(cr);
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace

bool writeIcons(const std::string& outDir) {
    const std::string dir = outDir + "/icons";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    for (int size : kPngSizes) {
        Canvas canvas(size, size);
        canvas.local();
        cairo_scale(canvas.cr(), size / kSide, size / kSide);
        drawIcon(canvas.cr());
        const std::string name = dir + "/icon-" + std::to_string(size) + ".png";
        if (cairo_status(canvas.cr()) != CAIRO_STATUS_SUCCESS ||
            !writePng(canvas.surface(), name)) {
            std::fprintf(stderr, "contentgen: could not draw or write %s\n", name.c_str());
            ok = false;
        }
    }
    if (!writeSvg(dir + "/icon.svg")) {
        std::fprintf(stderr, "contentgen: could not write %s/icon.svg\n", dir.c_str());
        ok = false;
    }
    return ok;
}

}  // namespace gen
