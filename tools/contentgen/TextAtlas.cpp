// The glyph atlas the engine draws its own words with (engine/render/BitmapText.h): printable
// ASCII in SIL's Andika Regular, a typeface made for young readers, rendered with cairo through
// FreeType, anti-aliased in grey, white on transparent, once for every size the game asks for.
// A size is the old pixel font's scale: its capitals are 7 x scale pixels tall. Drawn at one of
// these sizes a glyph is copied pixel for pixel; between them the engine scales the next larger.
//
//   text/glyphs.png  the atlas
//   text/glyphs.txt  "size SCALE CAP LINE" per size (cap height and line advance in pixels), then
//                    "glyph SCALE CODE X Y W H OX OY ADVANCE" per glyph: its box in the atlas,
//                    the pen's position in that box (the baseline's left end) and its advance;
//                    a glyph with no ink (the space) has an empty box
//   text/OFL.txt     the font's licence, which travels with the glyphs
//
// Metrics are hinted to whole pixels and nothing depends on the thread or the time, so every run
// gives the same bytes.
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/Generator.h"

namespace gen {

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
constexpr int kScales[] = {3, 4, 5, 6, 7, 8, 10, 12};
constexpr int kAtlasWidth = 1024;
constexpr int kPad = 1;  // transparent pixels round every glyph, so bilinear scaling stays inside

struct Placed {
    int scale, code, x, y, w, h, ox, oy, advance;
};

// Sets the font at the size whose capital H is 7 x scale pixels tall.
void setSize(cairo_t* cr, double capRatio, int scale) {
    cairo_set_font_size(cr, 7.0 * scale / capRatio);
}

}  // namespace

bool writeTextAtlas(const std::string& outDir, const std::string& licenceFile) {
    FT_Library ft = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&ft) != 0 || FT_New_Face(ft, kFontFile, 0, &face) != 0) {
        std::fprintf(stderr, "contentgen: cannot open the font %s (fonts-sil-andika)\n", kFontFile);
        if (ft) FT_Done_FreeType(ft);
        return false;
    }
    cairo_font_face_t* cface = cairo_ft_font_face_create_for_ft_face(face, 0);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);

    // Measuring on a scratch surface: the cap height's share of the font size, then every box.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* m = cairo_create(scratch);
    cairo_set_font_face(m, cface);
    cairo_set_font_options(m, options);
    cairo_set_font_size(m, 1000);
    cairo_text_extents_t h;
    cairo_text_extents(m, "H", &h);
    const double capRatio = -h.y_bearing / 1000;

    std::vector<Placed> placed;
    std::vector<std::string> sizeLines;  // in the order of kScales
    int x = 0, y = 0, rowHeight = 0;
    for (int scale : kScales) {
        setSize(m, capRatio, scale);
        cairo_font_extents_t fe;
        cairo_font_extents(m, &fe);
        sizeLines.push_back("size " + std::to_string(scale) + " " + std::to_string(7 * scale) +
                            " " + std::to_string(static_cast<int>(std::lround(fe.height))) + "\n");
        for (int code = 32; code < 127; ++code) {
            const char s[2] = {static_cast<char>(code), 0};
            cairo_text_extents_t e;
            cairo_text_extents(m, s, &e);
            Placed p{scale, code, 0, 0, 0, 0, 0, 0, static_cast<int>(std::lround(e.x_advance))};
            if (e.width > 0 && e.height > 0) {
                const int left = static_cast<int>(std::floor(e.x_bearing)) - kPad;
                const int top = static_cast<int>(std::floor(e.y_bearing)) - kPad;
                p.w = static_cast<int>(std::ceil(e.x_bearing + e.width)) + kPad - left;
                p.h = static_cast<int>(std::ceil(e.y_bearing + e.height)) + kPad - top;
                p.ox = -left;
                p.oy = -top;
                if (x + p.w > kAtlasWidth) x = 0, y += rowHeight, rowHeight = 0;
                p.x = x;
                p.y = y;
                x += p.w;
                rowHeight = std::max(rowHeight, p.h);
            }
            placed.push_back(p);
        }
    }
    const int height = y + rowHeight;
    cairo_destroy(m);
    cairo_surface_destroy(scratch);

    bool ok = true;
    {
        Canvas canvas(kAtlasWidth, height);
        cairo_t* cr = canvas.cr();
        cairo_identity_matrix(cr);
        cairo_set_font_face(cr, cface);
        cairo_set_font_options(cr, options);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        std::string metrics = "# Frostella's text glyphs: see OFL.txt for the typeface's licence\n";
        size_t nextSize = 0;
        for (const Placed& p : placed) {
            if (p.code == 32) metrics += sizeLines[nextSize++];
            setSize(cr, capRatio, p.scale);
            if (p.w > 0) {
                const char s[2] = {static_cast<char>(p.code), 0};
                cairo_move_to(cr, p.x + p.ox, p.y + p.oy);
                cairo_show_text(cr, s);
            }
            char line[128];
            std::snprintf(line, sizeof line, "glyph %d %d %d %d %d %d %d %d %d\n", p.scale, p.code,
                          p.x, p.y, p.w, p.h, p.ox, p.oy, p.advance);
            metrics += line;
        }
        const std::string dir = outDir + "/text";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS &&
             writePng(canvas.surface(), dir + "/glyphs.png");
        FILE* f = std::fopen((dir + "/glyphs.txt").c_str(), "w");
        ok = f && std::fwrite(metrics.data(), 1, metrics.size(), f) == metrics.size() && ok;
        if (f) ok = std::fclose(f) == 0 && ok;
        std::filesystem::copy_file(licenceFile, dir + "/OFL.txt",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        ok = !ec && ok;
        if (!ok)
            std::fprintf(stderr, "contentgen: could not write the text atlas in %s\n", dir.c_str());
    }
    cairo_font_options_destroy(options);
    cairo_font_face_destroy(cface);
    FT_Done_Face(face);
    FT_Done_FreeType(ft);
    return ok;
}

}  // namespace gen
