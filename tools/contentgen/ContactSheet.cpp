// The contact sheet: every generated picture with its name, then previews that place pictures the
// way the screens do (centred on their position, children in their parent's own space, y up), and
// the title girls drawn from their skeletons. It reads the files back from the content directory,
// so it shows what the game will load.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/ContentManifest.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/Preview.h"

namespace gen {

namespace {

// Loads pictures by file name and keeps them until it is destroyed. It owns the surfaces: callers
// borrow the pointer from get() and must not destroy it or use it after the cache is gone.
class Images {
  public:
    explicit Images(std::string dir) : dir_(std::move(dir)) {}
    ~Images() {
        for (auto& [k, s] : cache_)
            if (s) cairo_surface_destroy(s);
    }
    cairo_surface_t* get(const std::string& name) {
        auto it = cache_.find(name);
        if (it != cache_.end()) return it->second;
        cairo_surface_t* s = cairo_image_surface_create_from_png((dir_ + "/" + name).c_str());
        // On failure cairo returns an error surface, not null, so the status decides. The null
        // stored instead is cached too, so a missing file is tried only once.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            s = nullptr;
        }
        return cache_[name] = s;
    }
    const std::string& dir() const { return dir_; }

  private:
    std::string dir_;
    std::map<std::string, cairo_surface_t*> cache_;
};

// Paints an image with its bottom left at the origin of a y-up space. Image rows run downwards, so
// pixel (px, py) is sent to (px, h - py), or to (w - px, h - py) when flipX is set.
void drawImage(cairo_t* cr, cairo_surface_t* img, double w, double h, bool flipX) {
    cairo_save(cr);
    cairo_translate(cr, 0, h);
    cairo_scale(cr, 1, -1);
    if (flipX) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_set_source_surface(cr, img, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Draws a node and, recursively, its children. Children inherit the position, rotation and scale,
// and their origin is the bottom left of this picture. A node with no name or no loadable picture
// has size 0 x 0, so it acts as a plain group at (x, y).
void drawSprite(cairo_t* cr, Images& images, const Sprite& s) {
    // Hiding a node hides its whole subtree.
    if (!s.visible) return;
    cairo_surface_t* img = s.name.empty() ? nullptr : images.get(s.name);
    const double w = img ? cairo_image_surface_get_width(img) : 0;
    const double h = img ? cairo_image_surface_get_height(img) : 0;
    cairo_save(cr);
    cairo_translate(cr, s.x, s.y);
    cairo_rotate(cr, -s.rotation * M_PI / 180);  // node rotation is clockwise
    cairo_scale(cr, s.scaleX, s.scaleY);
    // Moves the anchor point onto (s.x, s.y): a 100 x 40 picture with anchor (0.5, 0.5) shifts by
    // (-50, -20). It comes after the rotation and scale, so both turn about the anchor.
    cairo_translate(cr, -s.anchorX * w, -s.anchorY * h);
    std::vector<const Sprite*> kids;
    for (const Sprite& c : s.children) kids.push_back(&c);
    // The stable sort keeps children of equal z in their listed order. Those with negative z are
    // painted before the picture and the rest after it.
    std::stable_sort(kids.begin(), kids.end(), [](auto* a, auto* b) { return a->z < b->z; });
    for (const Sprite* c : kids)
        if (c->z < 0) drawSprite(cr, images, *c);
    if (img) {
        // The group holds only this node's own picture, so its opacity does not carry over to the
        // children.
        if (s.opacity < 1) cairo_push_group(cr);
        drawImage(cr, img, w, h, s.flipX);
        if (s.opacity < 1) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, s.opacity);
        }
    }
    for (const Sprite* c : kids)
        if (c->z >= 0) drawSprite(cr, images, *c);
    cairo_restore(cr);
}

// ---- skeletons ---------------------------------------------------------------------------------

struct Region {
    // Pixel rectangle on the atlas page, measured from the page's top left.
    int x, y, w, h;
};

// Value of one animated field at time t. Keys must be in time order; before the first and after
// the last key the value is held, with no looping, and an empty list gives base. Between keys at 0
// (value 10) and 2 (value 30), t = 0.5 gives 10 + 20 * 0.5 / 2 = 15.
double sample(const nlohmann::json& keys, double t, const char* field, double base) {
    if (keys.empty()) return base;
    if (t <= keys.front()["time"].get<double>()) return keys.front()[field].get<double>();
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const double t0 = keys[i]["time"], t1 = keys[i + 1]["time"];
        if (t >= t0 && t < t1) {
            const double v0 = keys[i][field], v1 = keys[i + 1][field];
            // A stepped key holds its value until the next key's time.
            if (keys[i].value("curve", "linear") == "stepped") return v0;
            return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
        }
    }
    return keys.back()[field].get<double>();
}

// Draws the skeleton with its feet at (x, y) of the current y-up space.
void drawSkeleton(cairo_t* cr, Images& images, const std::string& json, const std::string& anim,
                  double time, double x, double y, double scale) {
    std::ifstream in(images.dir() + "/" + json);
    // With exceptions turned off, an absent or malformed file yields a discarded value, and
    // nothing is drawn.
    nlohmann::json skel = nlohmann::json::parse(in, nullptr, false);
    if (skel.is_discarded()) return;
    std::ifstream atlasIn(images.dir() + "/" + skel["atlas"].get<std::string>());
    std::string line, page;
    std::map<std::string, Region> regions;
    // The atlas is read as "page name" and "region name x y w h" lines. Other lines, and region
    // lines with a number missing, are ignored.
    while (std::getline(atlasIn, line)) {
        std::istringstream ls(line);
        std::string word, name;
        ls >> word;
        Region r{};
        if (word == "page")
            ls >> page;
        else if (word == "region" && (ls >> name >> r.x >> r.y >> r.w >> r.h))
            regions[name] = r;
    }
    cairo_surface_t* pageImg = images.get(page);
    if (!pageImg) return;
    const nlohmann::json* timelines = nullptr;
    // For an unknown animation timelines stays null, and the bones keep their setup pose.
    if (skel["animations"].contains(anim)) timelines = &skel["animations"][anim]["bones"];
    std::map<std::string, cairo_matrix_t> world;
    cairo_matrix_t base;
    cairo_get_matrix(cr, &base);
    cairo_matrix_t origin;
    cairo_matrix_init_translate(&origin, x, y);
    cairo_matrix_t sc;
    cairo_matrix_init_scale(&sc, scale, scale);
    // cairo_matrix_multiply applies its first operand first, so points are scaled, then moved to
    // (x, y), then taken through the caller's matrix. With scale 0.5 and x = 100, a bone point at
    // 40 lands on 120 before base is applied.
    cairo_matrix_multiply(&origin, &sc, &origin);
    cairo_matrix_multiply(&origin, &origin, &base);
    // Turns each bone's pose into a full matrix down to device pixels. A parent has to be listed
    // before its children, because its entry in world is read when the child is reached.
    for (const auto& b : skel["bones"]) {
        const std::string name = b["name"];
        double bx = b.value("x", 0.0), by = b.value("y", 0.0), rot = b.value("rotation", 0.0);
        double sx = b.value("scaleX", 1.0), sy = b.value("scaleY", 1.0);
        if (timelines && timelines->contains(name)) {
            const auto& tl = (*timelines)[name];
            // Timelines are relative to the setup pose: rotation and translation are added and
            // scale is multiplied, hence the defaults of 0 and 1.
            if (tl.contains("rotate")) rot += sample(tl["rotate"], time, "angle", 0);
            if (tl.contains("translate")) {
                bx += sample(tl["translate"], time, "x", 0);
                by += sample(tl["translate"], time, "y", 0);
            }
            if (tl.contains("scale")) {
                sx *= sample(tl["scale"], time, "x", 1);
                sy *= sample(tl["scale"], time, "y", 1);
            }
        }
        cairo_matrix_t local;
        cairo_matrix_init_identity(&local);
        cairo_matrix_translate(&local, bx, by);
        // Bone angles go in unnegated, so they turn counter-clockwise in y-up space, the opposite
        // of sprite rotation.
        cairo_matrix_rotate(&local, rot * M_PI / 180);
        cairo_matrix_scale(&local, sx, sy);
        const cairo_matrix_t parent = b.contains("parent") ? world[b["parent"]] : origin;
        cairo_matrix_multiply(&world[name], &local, &parent);
    }
    // Slots are painted in file order, later ones over earlier ones. A slot whose region is not in
    // the atlas is skipped.
    for (const auto& s : skel["slots"]) {
        auto it = regions.find(s["region"].get<std::string>());
        if (it == regions.end()) continue;
        const Region& r = it->second;
        cairo_save(cr);
        // The bone matrix already contains the caller's matrix through origin, so it replaces the
        // current one. The caller's clip still holds, since cairo keeps it in device space.
        cairo_set_matrix(cr, &world[s["bone"].get<std::string>()]);
        cairo_translate(cr, s.value("x", 0.0), s.value("y", 0.0));
        cairo_rotate(cr, s.value("rotation", 0.0) * M_PI / 180);
        cairo_scale(cr, s.value("scaleX", 1.0), s.value("scaleY", 1.0));
        // Centres the region on the slot and flips it upright: the top left of a 40 x 20 region
        // goes to (-20, 10).
        cairo_translate(cr, -r.w / 2.0, r.h / 2.0);
        cairo_scale(cr, 1, -1);
        // The sub-surface confines the paint to this region; painting from the page itself would
        // bring in its neighbours. The context holds its own reference, so sub can be released
        // right after the paint.
        cairo_surface_t* sub = cairo_surface_create_for_rectangle(pageImg, r.x, r.y, r.w, r.h);
        cairo_set_source_surface(cr, sub, 0, 0);
        cairo_paint(cr);
        cairo_surface_destroy(sub);
        cairo_restore(cr);
    }
}

// Writes text with its baseline starting at (x, y). Text wider than maxW is squeezed horizontally
// only: an advance of 300 in 150 gives k = 0.5 at full height.
void label(cairo_t* cr, double x, double y, double maxW, const std::string& text, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    const double k = e.x_advance > maxW ? maxW / e.x_advance : 1;
    cairo_save(cr);
    // The point is set before the scale; the other way round, x would be multiplied by k.
    cairo_move_to(cr, x, y);
    cairo_scale(cr, k, 1);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

// A checkered backdrop that makes transparent areas visible. The clip trims the last squares: a
// width of 150 takes 13 columns, the last starting at 144 and cut to 6.
void checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int i = 0; i * 12 < w; ++i)
        for (int j = 0; j * 12 < h; ++j) {
            const double v = ((i + j) % 2) ? 0.78 : 0.88;
            cairo_set_source_rgb(cr, v, v, v + 0.04);
            cairo_rectangle(cr, x + i * 12, y + j * 12, 12, 12);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

}  // namespace

// Draws the whole sheet in memory first, then writes all of it or one page cut from it. The result
// is false if writing fails, if the page does not exist, or if any listed picture could not be
// loaded, even though the sheet is still written in that last case. Pictures missing only inside
// previews are not counted.
bool writeContactSheet(const std::string& contentDir, const std::string& outPng,
                       const std::string& filter, bool previewsOnly, double previewScale,
                       int page) {
    Images images(contentDir);
    std::vector<std::string> names;
    if (!previewsOnly)
        for (const auto& n : content::pictures())
            if (filter.empty() || n.find(filter) != std::string::npos) names.push_back(n);
    std::vector<Preview> previews;
    // Gives previews the real picture sizes, through the same cache the drawing uses; a missing
    // picture counts as 0 x 0.
    const SizeOf sizeOf = [&](const std::string& n) -> std::pair<int, int> {
        cairo_surface_t* img = images.get(n);
        if (!img) return {0, 0};
        return {cairo_image_surface_get_width(img), cairo_image_surface_get_height(img)};
    };
    // With previewsOnly the filter is matched against preview titles. Otherwise a filter applies
    // to picture names and leaves the previews out altogether.
    for (Preview& p : buildPreviews(sizeOf))
        if (previewsOnly ? (filter.empty() || p.title.find(filter) != std::string::npos)
                         : filter.empty())
            previews.push_back(std::move(p));

    const int cols = 12, cellW = 160, cellH = 178, thumb = 150;
    // Rounds up, so 25 names take (25 + 11) / 12 = 3 rows.
    const int gridRows = (static_cast<int>(names.size()) + cols - 1) / cols;
    const double pscale = previewScale;
    // A preview is a 768 x 1024 design plus margins and a title: at scale 0.5 its cell is 400 x
    // 542.
    const int pw = static_cast<int>(768 * pscale) + 16, ph = static_cast<int>(1024 * pscale) + 30;
    // As many previews as fit the grid's width, 1920 / 400 = 4 at scale 0.5. A preview wider than
    // the grid still gets one column.
    const int pcols = std::max(1, std::max(cols * cellW, pw) / pw);
    const int prow = (static_cast<int>(previews.size()) + pcols - 1) / pcols;
    // a sheet of previews only is as wide as its previews
    const int gridW = names.empty() ? 0 : cols * cellW;
    const int usedCols = std::min(pcols, std::max(1, static_cast<int>(previews.size())));
    const int width = std::max(gridW, usedCols * pw), height = gridRows * cellH + prow * ph + 20;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.96, 0.97, 1.0);
    cairo_paint(cr);
    int missing = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const double x = (i % cols) * cellW + 5, y = (i / cols) * cellH + 5;
        checker(cr, x, y, thumb, thumb);
        cairo_surface_t* img = images.get(names[i]);
        std::string text = names[i];
        if (img) {
            const double w = cairo_image_surface_get_width(img),
                         h = cairo_image_surface_get_height(img);
            // Shrinks to fit but never enlarges: a 300 x 200 picture gets k = 0.5, a 40 x 40 one
            // keeps its size.
            const double k = std::min(1.0, thumb / std::max(w, h));
            cairo_save(cr);
            cairo_translate(cr, x + (thumb - w * k) / 2, y + (thumb - h * k) / 2);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            char size[32];
            std::snprintf(size, sizeof size, " %dx%d", static_cast<int>(w), static_cast<int>(h));
            label(cr, x, y + thumb + 20, thumb, size, 9);
        } else {
            ++missing;
            text = "MISSING " + text;
        }
        label(cr, x, y + thumb + 10, thumb, text, 10);
    }
    const double top = gridRows * cellH + 10;
    for (size_t i = 0; i < previews.size(); ++i) {
        const double x = (i % pcols) * pw + 8, y = top + (i / pcols) * ph;
        label(cr, x, y + 12, pw - 16, previews[i].title, 12);
        cairo_save(cr);
        cairo_rectangle(cr, x, y + 18, 768 * pscale, 1024 * pscale);
        // Keeps sprites that reach past the design area from spilling over neighbouring previews.
        cairo_clip(cr);
        checker(cr, x, y + 18, 768 * pscale, 1024 * pscale);
        // y-up design space for this preview
        cairo_matrix_t m;
        // Puts design y = 0 on the frame's bottom edge and y = 1024 on its top edge, at y + 18.
        // The clip set above is unaffected by the change of matrix.
        cairo_matrix_init(&m, pscale, 0, 0, -pscale, x, y + 18 + 1024 * pscale);
        cairo_set_matrix(cr, &m);
        drawSprite(cr, images, previews[i].root);
        // Skeletons come after the sprite tree, so they lie on top of it.
        for (const PreviewSkeleton& k : previews[i].skeletons)
            drawSkeleton(cr, images, k.json, k.animation, k.time, k.x, k.y, k.scale);
        cairo_restore(cr);
    }
    cairo_destroy(cr);

    // Pages of whole rows, at most kPageHeight tall (a tall row gets a page of its own), so each
    // page can be looked at on a screen and no picture is cut in two.
    constexpr int kPageHeight = 1100;
    std::vector<int> rowEdges;  // tops of the rows, then the bottom of the sheet
    for (int r = 0; r < gridRows; ++r) rowEdges.push_back(r * cellH);
    for (int r = 0; r < prow; ++r) rowEdges.push_back(static_cast<int>(top) + r * ph);
    rowEdges.push_back(height);
    std::vector<std::pair<int, int>> pages;  // [top, bottom) in sheet pixels
    for (size_t r = 0; r + 1 < rowEdges.size();) {
        // Each page takes at least one row, so the loop always advances, then grows while the next
        // edge still fits. In a long picture grid that is six rows: 6 * 178 = 1068 fits, 7 * 178 =
        // 1246 does not.
        size_t end = r + 1;
        while (end + 1 < rowEdges.size() && rowEdges[end + 1] - rowEdges[r] <= kPageHeight) ++end;
        pages.emplace_back(rowEdges[r], rowEdges[end]);
        r = end;
    }
    bool ok = false;
    if (page < 0) {
        ok = writePng(sheet, outPng);
    } else if (page < static_cast<int>(pages.size())) {
        const auto [y0, y1] = pages[static_cast<size_t>(page)];
        cairo_surface_t* part = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, y1 - y0);
        cairo_t* pc = cairo_create(part);
        // Shifts the sheet up by y0, so the page's first row lands at the top of the part; the
        // part's own height cuts off what follows.
        cairo_set_source_surface(pc, sheet, 0, -y0);
        cairo_paint(pc);
        cairo_destroy(pc);
        ok = writePng(part, outPng);
        cairo_surface_destroy(part);
    } else {
        std::fprintf(stderr, "contact sheet: no page %d (pages 0 to %zu)\n", page,
                     pages.size() - 1);
    }
    cairo_surface_destroy(sheet);
    std::printf("contact sheet: %zu pictures (%d missing), %zu previews, %zu pages -> %s\n",
                names.size(), missing, previews.size(), pages.size(), outPng.c_str());
    return ok && missing == 0;
}

}  // namespace gen
