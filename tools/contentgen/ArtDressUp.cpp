// The dress-up activity: the girl's body and face parts in screen space (the characterLayer sits
// at (0, 0)), the makeup carried over from the makeup activity, seventy wardrobe items with their
// thumbnails, and the seven category tabs.
#include "tools/contentgen/Hair.h"
#include "tools/contentgen/Style.h"

#include <cmath>

namespace gen {

namespace {

constexpr double kCx = 348;  // the girl's centre line

std::string num(const char* pattern, int a) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, a);
    return buf;
}

void overlay(PictureList& out, const std::string& name, int w, int h, double cx, double cy,
             std::function<void(cairo_t*)> draw) {
    addJob(out, name, w, h, [=](Canvas& c) {
        c.placeAt(cx, cy);
        draw(c.cr());
    });
}

void limb(cairo_t* cr, const std::vector<Pt>& pts, double width, Rgb fill, double line = 1.2) {
    smoothOpenPath(cr, pts);
    setRgb(cr, darker(fill, 0.4));
    cairo_set_line_width(cr, width + 2 * line);
    cairo_stroke(cr);
    smoothOpenPath(cr, pts);
    setRgb(cr, fill);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    smoothOpenPath(cr, pts);
    setRgb(cr, lighter(fill, 0.3), 0.5);
    cairo_set_line_width(cr, width * 0.3);
    cairo_stroke(cr);
}

std::vector<Pt> arm(int s) {
    return {{kCx + s * 44, 714}, {kCx + s * 56, 660}, {kCx + s * 62, 612}, {kCx + s * 66, 560},
            {kCx + s * 68, 522}};
}
std::vector<Pt> leg(int s) {
    const double d = s < 0 ? -19 : 19, foot = s < 0 ? -24 : 28;
    return {{kCx + d, 525}, {kCx + d * 1.05, 440}, {kCx + d * 1.08, 360}, {kCx + foot * 0.95, 280},
            {kCx + foot, 205}};
}

// ---- body --------------------------------------------------------------------------------------

void torsoPath(cairo_t* cr) {
    smoothClosedPath(cr, {{kCx - 44, 724}, {kCx - 36, 660}, {kCx - 30, 600}, {kCx - 40, 540},
                          {kCx - 36, 505}, {kCx, 500}, {kCx + 36, 505}, {kCx + 40, 540},
                          {kCx + 30, 600}, {kCx + 36, 660}, {kCx + 44, 724}, {kCx, 736}});
}

void body(cairo_t* cr, int girl) {
    const GirlLook& g = girlLook(girl);
    const FaceGeom f = dressUpFace();
    for (int s : {-1, 1}) {
        limb(cr, leg(s), 22, g.skin);
        const Pt a = leg(s).back();
        ellipsePath(cr, a.x + s * 6, 188, 13, 8);
        softShape(cr, g.skin, 1.2, 0.1);
    }
    for (int s : {-1, 1}) {
        limb(cr, arm(s), 15, g.skin);
        const Pt h = arm(s).back();
        ellipsePath(cr, h.x, h.y - 10, 8, 11);
        softShape(cr, g.skin, 1.2, 0.1);
    }
    cairo_rectangle(cr, kCx - 11, 720, 22, 45);  // neck
    gradientShape(cr, mix(g.skin, g.skinShade, 0.5), g.skin, darker(g.skinShade, 0.3), 1.2);
    torsoPath(cr);
    softShape(cr, g.skin, 1.4, 0.12);
    // a plain white vest and pale shorts under every outfit
    smoothClosedPath(cr, {{kCx - 30, 712}, {kCx - 32, 640}, {kCx - 30, 580}, {kCx + 30, 580},
                          {kCx + 32, 640}, {kCx + 30, 712}, {kCx + 14, 700}, {kCx, 690},
                          {kCx - 14, 700}});
    softShape(cr, pal::kWhite, 1.4, 0.15);
    smoothClosedPath(cr, {{kCx - 36, 585}, {kCx - 42, 530}, {kCx - 40, 480}, {kCx - 4, 482},
                          {kCx, 510}, {kCx + 4, 482}, {kCx + 40, 480}, {kCx + 42, 530},
                          {kCx + 36, 585}});
    softShape(cr, hex(0xbfe3ff), 1.4, 0.2);
    // head
    ellipsePath(cr, f.cx, f.eyeY + 0.55 * f.halfW, 1.03 * f.halfW, 1.38 * f.halfW);
    softShape(cr, g.skin, 1.2, 0.1);
    drawFaceSkin(cr, f, g);
    // a thin lid line: the body shows eyes without the lash overlay
    for (int side : {-1, 1}) {
        const double x = f.eyeX(side), y = f.eyeY;
        cairo_move_to(cr, x - f.eyeRx, y);
        cairo_curve_to(cr, x - f.eyeRx * 0.4, y + f.eyeRy * 1.35, x + f.eyeRx * 0.4,
                       y + f.eyeRy * 1.35, x + f.eyeRx, y + f.eyeRy * 0.2);
        setRgb(cr, hex(0x241418));
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (int side : {-1, 1}) eyeOpeningPath(cr, f, side);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// ---- wardrobe ----------------------------------------------------------------------------------

struct DressStyle {
    Rgb colour, accent;
    double hemY, hemHalf;
    int sleeves;  // 0 none, 1 puff, 2 long
    int pattern;  // 0 none, 1 snowflakes, 2 fur trim, 3 stripes, 4 hearts, 5 stars, 6 sparkles
    bool layered;
};

DressStyle dressStyle(int n) {
    static const DressStyle d[11] = {
        {hex(0xff9cc8), pal::kWhite, 380, 88, 1, 0, false},      // default
        {hex(0x8fd3ff), pal::kWhite, 215, 140, 1, 1, false},     // snow ball gown
        {hex(0xd8304a), pal::kWhite, 370, 92, 2, 2, false},      // red velvet, fur trim
        {hex(0xb99af0), hex(0xf4d8ff), 440, 118, 0, 6, true},    // tutu
        {hex(0x3aa66b), hex(0xe23b4e), 375, 86, 1, 3, false},    // plaid-striped
        {hex(0xffcf4a), hex(0xfff2b0), 215, 120, 0, 6, false},   // gold gown
        {hex(0xffb6d2), hex(0xffe4f0), 220, 150, 1, 0, true},    // princess ruffles
        {hex(0xeaf4ff), hex(0x8fd3ff), 200, 135, 2, 1, false},   // snow queen
        {hex(0xf4e2c8), hex(0xc99a6a), 420, 70, 2, 3, false},    // sweater dress
        {hex(0xd6b8ff), hex(0xff7fb0), 400, 100, 1, 4, false},   // skater with hearts
        {hex(0x2c3f8a), hex(0xffcf4a), 240, 110, 2, 5, false},   // starry night gown
    };
    return d[std::clamp(n, 0, 10)];
}

void dress(cairo_t* cr, int n) {
    const DressStyle d = dressStyle(n);
    Rng rng("dress" + std::to_string(n));
    if (d.sleeves == 2)
        for (int s : {-1, 1}) {
            limb(cr, arm(s), 19, d.colour);
            const Pt w = arm(s).back();
            ellipsePath(cr, w.x, w.y + 4, 10, 6);
            softShape(cr, d.pattern == 2 ? pal::kWhite : d.accent, 1.2);
        }
    // skirt first, then the bodice over its waist
    const double top = 600, hem = d.hemY, half = d.hemHalf;
    const int layers = d.layered ? 3 : 1;
    for (int l = layers - 1; l >= 0; --l) {
        const double hy = hem + l * 24, hh = half - l * 10;
        std::vector<Pt> pts = {{kCx - 32, top}, {kCx - hh * 0.65, (top + hy) / 2}};
        const int scallops = 8;
        for (int i = 0; i <= scallops; ++i) {
            const double x = kCx - hh + 2 * hh * i / scallops;
            pts.push_back({x, hy + (i % 2 ? 0 : 8) * (d.layered ? 1 : 0.3)});
        }
        pts.push_back({kCx + hh * 0.65, (top + hy) / 2});
        pts.push_back({kCx + 32, top});
        smoothClosedPath(cr, pts, 0.8);
        softShape(cr, l == 0 ? d.colour : mix(d.colour, d.accent, 0.4), 1.6, 0.28);
    }
    cairo_save(cr);
    // pattern clipped to the skirt
    std::vector<Pt> clip = {{kCx - 32, top}, {kCx - half * 0.65, (top + hem) / 2}, {kCx - half, hem},
                            {kCx + half, hem}, {kCx + half * 0.65, (top + hem) / 2}, {kCx + 32, top}};
    smoothClosedPath(cr, clip, 0.8);
    cairo_clip(cr);
    for (int i = 0; i < 14; ++i) {
        const double y = rng.range(hem + 10, top - 10);
        const double spread = 32 + (half - 32) * (top - y) / (top - hem);
        const double x = kCx + rng.range(-spread, spread) * 0.9;
        switch (d.pattern) {
            case 1: snowflake(cr, x, y, 7, 1.5, pal::kWhite, 0.9); break;
            case 4: heartPath(cr, x, y, 10); setRgb(cr, d.accent); cairo_fill(cr); break;
            case 5: starPath(cr, x, y, 6, 2.6, 5); setRgb(cr, d.accent); cairo_fill(cr); break;
            case 6: twinkle(cr, x, y, 5, pal::kWhite, 0.9); break;
            default: break;
        }
    }
    if (d.pattern == 3)
        for (double y = hem + 12; y < top; y += 22) {
            cairo_rectangle(cr, kCx - 200, y, 400, 6);
            setRgb(cr, d.accent, 0.7);
            cairo_fill(cr);
        }
    cairo_restore(cr);
    if (d.pattern == 2) {  // fur at the hem
        std::vector<Pt> fur;
        for (int i = 0; i <= 10; ++i) fur.push_back({kCx - half + 2 * half * i / 10, hem + 14 + rng.range(-2, 2)});
        for (int i = 10; i >= 0; --i) fur.push_back({kCx - half + 2 * half * i / 10, hem - 2 + rng.range(-2, 2)});
        smoothClosedPath(cr, fur);
        gradientShape(cr, pal::kWhite, pal::kSnowShade, darker(pal::kSnowShade, 0.2), 1.2);
    }
    smoothClosedPath(cr, {{kCx - 34, 716}, {kCx - 33, 660}, {kCx - 30, 598}, {kCx + 30, 598},
                          {kCx + 33, 660}, {kCx + 34, 716}, {kCx + 16, 706}, {kCx, 698},
                          {kCx - 16, 706}});
    softShape(cr, d.colour, 1.6, 0.25);
    roundRectPath(cr, kCx - 32, 596, 64, 12, 5);  // waistband
    softShape(cr, d.accent, 1.2);
    if (d.sleeves == 1)
        for (int s : {-1, 1}) {
            ellipsePath(cr, kCx + s * 44, 706, 14, 14);
            softShape(cr, d.colour, 1.4, 0.3);
        }
    if (d.pattern == 1 || d.pattern == 6) twinkle(cr, kCx, 660, 7, pal::kWhite);
    if (n == 7) {  // a cape
        for (int s : {-1, 1}) {
            cairo_move_to(cr, kCx + s * 40, 716);
            cairo_curve_to(cr, kCx + s * 90, 600, kCx + s * 150, 350, kCx + s * 170, 190);
            cairo_line_to(cr, kCx + s * 140, 195);
            cairo_curve_to(cr, kCx + s * 120, 350, kCx + s * 80, 560, kCx + s * 52, 700);
            cairo_close_path(cr);
            setRgb(cr, hex(0xbfe6ff), 0.55);
            cairo_fill(cr);
        }
    }
}

void shoe(cairo_t* cr, int n, int s) {
    const Pt a = leg(s).back();
    const double x = a.x, toe = 1;
    // Drawn as the right shoe, toes to +x; the left one is its mirror image, so toes point
    // outwards on both feet and the shaft stays whole.
    cairo_save(cr);
    cairo_translate(cr, x, 0);
    cairo_scale(cr, s, 1);
    cairo_translate(cr, -x, 0);
    const Rgb colours[10] = {hex(0xb77a4e), pal::kRed, hex(0xffb6d2), pal::kWhite, hex(0x9b6ddb),
                             pal::kGold, hex(0x3f8fd6), hex(0x2a2a3a), hex(0xffc4dc), hex(0xd8dfeb)};
    const Rgb c = colours[(n - 1) % 10];
    const double shaftTop = (n == 1 || n == 7 || n == 10) ? 270 : (n == 4 || n == 8) ? 232 : 200;
    cairo_move_to(cr, x - 11, shaftTop);
    cairo_line_to(cr, x - 12, 178);
    cairo_curve_to(cr, x - 12 + toe * -4, 168, x + toe * 4, 166, x + toe * 14, 168);
    cairo_line_to(cr, x + toe * 26, 170);
    cairo_curve_to(cr, x + toe * 36, 174, x + toe * 32, 190, x + toe * 16, 194);
    cairo_line_to(cr, x + 11, shaftTop);
    cairo_close_path(cr);
    softShape(cr, c, 1.4, 0.3);
    if (n == 1 || n == 7 || n == 9) {  // fur
        roundRectPath(cr, x - 15, shaftTop - 8, 30, 14, 7);
        gradientShape(cr, pal::kWhite, pal::kSnowShade, darker(pal::kSnowShade, 0.2), 1);
    }
    if (n == 2) {  // strap and button
        cairo_rectangle(cr, x - 12, 192, 24, 4);
        setRgb(cr, darker(c, 0.3));
        cairo_fill(cr);
        ellipsePath(cr, x + toe * 8, 194, 2.5, 2.5);
        softShape(cr, pal::kGold, 0.8);
    }
    if (n == 3) {
        twinkle(cr, x + toe * 16, 184, 5, pal::kWhite);
    }
    if (n == 4) {  // skate blade
        cairo_move_to(cr, x - 14, 160);
        cairo_line_to(cr, x + toe * 34, 160);
        setRgb(cr, hex(0x8a97aa));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        for (double d : {-6.0, 16.0}) {
            cairo_move_to(cr, x + toe * d, 166);
            cairo_line_to(cr, x + toe * d, 160);
        }
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    if (n == 5) {  // sneaker sole and laces
        cairo_move_to(cr, x - 12, 172);
        cairo_line_to(cr, x + toe * 32, 174);
        setRgb(cr, pal::kWhite);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, x - 6, 186 + i * 5);
            cairo_line_to(cr, x + 6, 188 + i * 5);
        }
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    if (n == 6 || n == 10) twinkle(cr, x, 200 + (n == 10 ? 40 : 0), 5, pal::kWhite);
    if (n == 8) {
        setRgb(cr, darker(c, 0.2));  // heel
        cairo_rectangle(cr, x - 12, 162, 6, 8);
        cairo_fill(cr);
    }
    if (n == 9) {
        ellipsePath(cr, x + toe * 22, 186, 7, 7);
        softShape(cr, pal::kPink, 1);
    }
    cairo_restore(cr);
}

void shoes(cairo_t* cr, int n) {
    for (int s : {-1, 1}) shoe(cr, n, s);
}

void cap(cairo_t* cr, int n) {
    const FaceGeom f = dressUpFace();
    const double u = f.halfW, top = f.eyeY + 2.0 * u, brim = f.eyeY + 1.15 * u;
    const Rgb colours[10] = {pal::kRed, hex(0x3f8fd6), pal::kWhite, pal::kGold, pal::kRed,
                             hex(0xff8fc4), hex(0xff9fd0), hex(0xe9558f), hex(0xf4e2c8), hex(0xa8683a)};
    const Rgb c = colours[(n - 1) % 10];
    switch (n) {
        case 1:
        case 2:  // beanies
            cairo_move_to(cr, kCx - 1.22 * u, brim);
            cairo_curve_to(cr, kCx - 1.25 * u, top + 0.4 * u, kCx + 1.25 * u, top + 0.4 * u, kCx + 1.22 * u, brim);
            cairo_close_path(cr);
            softShape(cr, c, 1.4, 0.3);
            roundRectPath(cr, kCx - 1.28 * u, brim - 8, 2.56 * u, 16, 7);
            softShape(cr, n == 1 ? pal::kWhite : lighter(c, 0.5), 1.2);
            if (n == 1) {
                ellipsePath(cr, kCx, top + 0.35 * u, 12, 12);
                gradientShape(cr, pal::kWhite, pal::kSnowShade, darker(pal::kSnowShade, 0.2), 1.2);
            } else {
                snowflake(cr, kCx, brim + 0.45 * u, 10, 2, pal::kWhite);
            }
            break;
        case 3:  // earmuffs
            cairo_move_to(cr, kCx - 1.1 * u, f.eyeY - 0.1 * u);
            cairo_curve_to(cr, kCx - 1.2 * u, top + 0.35 * u, kCx + 1.2 * u, top + 0.35 * u, kCx + 1.1 * u, f.eyeY - 0.1 * u);
            setRgb(cr, hex(0x9b6ddb));
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            for (int s : {-1, 1}) {
                ellipsePath(cr, kCx + s * 1.08 * u, f.eyeY - 0.25 * u, 14, 16);
                gradientShape(cr, pal::kWhite, hex(0xf4d8ff), hex(0x9b6ddb), 1.4);
            }
            break;
        case 4: {  // tiara
            cairo_move_to(cr, kCx - 0.8 * u, brim + 0.3 * u);
            for (int i = 0; i <= 8; ++i) {
                const double x = kCx - 0.8 * u + 1.6 * u * i / 8;
                const double y = brim + 0.3 * u + ((i % 2) ? 10 : (i == 4 ? 26 : 18));
                cairo_line_to(cr, x, y);
            }
            cairo_line_to(cr, kCx + 0.8 * u, brim + 0.3 * u);
            cairo_curve_to(cr, kCx + 0.3 * u, brim + 0.15 * u, kCx - 0.3 * u, brim + 0.15 * u, kCx - 0.8 * u, brim + 0.3 * u);
            cairo_close_path(cr);
            softShape(cr, c, 1.2);
            gem(cr, kCx, brim + 0.3 * u + 12, 4, hex(0x7fc8ff), 0.8);
            break;
        }
        case 5:  // Santa hat
            cairo_move_to(cr, kCx - 1.22 * u, brim);
            cairo_curve_to(cr, kCx - 1.1 * u, top + 0.5 * u, kCx + 0.6 * u, top + 0.8 * u, kCx + 1.5 * u, top - 0.2 * u);
            cairo_curve_to(cr, kCx + 1.0 * u, top, kCx + 1.1 * u, brim + 0.5 * u, kCx + 1.22 * u, brim);
            cairo_close_path(cr);
            softShape(cr, c, 1.4, 0.3);
            roundRectPath(cr, kCx - 1.3 * u, brim - 9, 2.6 * u, 18, 9);
            gradientShape(cr, pal::kWhite, pal::kSnowShade, darker(pal::kSnowShade, 0.2), 1.2);
            ellipsePath(cr, kCx + 1.5 * u, top - 0.25 * u, 10, 10);
            gradientShape(cr, pal::kWhite, pal::kSnowShade, darker(pal::kSnowShade, 0.2), 1.2);
            break;
        case 6:  // beret
            ellipsePath(cr, kCx + 0.2 * u, top - 0.05 * u, 1.4 * u, 0.55 * u);
            softShape(cr, c, 1.4, 0.3);
            ellipsePath(cr, kCx + 0.2 * u, top + 0.5 * u, 4, 5);
            softShape(cr, darker(c, 0.2), 1);
            break;
        case 7: {  // flower crown
            const Rgb fl[4] = {hex(0xff9fd0), pal::kWhite, hex(0xffd37f), hex(0xb99af0)};
            for (int i = 0; i < 7; ++i) {
                const double a = M_PI * (0.95 - 0.9 * i / 6.0);
                const double x = kCx + 1.15 * u * std::cos(a), y = f.eyeY + 0.95 * u + 0.95 * u * std::sin(a);
                for (int p = 0; p < 5; ++p) {
                    ellipsePath(cr, x + 5 * std::cos(p * 1.256), y + 5 * std::sin(p * 1.256), 4, 4);
                    softShape(cr, fl[i % 4], 0.8, 0.1);
                }
                ellipsePath(cr, x, y, 3, 3);
                softShape(cr, pal::kGold, 0.6);
            }
            break;
        }
        case 8:  // big bow on a headband
            cairo_move_to(cr, kCx - 1.1 * u, f.eyeY + 0.5 * u);
            cairo_curve_to(cr, kCx - 1.0 * u, top + 0.1 * u, kCx + 1.0 * u, top + 0.1 * u, kCx + 1.1 * u, f.eyeY + 0.5 * u);
            setRgb(cr, c);
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            for (int s : {-1, 1}) {
                const double x = kCx + 0.55 * u, y = top - 0.2 * u;
                cairo_move_to(cr, x, y);
                cairo_curve_to(cr, x + s * 10, y + 22, x + s * 30, y + 16, x + s * 26, y);
                cairo_curve_to(cr, x + s * 30, y - 14, x + s * 10, y - 20, x, y);
                softShape(cr, c, 1.2);
            }
            ellipsePath(cr, kCx + 0.55 * u, top - 0.2 * u, 6, 6);
            softShape(cr, darker(c, 0.1), 1);
            break;
        case 9:  // fur hat
            roundRectPath(cr, kCx - 1.25 * u, brim - 6, 2.5 * u, 0.95 * u + 20, 20);
            gradientShape(cr, lighter(c, 0.3), darker(c, 0.1), darker(c, 0.4), 1.4);
            for (int i = 0; i < 8; ++i) {
                cairo_move_to(cr, kCx - 1.1 * u + i * 0.3 * u, brim);
                cairo_line_to(cr, kCx - 1.05 * u + i * 0.3 * u, brim + 0.9 * u);
            }
            setRgb(cr, darker(c, 0.2), 0.5);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            break;
        default:  // reindeer antlers on a headband
            cairo_move_to(cr, kCx - 1.1 * u, f.eyeY + 0.4 * u);
            cairo_curve_to(cr, kCx - 1.0 * u, top + 0.1 * u, kCx + 1.0 * u, top + 0.1 * u, kCx + 1.1 * u, f.eyeY + 0.4 * u);
            setRgb(cr, hex(0x6a4a2a));
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            for (int s : {-1, 1}) {
                const double x = kCx + s * 0.7 * u, y = top - 0.15 * u;
                cairo_move_to(cr, x, y);
                cairo_curve_to(cr, x + s * 6, y + 20, x + s * 14, y + 34, x + s * 10, y + 46);
                cairo_move_to(cr, x + s * 6, y + 22);
                cairo_line_to(cr, x + s * 20, y + 30);
                cairo_move_to(cr, x + s * 9, y + 34);
                cairo_line_to(cr, x - s * 2, y + 44);
                setRgb(cr, c);
                cairo_set_line_width(cr, 5);
                cairo_stroke(cr);
            }
            break;
    }
}

void scarf(cairo_t* cr, int n) {
    const Rgb colours[10] = {pal::kRed, hex(0x3f8fd6), hex(0xff9cc4), pal::kWhite, hex(0x3aa66b),
                             hex(0x9b6ddb), hex(0xffcf4a), hex(0xf4e2c8), hex(0x2c3f8a), hex(0xe86a8a)};
    const Rgb c = colours[(n - 1) % 10], stripe = n % 2 ? pal::kWhite : pal::kGold;
    Rng rng("scarf" + std::to_string(n));
    // the hanging end, then the wrap round the neck over it
    const double len = 560 + (n % 3) * 30, side = n % 2 ? 1 : -1;
    auto endPath = [&] {
        cairo_move_to(cr, kCx + side * 8, 730);
        cairo_curve_to(cr, kCx + side * 14, 680, kCx + side * 22, 620, kCx + side * 20, len);
        cairo_line_to(cr, kCx + side * 44, len + 4);
        cairo_curve_to(cr, kCx + side * 44, 620, kCx + side * 38, 680, kCx + side * 30, 724);
        cairo_close_path(cr);
    };
    endPath();
    softShape(cr, c, 1.4, 0.28);
    for (int i = 0; i < 6; ++i) {  // fringe
        cairo_move_to(cr, kCx + side * (22 + i * 4), len + 2);
        cairo_line_to(cr, kCx + side * (22 + i * 4), len - 10);
    }
    setRgb(cr, darker(c, 0.2));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (n % 4 != 0) {
        cairo_save(cr);
        endPath();
        cairo_clip(cr);
        for (double y = len + 20; y < 700; y += 34) {
            cairo_rectangle(cr, kCx - 60, y, 120, 8);
            setRgb(cr, stripe, 0.85);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    roundRectPath(cr, kCx - 40, 712, 80, 34, 16);
    softShape(cr, c, 1.4, 0.28);
    for (double x = kCx - 28; x <= kCx + 28; x += 14) {
        if (n % 3 == 0) snowflake(cr, x, 729, 5, 1.2, pal::kWhite);
        else if (n % 3 == 1) {
            cairo_move_to(cr, x, 716);
            cairo_line_to(cr, x + 6, 742);
            setRgb(cr, stripe, 0.8);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        } else {
            ellipsePath(cr, x, 729, 3, 3);
            setRgb(cr, stripe);
            cairo_fill(cr);
        }
    }
}

// ---- thumbnails and tabs -----------------------------------------------------------------------

struct Box {
    double x0, y0, x1, y1;
};

void card(cairo_t* cr, double w, double h, Rgb tint) {
    shadow(cr, w / 2, h / 2 - 4, w / 2, h / 2, 0.25);
    roundRectPath(cr, 4, 4, w - 8, h - 8, 20);
    gradientShape(cr, pal::kWhite, lighter(tint, 0.5), darker(tint, 0.3), 2.5);
}

// Draws a worn item (in screen space) scaled into the middle of a w x h picture.
void fitted(cairo_t* cr, double w, double h, Box b, double margin,
            const std::function<void(cairo_t*)>& draw) {
    const double k = std::min((w - 2 * margin) / (b.x1 - b.x0), (h - 2 * margin) / (b.y1 - b.y0));
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, k, k);
    cairo_translate(cr, -(b.x0 + b.x1) / 2, -(b.y0 + b.y1) / 2);
    draw(cr);
    cairo_restore(cr);
}

struct Category {
    const char* key;
    int thumbH;
    Box box;
    Rgb tint;
    std::function<void(cairo_t*, int)> draw;
    int tabItem = 1;  // the item shown on the category's tab
};

std::vector<Category> categories() {
    const FaceGeom f = dressUpFace();
    auto headAnd = [f](cairo_t* cr, int n) {
        ellipsePath(cr, f.cx, f.eyeY + 0.55 * f.halfW, 1.03 * f.halfW, 1.38 * f.halfW);
        softShape(cr, girlLook(1).skin, 1.2, 0.1);
        faceOutlinePath(cr, f);
        softShape(cr, girlLook(1).skin, 1.2, 0.1);
        drawHair(cr, f, hairItem(n));
    };
    return {
        {"hair", 216, {244, 700, 452, 940}, hex(0xf6d27a), headAnd},
        {"cap", 121, {290, 790, 406, 950}, hex(0xff9fb0), [](cairo_t* cr, int n) { cap(cr, n); }},
        {"earring", 163, {332, 770, 364, 808}, hex(0xc9b2f5),
         [f](cairo_t* cr, int n) {
             FaceGeom e = f;
             e.halfW = 10;
             drawEarrings(cr, e, n, 0.36);
         },
         5},  // hearts on hooks: item 1 is a pair of studs, two dots on a tab
        {"necklash", 137, {322, 690, 370, 754}, hex(0x9fd8f5),
         [](cairo_t* cr, int n) { drawNecklace(cr, dressUpNeck(), n); }},
        {"shoes", 216, {290, 150, 410, 280}, hex(0xffd37f), [](cairo_t* cr, int n) { shoes(cr, n); }},
        {"dress", 316, {190, 180, 506, 760}, hex(0xffb6d2), [](cairo_t* cr, int n) { dress(cr, n); }},
        {"skaf", 295, {300, 530, 396, 760}, hex(0xa8e0c8), [](cairo_t* cr, int n) { scarf(cr, n); }},
    };
}

void background(cairo_t* cr) {
    Rng rng("dressup-bg");
    cairo_pattern_t* wall = cairo_pattern_create_linear(0, 1024, 0, 250);
    cairo_pattern_add_color_stop_rgb(wall, 0, 0.84, 0.92, 1.0);
    cairo_pattern_add_color_stop_rgb(wall, 1, 0.95, 0.9, 1.0);
    cairo_set_source(cr, wall);
    cairo_paint(cr);
    cairo_pattern_destroy(wall);
    for (int x = 0; x < 768; x += 48) {
        cairo_rectangle(cr, x, 250, 20, 774);
        setRgb(cr, pal::kWhite, 0.25);
        cairo_fill(cr);
    }
    // wooden floor and a round rug under the girl
    cairo_rectangle(cr, 0, 0, 768, 250);
    gradientShape(cr, hex(0xe0b07a), hex(0xb77a4e), hex(0x8a5a34), 0);
    for (int y = 30; y < 250; y += 44) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, 768, y);
    }
    setRgb(cr, hex(0x8a5a34), 0.4);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    ellipsePath(cr, 352, 170, 190, 55);
    softShape(cr, hex(0xc9b2f5), 3);
    ellipsePath(cr, 352, 170, 150, 40);
    setRgb(cr, pal::kWhite, 0.35);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // an arched window with falling snow behind the girl
    roundRectPath(cr, 220, 560, 260, 380, 130);
    softShape(cr, pal::kWhite, 5);
    roundRectPath(cr, 236, 576, 228, 348, 114);
    gradientShape(cr, hex(0x1b2d6b), hex(0x5a78c0), hex(0x1b2d6b), 0);
    for (int i = 0; i < 40; ++i) {
        ellipsePath(cr, rng.range(245, 455), rng.range(590, 910), 2.2, 2.2);
        setRgb(cr, pal::kWhite, 0.85);
        cairo_fill(cr);
    }
    // a garland of lights across the top
    cairo_move_to(cr, 0, 990);
    cairo_curve_to(cr, 200, 920, 560, 920, 768, 990);
    setRgb(cr, pal::kPine);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    const Rgb bulbs[4] = {pal::kRed, pal::kGold, hex(0x7fc8ff), pal::kGreen};
    for (int i = 0; i < 12; ++i) {
        const double t = (i + 0.5) / 12, x = 768 * t;
        const double y = 990 - 4 * 70 * t * (1 - t) - 4;
        glow(cr, x, y - 12, 18, bulbs[i % 4], 0.5);
        ellipsePath(cr, x, y - 12, 6, 9);
        softShape(cr, bulbs[i % 4], 1.2);
    }
    sparkles(cr, rng, 8, 20, 300, 748, 900, 4, 8, pal::kWhite, 0.7);
}

}  // namespace

void addDressUpPictures(PictureList& out) {
    const FaceGeom f = dressUpFace();
    addJob(out, "dressup-bg.png", 768, 1024, [](Canvas& c) {
        c.placeAt(384, 512);
        background(c.cr());
    });
    for (int g = 1; g <= 3; ++g) {
        // tall enough for the crown of the head (y 947 at the top), which the hair covers
        overlay(out, num("dressup_body_char_%d.png", g), 400, 980, 359, 457,
                [g](cairo_t* cr) { body(cr, g); });
        overlay(out, num("dressup_char_%d_eyeball.png", g), 70, 24, 348, 820,
                [f](cairo_t* cr) { drawIrises(cr, f, kIris); });
        overlay(out, num("dressup_char_%d_eyebrow.png", g), 80, 24, 348, 836,
                [f, g](cairo_t* cr) { drawBrows(cr, f, girlLook(g).brow, 0); });
        overlay(out, num("dressup_char_%d_hair.png", g), 200, 260, 346.061, 811.508,
                [f, g](cairo_t* cr) { drawHair(cr, f, defaultHair(g)); });
        overlay(out, num("dressup_char_%d_lips.png", g), 36, 20, 348, 778,
                [f, g](cairo_t* cr) { drawLips(cr, f, girlLook(g).lips, 0); });
    }
    overlay(out, "dressup_char_1_eyewhite.png", 80, 26, 348, 819, [f](cairo_t* cr) { drawEyeWhites(cr, f); });
    overlay(out, "character_default_dress.png", 360, 640, 339.07, 432.13, [](cairo_t* cr) { dress(cr, 0); });
    for (int n = 1; n <= 10; ++n) {
        overlay(out, num("dressup_blush_use_%d.png", n), 110, 40, 347.06, 790.54,
                [f, n](cairo_t* cr) { drawBlush(cr, f, blushColour(n), n); });
        overlay(out, num("dressup_eyeshadow_use_%d.png", n), 80, 30, 346.06, 823.49,
                [f, n](cairo_t* cr) { drawEyeShadow(cr, f, shadowColour(n), n); });
        overlay(out, num("dressup_eyelash_use_%d.png", n), 90, 34, 347.06, 824.49,
                [f, n](cairo_t* cr) { drawLashes(cr, f, n); });
        overlay(out, num("dressup_eyebrow_use_%d.png", n), 80, 24, 348, 836,
                [f, n](cairo_t* cr) { drawBrows(cr, f, browColour(n), n); });
        overlay(out, num("dressup_eyeball_use_%d.png", n), 70, 24, 348, 820,
                [f, n](cairo_t* cr) { drawIrises(cr, f, irisColour(n), n); });
        overlay(out, num("dressup_lips_use_%d.png", n), 36, 20, 348, 778,
                [f, n](cairo_t* cr) { drawLips(cr, f, lipColour(n), n); });
        overlay(out, num("dressup_use_hair_%d.png", n), 200, 260, 346.061, 811.508,
                [f, n](cairo_t* cr) { drawHair(cr, f, hairItem(n)); });
        overlay(out, num("dressup_use_cap_%d.png", n), 170, 170, 357.04, 872.41,
                [n](cairo_t* cr) { cap(cr, n); });
        overlay(out, num("dressup_use_earring_%d.png", n), 120, 56, 347, 782,
                [f, n](cairo_t* cr) { drawEarrings(cr, f, n); });
        overlay(out, num("dressup_use_necklash_%d.png", n), 90, 70, 346, 719,
                [n](cairo_t* cr) { drawNecklace(cr, dressUpNeck(), n); });
        // tall boots reach y 276 with their fur, so the picture runs from 80 to 280
        overlay(out, num("dressup_use_shoes_%d.png", n), 200, 200, 378, 180.54,
                [n](cairo_t* cr) { shoes(cr, n); });
        overlay(out, num("dressup_use_dress_%d.png", n), 360, 640, 339.07, 432.13,
                [n](cairo_t* cr) { dress(cr, n); });
        overlay(out, num("dressup_use_skaf_%d.png", n), 180, 250, 366.02, 630.8,
                [n](cairo_t* cr) { scarf(cr, n); });
    }
    int c = 1;
    for (const Category& cat : categories()) {
        for (int n = 1; n <= 10; ++n)
            addJob(out, "dressup_thumb_" + std::string(cat.key) + num("_%d.png", n), 150, cat.thumbH,
                   [cat, n](Canvas& cv) {
                       cv.local();
                       card(cv.cr(), 150, cat.thumbH, cat.tint);
                       fitted(cv.cr(), 150, cat.thumbH, cat.box, 16,
                              [&](cairo_t* cr) { cat.draw(cr, n); });
                   });
        addJob(out, num("panel_image_%d.png", c), 130, 108, [cat](Canvas& cv) {
            cv.local();
            card(cv.cr(), 130, 108, darker(cat.tint, 0.1));
            fitted(cv.cr(), 130, 108, cat.box, 14,
                   [&](cairo_t* cr) { cat.draw(cr, cat.tabItem); });
        });
        ++c;
    }
}

}  // namespace gen
