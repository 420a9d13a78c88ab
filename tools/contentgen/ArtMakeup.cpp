// The makeup activity: the girl (her picture is 768 x 1040, placed at (384, 545); overlays are in
// its own space), the default face parts, ninety item overlays and their buttons, the nine tools.
#include <cmath>

#include "content/ContentName.h"
#include "tools/contentgen/Hair.h"
#include "tools/contentgen/Style.h"

namespace gen {

namespace {

using content::fmt;

// Queues one w x h picture drawn in the girl's own coordinates, where y grows upwards. The point
// (cx, cy) is the centre of the cut-out: 260 x 60 at (396, 604) covers x 266 to 526 and y 574 to
// 634. Anything drawn outside that window is lost, so the size must leave room for the widest
// style. The lambda copies its arguments, so the job does not depend on the caller's locals.
void overlay(PictureList& out, const std::string& name, int w, int h, double cx, double cy,
             std::function<void(cairo_t*)> draw) {
    addJob(out, name, w, h, [=](Canvas& c) {
        c.placeAt(cx, cy);
        draw(c.cr());
    });
}

// Erases both eye openings back to full transparency, so that eye whites and irises, which are
// pictures of their own, can show through the face. The operator is set back to OVER by hand,
// since there is no save and restore here and later drawing would go on erasing.
void clearEyes(cairo_t* cr, const FaceGeom& f) {
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (int side : {-1, 1}) eyeOpeningPath(cr, f, side);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// Paints from back to front: sweater, neck, collar, head, face. The brows, lips, hair and eyes are
// left out because they are separate pictures that can be swapped.
void makeupBody(cairo_t* cr, int girl) {
    const FaceGeom f = makeupFace();
    const GirlLook& g = girlLook(girl);
    const double cx = f.cx;
    // cosy sweater
    cairo_move_to(cr, cx - 300, 0);
    cairo_curve_to(cr, cx - 290, 150, cx - 250, 230, cx - 150, 262);
    cairo_curve_to(cr, cx - 80, 280, cx + 80, 280, cx + 150, 262);
    cairo_curve_to(cr, cx + 250, 230, cx + 290, 150, cx + 300, 0);
    cairo_close_path(cr);
    softShape(cr, g.outfit, 3.5, 0.25);
    // Nine flakes, 60 apart from cx - 240 to cx + 240, alternating between y 110 and y 160.
    for (int i = 0; i < 9; ++i)
        snowflake(cr, cx - 240 + i * 60, 110 + (i % 2) * 50, 14, 3, pal::kWhite, 0.8);
    // neck above the round neckline
    cairo_move_to(cr, cx - 50, 360);
    // The lower edge of the neck dips to y 235 in the middle. The collar is drawn afterwards along
    // a curve that dips to about 227 and is 24 wide, so it reaches up to about 239 and hides that
    // edge.
    cairo_line_to(cr, cx - 56, 250);
    cairo_curve_to(cr, cx - 20, 230, cx + 20, 230, cx + 56, 250);
    cairo_line_to(cr, cx + 50, 360);
    cairo_close_path(cr);
    gradientShape(cr, mix(g.skin, g.skinShade, 0.5), g.skin, darker(g.skinShade, 0.3), 2.5);
    cairo_move_to(cr, cx - 120, 262);  // knitted collar
    cairo_curve_to(cr, cx - 60, 215, cx + 60, 215, cx + 120, 262);
    setRgb(cr, darker(g.outfit, 0.3));
    cairo_set_line_width(cr, 24);
    // The path is preserved so that the narrower, lighter stroke follows the same curve. It leaves
    // a dark rim 3 wide on both sides, (24 - 18) / 2.
    cairo_stroke_preserve(cr);
    setRgb(cr, lighter(g.outfit, 0.35));
    cairo_set_line_width(cr, 18);
    cairo_stroke(cr);
    // the head above the forehead, all under the hair
    ellipsePath(cr, cx, f.eyeY + 0.55 * f.halfW, 1.03 * f.halfW, 1.38 * f.halfW);
    softShape(cr, g.skin, 2, 0.1);
    drawFaceSkin(cr, f, g);
    // This has to stay the last step: skin painted after it would close the eye holes again.
    clearEyes(cr, f);
}

// Layers the room from back to front, so the mirror hides the wall flakes behind it, and the bulbs
// and curtains lie over the earlier layers.
void makeupBackground(cairo_t* cr) {
    Rng rng("Makeup_bg");
    // The gradient line runs downwards from y 1024, so stop 0 is the lilac at the top and stop 1
    // the pink at the bottom.
    cairo_pattern_t* wall = cairo_pattern_create_linear(0, 1024, 0, 0);
    cairo_pattern_add_color_stop_rgb(wall, 0, 0.93, 0.86, 1.0);
    cairo_pattern_add_color_stop_rgb(wall, 1, 1.0, 0.9, 0.95);
    cairo_set_source(cr, wall);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so this one must be given up here or the
    // pattern leaks.
    cairo_pattern_destroy(wall);
    // Odd rows start at x 60 instead of 0, which staggers the flakes: y 40 is row 0, y 150 is row
    // 1. The limit of 800 lies beyond the 768 wide picture so that odd rows end with a flake at
    // 780, cut by the right edge.
    for (int y = 40; y < 1024; y += 110)
        for (int x = (y / 110) % 2 ? 60 : 0; x < 800; x += 120)
            snowflake(cr, x, y, 14, 2.5, pal::kWhite, 0.55);
    // a big oval mirror behind the girl
    ellipsePath(cr, 398, 600, 320, 360);
    // The gold ellipse is 24 larger than the glass in both radii, and that difference is the
    // visible frame.
    softShape(cr, pal::kGold, 6);
    ellipsePath(cr, 398, 600, 296, 336);
    gradientShape(cr, hex(0xe8f6ff), hex(0xbcd8f2), hex(0x9ab8da), 2);
    // Three parallel streaks of glare on the glass, each one 60 further right and 20 lower than
    // the one before.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 200 + i * 60, 820 - i * 20);
        cairo_line_to(cr, 260 + i * 60, 880 - i * 20);
        setRgb(cr, pal::kWhite, 0.6);
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
    }
    // bulbs around the mirror
    for (int i = 0; i < 16; ++i) {
        // Sixteen bulbs, 22.5 degrees apart, on an ellipse slightly larger than the frame (330 x
        // 372 against 320 x 360). Bulb 0 sits at (728, 600) and bulb 4 at (398, 972).
        const double a = i * 2 * M_PI / 16;
        const double x = 398 + 330 * std::cos(a), y = 600 + 372 * std::sin(a);
        glow(cr, x, y, 26, hex(0xfff0b0), 0.6);
        ellipsePath(cr, x, y, 10, 10);
        softShape(cr, hex(0xfff8dc), 1.5);
    }
    // curtains at the top corners
    for (int s : {-1, 1}) {
        // Multiplying by s * -1 points inwards from either edge: the left curtain reaches from 0
        // to 170 along the top, the right one from 768 to 598.
        const double x0 = s < 0 ? 0 : 768;
        cairo_move_to(cr, x0, 1024);
        cairo_line_to(cr, x0 + s * -170, 1024);
        cairo_curve_to(cr, x0 + s * -120, 900, x0 + s * -40, 820, x0, 760);
        cairo_close_path(cr);
        softShape(cr, hex(0xd98ac0), 3);
    }
    sparkles(cr, rng, 10, 20, 200, 748, 1000, 4, 8, pal::kWhite, 0.8);
}

// A white card with a soft colour: the item buttons.
void card(cairo_t* cr, double w, double h, Rgb tint) {
    // The shadow comes first so the card covers its middle. The card is inset by 4 to keep its
    // outline inside the picture.
    shadow(cr, w / 2, h / 2 - 4, w / 2, h / 2, 0.25);
    roundRectPath(cr, 4, 4, w - 8, h - 8, 18);
    gradientShape(cr, pal::kWhite, lighter(tint, 0.55), darker(tint, 0.3), 2.5);
}

// A small face geometry for the icons on the cards (centred in a 104 x 100 card).
FaceGeom iconFace() { return {52, 52, 24, 19, 11, 76, 30, 48, 10, 90, 1.6, 40}; }

// A round pan of colour with a rim 6 wide, so it takes up r + 6 around its centre. The style seeds
// the glitter and also decides whether there is any: items 7 to 10 sparkle, while the palette tool
// passes 0 and stays plain.
void pan(cairo_t* cr, double cx, double cy, double r, Rgb c, int style) {
    ellipsePath(cr, cx, cy, r + 6, r + 6);
    softShape(cr, hex(0xd8dfeb), 2);
    ellipsePath(cr, cx, cy, r, r);
    radialFill(cr, cx - r * 0.3, cy + r * 0.3, r * 1.4, lighter(c, 0.35), 1, c, 1);
    Rng rng("pan" + std::to_string(style));
    if (style >= 7)
        sparkles(cr, rng, 3, cx - r * 0.6, cy - r * 0.6, cx + r * 0.6, cy + r * 0.6, 3, 5,
                 pal::kWhite, 0.9);
    shine(cr, cx - r * 0.3, cy + r * 0.35, r * 0.35, r * 0.2);
}

// Draws item i of category t on its card. It takes colours and styles from the same functions as
// the overlays in addMakeupPictures, so a button shows what the item will look like on the face;
// change both together. Categories run from 1 to 9, and 9 is handled by the default.
void itemIcon(cairo_t* cr, int t, int i) {
    const FaceGeom f = iconFace();
    const double w = 104, h = 100;
    switch (t) {
        case 1:
            pan(cr, w / 2, h / 2, 28, blushColour(i), i);
            break;
        case 2:
            pan(cr, w / 2, h / 2, 28, shadowColour(i), i);
            break;
        case 3:
            drawEyeWhites(cr, f);
            // The iris colour is fixed here so that the ten buttons differ just in their lashes.
            // Case 5 does the reverse, with lash style 0 throughout.
            drawIrises(cr, f, kIris);
            drawLashes(cr, f, i);
            break;
        case 4: {
            // The icon geometry is adjusted on a copy. The brows move to y 48, near the middle of
            // the 100 high card, because they are drawn there without a face.
            FaceGeom b = f;
            b.browY = 48;
            b.eyeRx = 22;
            drawBrows(cr, b, browColour(i), i);
            break;
        }
        case 5:
            drawEyeWhites(cr, f);
            drawIrises(cr, f, irisColour(i), i);
            drawLashes(cr, f, 0);
            break;
        case 6: {
            FaceGeom e = f;
            e.halfW = 24;
            e.lobeY = 86;
            drawEarrings(cr, e, i, 0.62);
            break;
        }
        case 7: {
            FaceGeom hf = {52, 50, 9, 5, 3, 58, 36, 20, 28, 70, 1.2, 44};
            // A cairo clip can be narrowed but not widened again, so the save and restore pair is
            // what keeps it from affecting later drawing.
            cairo_save(cr);
            roundRectPath(cr, 6, 6, 92, 88, 16);  // long hair ends at the card's edge
            cairo_clip(cr);
            ellipsePath(cr, 52, 48, 20, 24);
            // The head goes under the hair, and it has the skin of girl 1 whichever girl is
            // playing, since there is one set of buttons for all three.
            softShape(cr, girlLook(1).skin, 1.5, 0.1);
            drawHair(cr, hf, hairItem(i));
            cairo_restore(cr);
            break;
        }
        case 8: {
            FaceGeom l = f;
            l.lipsY = h / 2;
            l.eyeRx = 40;
            drawLips(cr, l, lipColour(i), i);
            break;
        }
        default:
            drawNecklace(cr, {52, 78, 40, 34, 0.55}, i);
            break;
    }
}

// ---- tools -------------------------------------------------------------------------------------

void compact(cairo_t* cr, double cx, double cy, double r, Rgb inside) {
    // The lid sets the height of the whole drawing. For tool 1, cy and r are both 56, so its
    // centre is at 106.4 and its top at 137.2, just under the picture height of 140; a larger r
    // would be cut off.
    ellipsePath(cr, cx, cy + r * 0.9, r, r * 0.55);  // open lid with a mirror
    softShape(cr, hex(0xf7b9d6), 3);
    ellipsePath(cr, cx, cy + r * 0.9, r * 0.8, r * 0.42);
    gradientShape(cr, hex(0xf0f8ff), hex(0xbcd6f0), hex(0x8fb0d8), 1.5);
    // The base is drawn after the lid, so it covers the lid's lower part and seems to stand in
    // front of it.
    ellipsePath(cr, cx, cy - r * 0.1, r, r * 0.55);
    softShape(cr, hex(0xf7b9d6), 3);
    ellipsePath(cr, cx, cy - r * 0.05, r * 0.75, r * 0.38);
    radialFill(cr, cx - 10, cy, r, lighter(inside, 0.3), 1, inside, 1);
}

// The tall tools (mascara, lipstick) stand at page height 140, 45 above the others' average; drawn
// at full height they would rise above the tool bar's snowy rim (at 195), so they are drawn 85 %
// high, shrunk towards the shelf they stand on.
void shrinkTowardsShelf(cairo_t* cr, double w) {
    // Moving to the shelf point, scaling and moving back keeps (w / 2, 12) fixed: y 12 stays at
    // 12, while y 140 comes down to 12 + 128 * 0.85 = 120.8. The transform stays on the context,
    // so the caller must save and restore around it.
    cairo_translate(cr, w / 2, 12);
    cairo_scale(cr, 0.85, 0.85);
    cairo_translate(cr, -w / 2, -12);
}

// Draws tool t standing on the shelf near the bottom of a w x h picture. The shadow is drawn
// before the save, so it keeps its size when a tall tool is shrunk. Cases must leave by break, not
// return, to reach the closing restore.
void tool(cairo_t* cr, int t, double w, double h) {
    shadow(cr, w / 2, 14, w * 0.42, 10);
    cairo_save(cr);
    if (t == 3 || t == 8) shrinkTowardsShelf(cr, w);
    switch (t) {
        case 1:
            compact(cr, w / 2 + 10, 56, 56, hex(0xff8fb0));
            break;  // lid top at y 138
        case 2: {
            roundRectPath(cr, 20, 20, w - 40, h - 50, 14);
            softShape(cr, hex(0xb99af0), 3);
            const Rgb c[6] = {hex(0x9bc9ff), hex(0xc89bff), hex(0xff9fd0),
                              hex(0x9fe8c0), hex(0xffd37f), hex(0xe0a0ff)};
            // Three columns at x 48, 85 and 122 and two rows at y 44 and 80. A pan of radius 12 is
            // 36 across with its rim, so neighbours have 1 between them sideways and just touch
            // vertically; larger pans would overlap.
            for (int i = 0; i < 6; ++i) pan(cr, 48 + (i % 3) * 37, 44 + (i / 3) * 36, 12, c[i], 0);
            break;
        }
        case 3: {  // mascara tube and wand
            // Tube and wand each get their own save and restore, because they turn about different
            // points. Both still inherit the shrinking towards the shelf.
            cairo_save(cr);
            cairo_translate(cr, w / 2, h / 2);
            cairo_rotate(cr, -0.5);
            roundRectPath(cr, -16, -60, 32, 80, 12);
            softShape(cr, hex(0x3a3050), 3);
            roundRectPath(cr, -14, 20, 28, 50, 8);
            softShape(cr, pal::kPink, 2.5);
            cairo_restore(cr);
            cairo_save(cr);
            cairo_translate(cr, w / 2 + 44, h / 2 + 4);
            cairo_rotate(cr, 0.4);
            roundRectPath(cr, -4, -50, 8, 70, 4);
            softShape(cr, hex(0xd8dfeb), 1.5);
            // Seven bristles, 5 apart from y 22 to 52, starting just above the stick's end at y
            // 20. They are collected in one path and stroked together.
            for (int i = 0; i < 7; ++i) {
                cairo_move_to(cr, -10, 22 + i * 5);
                cairo_line_to(cr, 10, 22 + i * 5);
            }
            setRgb(cr, hex(0x241418));
            cairo_set_line_width(cr, 2.4);
            cairo_stroke(cr);
            cairo_restore(cr);
            break;
        }
        case 4: {  // brow pencil and a little brush
            cairo_save(cr);
            cairo_translate(cr, w / 2, h / 2);
            cairo_rotate(cr, 0.6);
            roundRectPath(cr, -9, -60, 18, 110, 4);
            softShape(cr, hex(0xa8743f), 2.5);
            cairo_move_to(cr, -9, 50);
            cairo_line_to(cr, 0, 72);
            cairo_line_to(cr, 9, 50);
            cairo_close_path(cr);
            softShape(cr, hex(0xf5d8b0), 2);
            // The tilt ends here, before the brow is drawn, so the brow stays level beside the
            // slanted pencil.
            cairo_restore(cr);
            FaceGeom b = iconFace();
            b.cx = w / 2 + 10;
            b.browY = 40;
            drawBrows(cr, b, hex(0x6b4428), 1);
            break;
        }
        case 5: {  // eye-colour lens case
            for (int s : {-1, 1}) {
                // The cups are centred at x 51 and 119 with radius 30, which leaves a gap of 8.
                // The 20 wide bar drawn last bridges it.
                ellipsePath(cr, w / 2 + s * 34, 60, 30, 30);
                softShape(cr, s < 0 ? hex(0x8fd3ff) : hex(0x9fe8c0), 3);
                ellipsePath(cr, w / 2 + s * 34, 60, 16, 16);
                radialFill(cr, w / 2 + s * 34, 60, 18, pal::kWhite, 0.9,
                           s < 0 ? hex(0x3d8fe0) : hex(0x3fae6a), 0.9);
            }
            roundRectPath(cr, w / 2 - 10, 54, 20, 12, 4);
            softShape(cr, pal::kLilac, 2);
            break;
        }
        case 6: {  // jewellery box with earrings
            roundRectPath(cr, 24, 16, w - 48, 62, 10);
            softShape(cr, hex(0xe9558f), 3);
            // The lid starts at y 70 while the box reaches up to 78, and the overlap of 8 avoids a
            // gap between them.
            roundRectPath(cr, 30, 70, w - 60, 42, 10);
            softShape(cr, hex(0xff9cc4), 3);
            FaceGeom e = iconFace();
            e.cx = w / 2;
            e.halfW = 36;
            e.lobeY = 104;
            drawEarrings(cr, e, 4, 0.6);
            break;
        }
        case 7: {  // hairbrush
            cairo_save(cr);
            cairo_translate(cr, w / 2, h / 2);
            cairo_rotate(cr, -0.5);
            roundRectPath(cr, -10, -66, 20, 70, 10);
            softShape(cr, hex(0xb99af0), 3);
            // The head reaches down to y -12 and the handle up to 4, so the two overlap and read
            // as one piece.
            ellipsePath(cr, 0, 28, 34, 40);
            softShape(cr, hex(0xb99af0), 3);
            ellipsePath(cr, 0, 30, 26, 32);
            softShape(cr, hex(0xffd6e8), 2);
            for (int i = -2; i <= 2; ++i)
                for (int j = -2; j <= 2; ++j) {
                    // A 5 x 5 grid of bristles on the 26 x 32 pad. The corner dots are 18 across
                    // and 22 up from its centre, and (18/26)² + (22/32)² is about 0.95, so their
                    // centres are barely inside; wider spacing would push them off.
                    ellipsePath(cr, i * 9, 30 + j * 11, 2.2, 2.2);
                    setRgb(cr, hex(0x6f4bc0));
                    cairo_fill(cr);
                }
            cairo_restore(cr);
            break;
        }
        case 8: {  // lipstick
            cairo_save(cr);
            cairo_translate(cr, w / 2, h / 2 - 2);
            // This multiplies with the earlier shrinking, so the lipstick ends up at 0.92 * 0.85,
            // about 78 % of the sizes written below.
            cairo_scale(cr, 0.92, 0.92);  // tilted, it needs all of the picture's height
            cairo_rotate(cr, -0.35);
            roundRectPath(cr, -22, -60, 44, 62, 6);
            softShape(cr, pal::kGold, 3);
            roundRectPath(cr, -17, 2, 34, 30, 4);
            softShape(cr, hex(0xf0e6f6), 2);
            cairo_move_to(cr, -14, 32);
            cairo_line_to(cr, -14, 58);
            // The tip is slanted: the colour stick ends at y 58 on the left and y 64 on the right.
            cairo_curve_to(cr, -10, 74, 12, 76, 14, 64);
            cairo_line_to(cr, 14, 32);
            cairo_close_path(cr);
            softShape(cr, pal::kRed, 2.5);
            cairo_restore(cr);
            break;
        }
        default: {  // necklace on a velvet stand
            cairo_move_to(cr, w / 2 - 46, 16);
            cairo_line_to(cr, w / 2 - 30, 86);
            cairo_curve_to(cr, w / 2 - 30, 116, w / 2 + 30, 116, w / 2 + 30, 86);
            cairo_line_to(cr, w / 2 + 46, 16);
            cairo_close_path(cr);
            softShape(cr, hex(0x3f8fd6), 3);
            drawNecklace(cr, {w / 2, 100, 56, 30, 0.55}, 2);
            break;
        }
    }
    cairo_restore(cr);
}

// The width and height serve just to find the centre. The brush itself has fixed measurements, 108
// long before tilting, so a larger picture gives more margin and not a larger brush.
void blushBrush(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, 0.5);
    roundRectPath(cr, -6, -54, 12, 60, 6);
    softShape(cr, pal::kWood, 2);
    roundRectPath(cr, -9, 2, 18, 14, 3);
    softShape(cr, pal::kGold, 1.5);
    ellipsePath(cr, 0, 32, 16, 22);
    softShape(cr, hex(0xf7b9d6), 2);
    cairo_restore(cr);
}

// Built like blushBrush: a fixed size, 84 long before tilting, turned about the middle of the
// picture.
void shadowWand(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, 0.6);
    roundRectPath(cr, -4, -44, 8, 60, 4);
    softShape(cr, hex(0xd8dfeb), 1.5);
    ellipsePath(cr, 0, 26, 8, 14);
    softShape(cr, hex(0xc89bff), 2);
    cairo_restore(cr);
}

void itemPanel(cairo_t* cr, double w, double h) {
    Rng rng("Makeup_item_panel");
    // The panel stops 12 below the top of the picture, which leaves room for the snow laid along
    // that edge at h - 14.
    roundRectPath(cr, 4, 4, w - 8, h - 16, 30);
    gradientShape(cr, hex(0xf4ecff), hex(0xd6c2f7), hex(0x8a6ac8), 3.5);
    roundRectPath(cr, 16, 16, w - 32, h - 40, 22);
    gradientShape(cr, hex(0xfdfbff), hex(0xeee4ff), hex(0xc1aee6), 2);
    snowCap(cr, pal::kSnowShade, 16, w - 16, h - 14, 18, rng);
}

}  // namespace

// Queues the activity's whole set of pictures. File names carry the category and item numbers, and
// these same numbers select the drawing, so the two must stay in step.
void addMakeupPictures(PictureList& out) {
    const FaceGeom f = makeupFace();
    addJob(out, "Makeup_bg.png", 768, 1024, [](Canvas& c) {
        // Centring the page on half its size makes page coordinates equal picture coordinates, 0
        // to 768 and 0 to 1024.
        c.placeAt(384, 512);
        makeupBackground(c.cr());
    });
    addJob(out, "Makeup_item_panel.png", 184, 720, [](Canvas& c) {
        c.local();
        itemPanel(c.cr(), 184, 720);
    });
    for (int g = 1; g <= 3; ++g) {
        addJob(out, fmt("Girl_%d_Makeup_char.png", g), 768, 1040, [g](Canvas& c) {
            c.local();
            makeupBody(c.cr(), g);
        });
        // Default brows, lips and hair have the same size and centre as the item overlays of
        // categories 4, 8 and 7, so an item can replace a default part without a shift. Change
        // such a pair together. Style 0 marks the default look, as items start at 1.
        overlay(out, fmt("Girl_%d_Makeup_eye_brow.png", g), 260, 60, 396, 604,
                [f, g](cairo_t* cr) { drawBrows(cr, f, girlLook(g).brow, 0); });
        overlay(out, fmt("Girl_%d_Makeup_hair.png", g), 580, 850, 386, 512,
                [f, g](cairo_t* cr) { drawHair(cr, f, defaultHair(g)); });
        overlay(out, fmt("Girl_%d_Makeup_lips.png", g), 100, 50, 398, 402,
                [f, g](cairo_t* cr) { drawLips(cr, f, girlLook(g).lips, 0); });
    }
    // Eye whites and irises depend on the face geometry and a fixed colour, not on the girl, so
    // one picture of each is made, under the name of girl 1.
    overlay(out, "Girl_1_Makeup_eye_white.png", 260, 70, 399, 548,
            [f](cairo_t* cr) { drawEyeWhites(cr, f); });
    overlay(out, "Girl_1_Makeup_eye_ball.png", 240, 60, 397, 548,
            [f](cairo_t* cr) { drawIrises(cr, f, kIris); });
    for (int i = 1; i <= 10; ++i) {
        overlay(out, fmt("Makeup_use_item_1_%d.png", i), 320, 100, 399, 454,
                [f, i](cairo_t* cr) { drawBlush(cr, f, blushColour(i), i); });
        overlay(out, fmt("Makeup_use_item_2_%d.png", i), 260, 80, 396, 556,
                [f, i](cairo_t* cr) { drawEyeShadow(cr, f, shadowColour(i), i); });
        overlay(out, fmt("Makeup_use_item_3_%d.png", i), 280, 90, 399, 559,
                [f, i](cairo_t* cr) { drawLashes(cr, f, i); });
        overlay(out, fmt("Makeup_use_item_4_%d.png", i), 260, 60, 396, 604,
                [f, i](cairo_t* cr) { drawBrows(cr, f, browColour(i), i); });
        overlay(out, fmt("Makeup_use_item_5_%d.png", i), 240, 60, 397, 548,
                [f, i](cairo_t* cr) { drawIrises(cr, f, irisColour(i), i); });
        overlay(out, fmt("Makeup_use_item_6_%d.png", i), 360, 170, 396, 406,
                [f, i](cairo_t* cr) { drawEarrings(cr, f, i); });
        overlay(out, fmt("Makeup_use_item_7_%d.png", i), 580, 850, 386, 512,
                [f, i](cairo_t* cr) { drawHair(cr, f, hairItem(i)); });
        overlay(out, fmt("Makeup_use_item_8_%d.png", i), 100, 50, 398, 402,
                [f, i](cairo_t* cr) { drawLips(cr, f, lipColour(i), i); });
        // The necklace follows makeupNeck rather than the face geometry, which is why f is not
        // captured.
        overlay(out, fmt("Makeup_use_item_9_%d.png", i), 300, 220, 388, 195,
                [i](cairo_t* cr) { drawNecklace(cr, makeupNeck(), i); });
    }
    // One card colour per category, read as tints[t - 1]. A tenth category would need a tenth
    // entry, or the read would run past the end.
    const Rgb tints[9] = {hex(0xffb6d2), hex(0xc9b2f5), hex(0xb9c8e8), hex(0xe8c8a8), hex(0x9fd8f5),
                          hex(0xffd37f), hex(0xf6d27a), hex(0xff9fb0), hex(0xa8e0c8)};
    for (int t = 1; t <= 9; ++t) {
        addJob(out, fmt("Makeup_tool_%d.png", t), 170, 140, [t](Canvas& c) {
            c.local();
            // The size is repeated from the addJob call above and has to match it, since the tool
            // is centred and its shadow scaled by these numbers.
            tool(c.cr(), t, 170, 140);
        });
        for (int i = 1; i <= 10; ++i)
            addJob(out, fmt("Makeup_item_%d_%d.png", t, i), 104, 100, [t, i, tints](Canvas& c) {
                c.local();
                // The card must come before the icon, which it would otherwise cover.
                card(c.cr(), 104, 100, tints[t - 1]);
                itemIcon(c.cr(), t, i);
            });
    }
    // The brush and the wand lie tilted; their pictures leave room for the tilt.
    addJob(out, "Makeup_tool_1_1.png", 80, 116, [](Canvas& c) {
        c.local();
        blushBrush(c.cr(), c.width(), c.height());
    });
    addJob(out, "Makeup_tool_2_1.png", 64, 100, [](Canvas& c) {
        c.local();
        shadowWand(c.cr(), c.width(), c.height());
    });
}

}  // namespace gen
