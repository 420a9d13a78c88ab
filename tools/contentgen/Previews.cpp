// The scenes of the contact sheet, laid out with the positions the screens use.
#include <cstdio>

#include "content/ContentName.h"
#include "tools/contentgen/Preview.h"

namespace gen {

namespace {

using content::fmt;

// ax and ay are fractions of the picture's size, so (0, 0.5) pins the middle of its left edge to
// (x, y) where at() would pin the centre. Panels and arrows that must touch an edge whatever their
// width go through here.
Sprite anchored(std::string name, double x, double y, double ax, double ay, int z = 0) {
    Sprite s = at(std::move(name), x, y, z);
    s.anchorX = ax;
    s.anchorY = ay;
    return s;
}

// Works on its own copy and hands it back, so it nests with at(), anchored() and scaled() in one
// expression and leaves the caller's sprite unchanged.
Sprite flipped(Sprite s) {
    s.flipX = true;
    return s;
}

// Sets both scales to k and does not multiply: a scale set earlier on the sprite is lost,
// including a negative one used for mirroring.
Sprite scaled(Sprite s, double k) {
    s.scaleX = s.scaleY = k;
    return s;
}

Preview title(bool animated) {
    Preview p;
    p.title = animated ? "title: Full_Happy, Happy, Idle blink" : "title screen (setup poses)";
    p.root.add(at("main_screen_bg.png", 384, 512, 1));
    p.root.add(at("main_screen_light.png", 438, 861, 4));
    p.root.add(at("Moon.png", 721, 992, 2));
    // the reindeer at its set-up point, or half way along its flight to (197, 1052)
    p.root.add(animated ? at("deer-shadow.png", 99, 976, 2) : at("deer-shadow.png", 1, 900, 2));
    // board refers to an element of root's children vector. Another p.root.add may reallocate that
    // vector and leave the reference dangling, so the board's own children go in before anything
    // else is added to the root. Their positions are in the board picture's space, from its bottom
    // left corner, which is why some y values are negative.
    Sprite& board = p.root.add(at("main_screen_title.png", 387, 869, 3));
    board.add(at("Rope.png", 182, 26, 3));
    board.add(at("Rope.png", 772, 26, 3));
    board.add(at("Speaker-On.png", 184, -45, 3));
    board.add(at("Star.png", 772, -45, 3));
    if (animated) {
        // Fields in order: file, animation, time in seconds, x, y, scale. The times pick one
        // moment of the motion, since the sheet is a still picture.
        p.skeletons = {{"Character_2.json", "Full_Happy", 0.45, 118, 0, 0.95},
                       {"Character_1.json", "Happy", 0.25, 386, 0, 1},
                       {"Character_3.json", "Idle", 1.64, 628, 0, 0.95}};
    } else {
        p.skeletons = {{"Character_2.json", "", 0, 118, 0, 0.95},
                       {"Character_1.json", "", 0, 386, 0, 1},
                       {"Character_3.json", "", 0, 628, 0, 0.95}};
    }
    return p;
}

// One girl at three moments of an animation.
Preview frames(const std::string& json, const std::string& anim, double t0, double t1, double t2) {
    Preview p;
    // snprintf cuts a longer title to 127 characters and a terminator, so long file or animation
    // names shorten the caption and do not overrun the buffer.
    char title[128];
    std::snprintf(title, sizeof title, "%s %s at %.2f, %.2f, %.2f s", json.c_str(), anim.c_str(),
                  t0, t1, t2);
    p.title = title;
    p.root.add(at("main_screen_bg.png", 384, 512));
    // The three poses stand at the centres of three equal columns of the 768 wide area: each is
    // 256 wide, giving 128, 384 and 640.
    p.skeletons = {{json, anim, t0, 128, 40, 0.95},
                   {json, anim, t1, 384, 40, 0.95},
                   {json, anim, t2, 640, 40, 0.95}};
    return p;
}

Preview hub() {
    Preview p;
    p.title = "hub";
    p.root.add(at("main_screen_bg.png", 384, 512));
    p.root.add(at("Moon.png", 721, 992, 2));
    p.root.add(at("LC_Home.png", 73, 960, 5));
    // Reading order, left to right and then down. As y points up, 710 is the upper row: i = 0 puts
    // Level_1.png at (207, 710) and i = 3 puts Level_4.png at (574, 316).
    const double pos[4][2] = {{207, 710}, {574, 710}, {207, 316}, {574, 316}};
    for (int i = 0; i < 4; ++i) p.root.add(at(fmt("Level_%d.png", i + 1), pos[i][0], pos[i][1], 3));
    return p;
}

// ---- spa ---------------------------------------------------------------------------------------

Sprite spaFace(int girl, bool dirty) {
    // A nameless layer that holds the face as one child of the scene. Its pictures share z 0,
    // apart from the left eyebrow cuts, so the order of the adds matters: eye white and ball come
    // before the face, and the dirt mask between the face and the brows, lashes and lips.
    Sprite layer;
    layer.add(at("Spa_Char_EyeWhite.png", 395, 555));
    layer.add(at("Spa_Char_Ball.png", 397, 560));
    layer.add(at(fmt("Girl_%d_Spa_char.png", girl), 383, 517));
    if (dirty) layer.add(at("Char_Mask_Durt.png", 400, 536));
    layer.add(at("Spa_Char_Brow.png", 399, 616));
    layer.add(at("Spa_Char_Lash.png", 397, 567));
    layer.add(at("Spa_Char_Lips.png", 395, 414));
    if (dirty) {
        layer.add(at("Char_DirtL.png", 298, 508));
        layer.add(at("Char_DirtR.png", 488, 508));
        layer.add(at("Char_DirtNose.png", 394, 487));
        layer.add(flipped(at("Char_Black_CircleL.png", 303, 532)));
        layer.add(at("Char_Black_CircleR.png", 494, 532));
        // The three tables run in parallel over i. Row i also picks the cut pictures by number: i
        // = 0 places EyeBro_Cut_L1.png at (325, 621) and EyeBro_Cut_R1.png at (457, 612). A
        // changed row count has to be matched in the other tables, the loop bound and the
        // pictures.
        const double pimples[6][2] = {{300, 478}, {375, 372}, {505, 447},
                                      {514, 504}, {365, 648}, {474, 689}};
        const double left[6][2] = {{325, 621}, {307, 631}, {286, 636},
                                   {264, 636}, {305, 614}, {285, 622}};
        const double right[6][2] = {{457, 612}, {476, 632}, {505, 636},
                                    {531, 633}, {518, 627}, {493, 616}};
        for (int i = 0; i < 6; ++i) {
            layer.add(at("Character_pimpal.png", pimples[i][0], pimples[i][1]));
            layer.add(at(fmt("EyeBro_Cut_L%d.png", i + 1), left[i][0], left[i][1], 2));
            layer.add(at(fmt("EyeBro_Cut_R%d.png", i + 1), right[i][0], right[i][1]));
        }
    }
    return layer;
}

// Adds the panel, both arrows and the tools of one page to root. dy lifts the whole bar, which
// lets spaPages stack several pages in one picture; 0 is the place on the real screen.
void spaBar(Sprite& root, int page, double dy = 0) {
    root.add(at("Makeup_tool_panel.png", 384, 95 + dy, 2));
    root.add(anchored("Makeup_next.png", 668, 80 + dy, 0, 0.5, 3));
    Sprite prev = flipped(anchored("Makeup_next.png", 100, 80 + dy, 1, 0.5, 3));
    // Page 0 has no page before it, so its back arrow is dimmed to about 0.59. The divisor must
    // stay a floating-point number: 150 / 255 in integers is 0 and would hide the arrow.
    prev.opacity = page == 0 ? 150 / 255.0 : 1;
    root.add(prev);
    // The tools hang in a layer whose origin is moved up by dy, so the positions in the switch
    // stay those of the unshifted screen.
    Sprite pg;
    pg.y = dy;
    pg.z = 2;
    pg.anchorX = pg.anchorY = 0;
    // Collects into pg by reference. k scales the picture and flip mirrors it, which lets one
    // left-hand picture serve for both sides.
    auto put = [&](const char* n, double x, double y, double k = 1, bool flip = false) {
        Sprite s = scaled(at(n, x, y), k);
        s.flipX = flip;
        pg.add(s);
    };
    switch (page) {
        case 0:
            put("Panal_Soap_Fill.png", 160, 111);
            put("Panal_towel.png", 416, 112);
            put("Panal_shower.png", 610, 161);
            break;
        case 1:
        // Pages 1 and 2 have the same layout and differ just in the cream and stick pictures.
        case 2: {
            const bool pink = page == 1;
            put(pink ? "Panal_Pink_Cream.png" : "Panal_Blue_Cream.png", 181, 131);
            put(pink ? "Panal_Pink_Stick.png" : "Panal_Blue_Stick.png", 200, 134);
            put("Panal_towel.png", 416, 112);
            put("Panal_shower.png", 610, 161);
            break;
        }
        case 3:
            put("Panal_plate.png", 247, 109);
            put("Panal_EyeMask_L.png", 229, 118);
            put("Panal_EyeMask_L.png", 263, 93, 1, true);
            put("Panal_PimpleRemover.png", 497, 123);
            break;
        case 4:
            put("Panal_steamer.png", 372, 180);
            break;
        case 5:
            put("Panal_Eyebro_Cliper1.png", 262, 107);
            put("Panal_BlackCircle_Remover.png", 502, 113);
            break;
        // Page 6, the last one. Any other number outside 0 to 5 would land here too, so the
        // callers keep the range.
        default:
            put("Panal_Powder.png", 230, 110);
            put("Panal_Powder_Spunch.png", 277, 99);
            put("Panal_plate.png", 493, 112);
            put("Panal_Kukamber_L.png", 461, 119, 0.8);
            put("Panal_Kukamber_L.png", 528, 111, 0.8);
            break;
    }
    // add takes its sprite by value, so the layer goes in after the switch has filled it. Tools
    // put into pg later would not reach the scene.
    root.add(pg);
}

Preview spa(int girl) {
    Preview p;
    p.title = fmt("spa girl %d, dirty, tool page 0, overlay open", girl);
    p.root.add(at("Spa_BG.png", 384, 512));
    p.root.add(spaFace(girl, true));
    spaBar(p.root, 0);
    // the settings overlay opened as a column (the spa's layout)
    const char* buttons[] = {"setting.png", "menu.png",
                             girl == 2 ? "Speaker-Off.png" : "Speaker-On.png", "share.png"};
    // The column runs down in steps of 94: y = 968, 874, 780, 686. z 1000 keeps it over the face
    // and the tool bar. Girl 2 gets the speaker-off picture, so the three spa previews show both
    // states of that button.
    for (int i = 0; i < 4; ++i) p.root.add(at(buttons[i], 51, 968 - 94 * i, 1000));
    return p;
}

// variant 0 to 2 shows one of the masks with water drops, 3 the shut eyes with cucumbers, and 4
// the eye masks with the hint arrow. The face is dirty under variant 0 alone.
Preview spaMasks(int girl, int variant) {
    Preview p;
    p.root.add(at("Spa_BG.png", 384, 512));
    p.root.add(spaFace(girl, variant == 0));
    const char* masks[] = {"Char_Mask_Sop.png", "Char_Mask_Pink.png", "Char_Mask_Blue.png"};
    // Also the bounds check for masks, which has three entries.
    if (variant < 3) {
        p.title = fmt("spa girl %d with ", girl) + masks[variant] + " and drops";
        p.root.add(at(masks[variant], 396, 535));
        const double drops[10][2] = {{307, 689}, {380, 664}, {451, 698}, {415, 608}, {378, 528},
                                     {283, 485}, {308, 427}, {464, 488}, {512, 516}, {421, 507}};
        // The drops are placed on the root at z 2, above the mask just added at z 0.
        for (auto& d : drops) p.root.add(scaled(at("Water_Drop.png", d[0], d[1], 2), 0.8));
    } else if (variant == 3) {
        p.title = fmt("spa girl %d: eyes shut, cucumbers", girl);
        p.root.add(at(fmt("Character_%d_EyeBlink.png", girl), 393, 562, 1));
        p.root.add(at("Panal_Kukamber_L.png", 300, 553, 10));
        p.root.add(at("Panal_Kukamber_R.png", 485, 553, 10));
    } else {
        p.title = fmt("spa girl %d: eye masks, hint arrow", girl);
        p.root.add(at("Char_Use_MaskL.png", 298, 523, 10));
        // The right eye mask is the left picture mirrored, so both sides need a single file.
        p.root.add(flipped(at("Char_Use_MaskL.png", 490, 521, 10)));
        Sprite arrow = scaled(anchored("HInt_arrow.png", 365, 648, 0, 0.5, 15), 0.5);
        arrow.rotation = -50;
        p.root.add(arrow);
    }
    return p;
}

Preview spaPages(int first) {
    Preview p;
    p.title = fmt("spa tool pages %d..", first);
    p.root.add(at("Spa_BG.png", 384, 512));
    // The bars go down from dy 800 in steps of 250: 800, 550, 300, 50. The second condition stops
    // after page 6: first = 0 draws pages 0 to 3, first = 4 draws pages 4 to 6 and leaves the
    // lowest place empty.
    for (int i = 0; i < 4 && first + i <= 6; ++i) spaBar(p.root, first + i, 800 - 250 * i);
    return p;
}

// Held tools on the face with a dot where their working tip (the hit dot) is.
Preview spaHeld() {
    Preview p;
    p.title = "spa held tools, dots at their working tips";
    p.root.add(at("Spa_BG.png", 384, 512));
    p.root.add(spaFace(1, true));
    // (dx, dy) leads from the tool's position to its working tip, dot is the scale of the marker
    // there, with 0 for no marker, and rotation turns the tool's picture.
    struct Held {
        const char* name;
        double x, y, dx, dy, dot, rotation;
    };
    const Held held[] = {
        {"Panal_Soap.png", 300, 650, 0, 0, 1.8, 0},
        {"Use_towel.png", 480, 680, 0, 0, 1.8, 0},
        {"Use_shower.png", 640, 820, -80, -20, 1.8, -30},
        {"Panal_Pink_Stick.png", 150, 560, -20, 50, 1.8, 0},
        {"Use_Pimple_Remover.png", 620, 470, -105, 5, 0.5, 0},
        {"Use_EyeClipper_1.png", 240, 380, -70, -15, 0.4, 0},
        {"Use_EyeLighter_tool.png", 600, 330, -90, 10, 0.6, 0},
        {"Use_steamer.png", 130, 300, 0, 0, 0, 0},
        {"Panal_Powder_Spunch.png", 420, 250, 0, 0, 0, 0},
    };
    for (const Held& h : held) {
        Sprite s = at(h.name, h.x, h.y, 10);
        s.rotation = h.rotation;
        // Wrapping the name in a std::string compares the text; == on two char pointers would
        // compare addresses. The drop is a child, placed in the shower picture's own space, and
        // must be added before s is copied into the root below.
        if (std::string(h.name) == "Use_shower.png")
            s.add(scaled(at("Particle_Drop.png", 7, 176), 1));
        if (std::string(h.name) == "Use_steamer.png") s.add(at("Particle_Soft.png", 71, 181));
        p.root.add(s);
        // The dot is a sibling of the tool and not its child, so dx and dy count in the design
        // area and are not turned with the picture. The shower at (640, 820) with (-80, -20) gets
        // its dot at (560, 800). z 11 keeps the dot over the tool at z 10.
        if (h.dot > 0) p.root.add(scaled(at("CloseNormal.png", h.x + h.dx, h.y + h.dy, 11), h.dot));
    }
    return p;
}

// ---- makeup ------------------------------------------------------------------------------------

Preview makeup(int girl, int item, const SizeOf& size) {
    Preview p;
    p.title = item == 0 ? fmt("makeup girl %d, defaults, tool 1 list", girl)
                        : fmt("makeup girl %d, item %d of every tool", girl, item);
    p.root.add(at("Makeup_bg.png", 384, 512));
    // The face is the parent of the makeup pictures, whose positions are in its own space. g
    // points into root's children, so it must not be used once the next p.root.add has run.
    Sprite& g = p.root.add(at(fmt("Girl_%d_Makeup_char.png", girl), 384, 545));
    // z -1 puts the eye white behind the face picture, its parent. The same file serves the three
    // girls.
    g.add(at("Girl_1_Makeup_eye_white.png", 399, 548, -1));
    // t is the tool's number counted from 1, as in the file names; the item is the one given to
    // the whole preview.
    auto use = [&](int t) { return fmt("Makeup_use_item_%d_%d.png", t, item); };
    const bool on = item > 0;
    g.add(at(on ? use(5) : "Girl_1_Makeup_eye_ball.png", 397, 548));
    g.add(at(on ? use(8) : fmt("Girl_%d_Makeup_lips.png", girl), 398, 402));
    // Blush, neck, shadow and ear have no default look: without an item they carry the name of
    // some picture but are hidden. visible must be set before g.add, which stores a copy.
    Sprite blush = at(on ? use(1) : "Makeup_use_item_1_7.png", 399, 454);
    blush.visible = on;
    g.add(blush);
    g.add(at(on ? use(4) : fmt("Girl_%d_Makeup_eye_brow.png", girl), 396, 604));
    Sprite neck = at(on ? use(9) : "Makeup_use_item_9_1.png", 388, 195);
    neck.visible = on;
    g.add(neck);
    Sprite shadow = at(on ? use(2) : "Makeup_use_item_2_2.png", 396, 556);
    shadow.visible = on;
    g.add(shadow);
    // Unlike the hidden ones, tool 3 stays visible without an item and then shows its item 1.
    g.add(at(on ? use(3) : "Makeup_use_item_3_1.png", 399, 559));
    g.add(at(on ? use(7) : fmt("Girl_%d_Makeup_hair.png", girl), 386, 512));
    Sprite ear = at(on ? use(6) : "Makeup_use_item_6_2.png", 396, 406);
    ear.visible = on;
    g.add(ear);
    p.root.add(at("Makeup_tool_panel.png", 384, 95));
    p.root.add(at("Makeup_item_panel.png", 677, 597));
    // the page of tools 1 and 2 (or the last page for the item previews, to see every tool)
    const int page = item == 0 ? 0 : (item - 1) % 5;
    // Indexed by the tool counted from 0, not by its slot on the page, so a tool keeps its place
    // whichever page shows it.
    const double toolPos[9][2] = {{265, 110}, {537, 125}, {237, 140}, {495, 100}, {257, 110},
                                  {530, 120}, {267, 105}, {540, 140}, {425, 120}};
    // Two tools to a page, nine in all, so the last page holds one. Item 2 gives page 1 with t = 2
    // and 3 (tools 3 and 4); item 5 gives page 4, where the limit of 9 leaves t = 8.
    for (int t = page * 2; t < std::min(9, page * 2 + 2); ++t) {
        Sprite& tool =
            p.root.add(at(fmt("Makeup_tool_%d.png", t + 1), toolPos[t][0], toolPos[t][1]));
        if (t == 0) tool.add(at("Makeup_tool_1_1.png", 77, 105));
        if (t == 1) tool.add(at("Makeup_tool_2_1.png", 74, 80));
    }
    // the item column of one tool, as it stands after the drop-in (top of the inner container)
    const int t = item == 0 ? 0 : (item - 1) % 9;
    // Row pitch as a multiple of the picture's height: tools 1, 3, 4, 5 and 8 (t counts from 0)
    // get half a height of space between items, the others stand edge to edge.
    const double factor = (t == 0 || t == 2 || t == 3 || t == 4 || t == 7) ? 1.5 : 1.0;
    const auto [w0, h0] = size(fmt("Makeup_item_%d_%d.png", t + 1, 1));
    // The container is ten rows high, measured by the first item's picture. y counts up from its
    // bottom and starts half a picture below its top.
    const double inner = h0 * factor * 10;
    double y = static_cast<int>(inner - h0 / 2.0);
    for (int i = 0; i < 10; ++i) {
        const std::string n = fmt("Makeup_item_%d_%d.png", t + 1, i + 1);
        const auto [w, h] = size(n);
        // The container's top sits at 270 + 650 = 920, and inner - y is the depth below it. With
        // pictures 100 high and factor 1.5, inner is 1500 and y starts at 1450: the items land at
        // 870, 720, 570, 420 and 270, and the next, at 120, is left out.
        const double screenY = 270 + 650 - (inner - y);
        // Pictures are placed by their centre, so adding half the width lines up the left edges at
        // 625 even when widths differ.
        if (screenY > 240) p.root.add(at(n, 625 + w / 2.0, screenY));
        // Moves on for skipped items as well, and drops the fraction at each step. A missing
        // picture has height 0, so the item after it takes the same place.
        y = static_cast<int>(y - h * factor);
    }
    p.root.add(anchored("Makeup_next.png", 663, 80, 0, 0.5));
    Sprite prev = flipped(anchored("Makeup_next.png", 105, 80, 1, 0.5));
    prev.opacity = 150 / 255.0;
    p.root.add(prev);
    return p;
}

// ---- dress-up ----------------------------------------------------------------------------------

// The dress-up girl's pictures as the scene places them in its character layer; item 0 shows
// her defaults, item n item n of every kind.
Sprite dressUpGirl(int girl, int item) {
    Sprite layer;
    const bool on = item > 0;
    // z settles the overlaps here: eye white and ball at 0 are behind the body at 2, and hair and
    // cap at 6 are in front of it, with earrings at 7 over both.
    layer.add(at(fmt("dressup_body_char_%d.png", girl), 359, 457, 2));
    layer.add(at("dressup_char_1_eyewhite.png", 348, 819, 0));
    layer.add(
        at(on ? fmt("dressup_eyeball_use_%d.png", item) : fmt("dressup_char_%d_eyeball.png", girl),
           348, 820, 0));
    layer.add(
        at(on ? fmt("dressup_eyebrow_use_%d.png", item) : fmt("dressup_char_%d_eyebrow.png", girl),
           348, 836, 3));
    layer.add(at(on ? fmt("dressup_use_hair_%d.png", item) : fmt("dressup_char_%d_hair.png", girl),
                 346.061, 811.508, 6));
    layer.add(at(on ? fmt("dressup_lips_use_%d.png", item) : fmt("dressup_char_%d_lips.png", girl),
                 348, 778, 2));
    layer.add(at(on ? fmt("dressup_use_dress_%d.png", item) : "character_default_dress.png", 339.07,
                 432.13, 2));
    // For things she does not wear by default. pattern needs exactly one %d for the item number;
    // with item 0 the sprite takes picture 1 but is hidden.
    auto worn = [&](const char* pattern, double x, double y, int z) {
        Sprite s = at(fmt(pattern, on ? item : 1), x, y, z);
        s.visible = on;
        layer.add(s);
    };
    worn("dressup_use_shoes_%d.png", 378, 180.54, 2);
    worn("dressup_use_cap_%d.png", 357.04, 872.41, 6);
    worn("dressup_use_skaf_%d.png", 366.02, 630.8, 6);
    worn("dressup_use_necklash_%d.png", 346, 719, 5);
    worn("dressup_use_earring_%d.png", 347, 782, 7);
    // Not put on through worn, since the blush stays visible by default, with picture 1.
    layer.add(at(fmt("dressup_blush_use_%d.png", on ? item : 1), 347.06, 790.54, 5));
    worn("dressup_eyeshadow_use_%d.png", 346.06, 823.49, 3);
    worn("dressup_eyelash_use_%d.png", 347.06, 824.49, 4);
    return layer;
}

Preview dressUp(int girl, int item, const SizeOf& size) {
    Preview p;
    // These words are parts of the thumbnail file names as well as of the title, so their spelling
    // has to match the pictures. firstRow runs parallel to them and gives the starting height of
    // each list in its container.
    const char* cats[] = {"hair", "cap", "earring", "necklash", "shoes", "dress", "skaf"};
    const int firstRow[] = {2050, 1150, 1550, 1300, 2050, 3000, 2800};
    const int c = item == 0 ? 1 : (item - 1) % 7 + 1;
    p.title = item == 0 ? fmt("dress-up girl %d, defaults, hair list", girl)
                        : fmt("dress-up girl %d, item %d of all, list ", girl, item) + cats[c - 1];
    p.root.add(at("dressup-bg.png", 384, 512));
    p.root.add(dressUpGirl(girl, item));
    p.root.add(flipped(at("Makeup_item_panel.png", 85, 488, 2)));
    p.root.add(at("Makeup_item_panel.png", 676, 488, 2));
    const auto [lw, lh] = size("Makeup_item_panel.png");
    (void)lh;
    const auto [tw1, th1] = size("panel_image_1.png");
    (void)tw1;
    // Seven tabs as high as the first one, plus a gap of 30 for each: 7 * 30 = 210.
    const double tabsInner = 7 * th1 + 210;
    int y = 900;
    for (int k = 1; k <= 7; ++k) {
        // The view's top is at 150 + 700 = 850. With tabs 100 high the container is 910, so y =
        // 900 gives 840 and the following tabs come 130 lower each: 710, 580 and so on. The
        // seventh would be at 60 and is left out by the test below.
        const double screenY = 150 + 700 - (tabsInner - y);
        if (screenY > 100) p.root.add(at(fmt("panel_image_%d.png", k), lw / 2.0 - 17, screenY, 3));
        y = static_cast<int>(y - (size(fmt("panel_image_%d.png", k)).second + 30));
    }
    const int ih1 = size("dressup_thumb_" + std::string(cats[c - 1]) + "_1.png").second;
    const double inner = 10.0 * ih1;
    y = firstRow[c - 1];
    for (int n = 1; n <= 10; ++n) {
        const std::string name = "dressup_thumb_" + std::string(cats[c - 1]) + fmt("_%d.png", n);
        // Same conversion as for the tabs, with the start taken from firstRow. For hair with
        // thumbnails 200 high, inner is 2000 and y = 2050, so the first row is at 900, above the
        // view's top, and the next at 700. The test below drops rows that are too far out at
        // either end.
        const double screenY = 150 + 700 - (inner - y);
        if (screenY > 60 && screenY < 1000) p.root.add(at(name, 610 + lw / 2.0 - 20, screenY, 3));
        y = static_cast<int>(y - size(name).second);
    }
    return p;
}

// The title girl (her skeleton in the setup pose, at the title's scale 1) beside the same girl on
// the dress-up screen, feet on one line: one cast at one scale.
Preview cast(int girl) {
    Preview p;
    p.title = fmt("girl %d: title (left) and dress-up, same scale", girl);
    p.root.add(at("dressup-bg.png", 384, 512));
    Sprite g = dressUpGirl(girl, 0);
    // Her face pictures are centred near x = 348 in the layer, so shifting the layer by 192 brings
    // her to 540, clear of the title girl on the left.
    g.x = 540 - 348;
    p.root.add(g);
    // The file numbers do not follow the girl numbers: girl 1 is Character_2, girl 2 is
    // Character_1. girl must be 1 to 3, as it indexes this table.
    const char* files[] = {"Character_2.json", "Character_1.json", "Character_3.json"};
    p.skeletons = {{files[girl - 1], "", 0, 175, 172, 1}};
    return p;
}

// ---- gift box ----------------------------------------------------------------------------------

Preview gift(int box, const SizeOf& size) {
    Preview p;
    p.title = fmt("gift box %d with ribbon, decorations, texture %d", box, box);
    p.root.add(at("Gift_BG.png", 384, 512));
    p.root.add(at("Gift_Panel.png", 384, 95));
    Sprite top = at("Gift_Panel.png", 384, 929);
    // A negative scale turns the panel upside down. Its centre at 929 = 1024 - 95 makes it the
    // mirror image of the bottom panel.
    top.scaleY = -1;
    p.root.add(top);
    p.root.add(at("Gift_Toy.png", 692, 360));
    p.root.add(at("Gift_Flowers.png", 25, 950));
    p.root.add(at("Gift_Flowers.png", 743, 950));
    for (int t = 0; t < 5; ++t) {
        Sprite tool = at(fmt("Gift_Tool_%d.png", t + 1), 125 + 129 * t, 950);
        // Tools up to the current step are fully opaque, later ones dimmed: box 2 shows tools 1
        // and 2 bright and 3 to 5 faint.
        tool.opacity = t <= box - 1 ? 1 : 150 / 255.0;
        p.root.add(tool);
    }
    const int j = box;
    p.root.add(at(fmt("Gift_use_%d_%d.png", 1, box), 384, 370, 0));
    p.root.add(at(fmt("Gift_Box_%d_Use_Texture_%d.png", box, j), 384, 370, 0));
    p.root.add(at(fmt("Gift_Box_%d_Use_Ribbon_%d.png", box, j), 384, 370, 1));
    p.root.add(at(fmt("Gift_Thumb_%d_0_%d.png", 5, j), 422, 422, 1));
    p.root.add(at(fmt("Gift_use_%d_%d.png", 3, j), 374, 430, 2));
    // the strip of one step: previews slid into place, preview 0 at the right end
    const int t = box - 1;
    // jj counts from 0, the file names from 1. The middle number is the box for the second step
    // alone and 0 for the others: box 2 starts with Gift_Thumb_2_2_1.png, box 3 with
    // Gift_Thumb_3_0_1.png.
    auto thumb = [&](int jj) {
        return fmt("Gift_Thumb_%d_%d_%d.png", t + 1, t == 1 ? box : 0, jj + 1);
    };
    const auto [w0, h0] = size(thumb(0));
    (void)h0;
    // The strip is five pitches of 1.2 widths, filled from the right. With previews 100 wide x
    // starts at 600 - 50 = 550 and falls by 120 to 70, so after the shift by 70 they stand at 620,
    // 500, 380, 260 and 140. Half the height as y rests them on the bottom edge.
    double x = static_cast<int>(w0 * 1.2 * 5 - w0 / 2.0);
    for (int jj = 0; jj < 5; ++jj) {
        const auto [w, h] = size(thumb(jj));
        p.root.add(at(thumb(jj), 70 + x, h / 2.0, 5));
        x = static_cast<int>(x - w * 1.2);
    }
    return p;
}

}  // namespace

// The order of the calls is the order of the returned list. size is handed to the scenes that lay
// out lists and is called while they are built; the result does not keep it.
std::vector<Preview> buildPreviews(const SizeOf& size) {
    std::vector<Preview> v;
    v.push_back(title(false));
    v.push_back(title(true));
    v.push_back(frames("Character_2.json", "Full_Happy", 0.3, 0.45, 0.8));
    v.push_back(frames("Character_1.json", "Happy", 0.25, 0.5, 0.75));
    v.push_back(frames("Character_3.json", "Idle", 0.5, 1.0, 1.6));
    v.push_back(hub());
    for (int g = 1; g <= 3; ++g) v.push_back(spa(g));
    // The girls take turns: variants 0 to 4 go to girls 1, 2, 3, 1, 2.
    for (int k = 0; k < 5; ++k) v.push_back(spaMasks(k % 3 + 1, k));
    v.push_back(spaPages(0));
    v.push_back(spaPages(4));
    v.push_back(spaHeld());
    for (int g = 1; g <= 3; ++g) v.push_back(makeup(g, 0, size));
    // Ten items are enough to bring up the five tool pages twice and each of the nine item lists
    // at least once; item 10 shows tool 1's list again.
    for (int i = 1; i <= 10; ++i) v.push_back(makeup((i - 1) % 3 + 1, i, size));
    for (int g = 1; g <= 3; ++g) v.push_back(cast(g));
    for (int g = 1; g <= 3; ++g) v.push_back(dressUp(g, 0, size));
    // The lists cycle through the seven categories, so items 8 to 10 repeat hair, cap and earring
    // with other pictures worn.
    for (int i = 1; i <= 10; ++i) v.push_back(dressUp((i - 1) % 3 + 1, i, size));
    for (int b = 1; b <= 5; ++b) v.push_back(gift(b, size));
    return v;
}

}  // namespace gen
