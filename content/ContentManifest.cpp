/*
 * Builds the fixed lists of content file names by kind: pictures, particles, skeletons and sounds,
 * with all() joining them. Numbered names are made from patterns and the counts below, the rest
 * are written out. Each kind's list is a function-local static, built on its first call and then
 * returned by reference, so callers may ask in whatever order they like; all() makes a new vector
 * every time. Nothing here looks at the disk, so a name in a list does not show that its file
 * exists.
 */
#include "content/ContentManifest.h"

#include <set>

#include "content/ContentName.h"

namespace content {

namespace {

// Counts for the pictures, the atlas pages and the skeletons alike: a fourth girl would add 14
// names, among them Girl_4_Spa_char.png, Character_4.png and Character_4.json.
constexpr int kGirls = 3;         // which_character 1..3
constexpr int kMakeupTools = 9;   // makeup tool numbers 1..9
// Also the length of the carried-over makeup in addDressUp(): an eleventh item would add 18 names
// in addMakeup() and 6 there.
constexpr int kMakeupItems = 10;  // items 1..10 per makeup tool
constexpr int kWardrobeItems = 10;
// One bound for tools, items and boxes; should one of them come to differ, it needs its own
// constant, or the loops in addGift() would list names for the wrong range.
constexpr int kGiftSteps = 5;  // gift tools 1..5, items 1..5, boxes 1..5

void addTitleHubAndOverlay(std::vector<std::string>& v) {
    for (const char* n : {"main_screen_bg.png", "main_screen_title.png", "main_screen_light.png",
                          "Moon.png", "deer-shadow.png", "Rope.png", "Star.png", "Speaker-On.png",
                          "Speaker-Off.png", "LC_Home.png", "setting.png", "menu.png", "share.png"})
        v.push_back(n);
    for (int i = 1; i <= 4; ++i) v.push_back(fmt("Level_%d.png", i));
}

// Names are passed on letter for letter, odd spellings included; respelling one here lists a
// different file and renames nothing.
void addSpa(std::vector<std::string>& v) {
    for (const char* n :
         {"Spa_BG.png",           "Spa_Char_EyeWhite.png",    "Spa_Char_Ball.png",
          "Spa_Char_Brow.png",    "Spa_Char_Lash.png",        "Spa_Char_Lips.png",
          "Char_Mask_Durt.png",   "Char_DirtL.png",           "Char_DirtR.png",
          "Char_DirtNose.png",    "Char_Black_CircleL.png",   "Char_Black_CircleR.png",
          "Character_pimpal.png", "Char_Mask_Sop.png",        "Char_Mask_Pink.png",
          "Char_Mask_Blue.png",   "Makeup_tool_panel.png",    "Makeup_next.png",
          "Panal_Soap_Fill.png",  "Panal_Soap_Empty.png",     "Panal_Soap.png",
          "Panal_towel.png",      "Panal_shower.png",         "Panal_Pink_Cream.png",
          "Panal_Pink_Stick.png", "Panal_Blue_Cream.png",     "Panal_Blue_Stick.png",
          "Panal_plate.png",      "Panal_EyeMask_L.png",      "Panal_PimpleRemover.png",
          "Panal_steamer.png",    "Panal_Eyebro_Cliper1.png", "Panal_BlackCircle_Remover.png",
          "Panal_Powder.png",     "Panal_Powder_Spunch.png",  "Panal_Kukamber_L.png",
          "Panal_Kukamber_R.png", "Water_Drop.png",           "CloseNormal.png",
          "dummy_dot.png",        "Use_shower.png",           "Use_towel.png",
          "Char_Use_MaskL.png",   "Use_Pimple_Remover.png",   "Use_steamer.png",
          "Use_EyeClipper_1.png", "Use_EyeClipper_2.png",     "Use_EyeLighter_tool.png",
          "HInt_arrow.png"})
        v.push_back(n);
    for (int i = 1; i <= 6; ++i) {
        v.push_back(fmt("EyeBro_Cut_L%d.png", i));
        v.push_back(fmt("EyeBro_Cut_R%d.png", i));
    }
    for (int g = 1; g <= kGirls; ++g) {
        v.push_back(fmt("Girl_%d_Spa_char.png", g));
        v.push_back(fmt("Character_%d_EyeBlink.png", g));
    }
}

void addMakeup(std::vector<std::string>& v) {
    for (const char* n :
         {"Makeup_bg.png", "Makeup_item_panel.png", "Girl_1_Makeup_eye_white.png",
          "Girl_1_Makeup_eye_ball.png", "Makeup_tool_1_1.png", "Makeup_tool_2_1.png"})
        v.push_back(n);
    for (int g = 1; g <= kGirls; ++g) {
        v.push_back(fmt("Girl_%d_Makeup_char.png", g));
        v.push_back(fmt("Girl_%d_Makeup_eye_brow.png", g));
        v.push_back(fmt("Girl_%d_Makeup_hair.png", g));
        v.push_back(fmt("Girl_%d_Makeup_lips.png", g));
    }
    // Each tool adds its own picture and two per item, 21 names, so the nine tools add 189: tool 2
    // with item 3 gives Makeup_item_2_3.png and Makeup_use_item_2_3.png.
    for (int t = 1; t <= kMakeupTools; ++t) {
        v.push_back(fmt("Makeup_tool_%d.png", t));
        for (int i = 1; i <= kMakeupItems; ++i) {
            v.push_back(fmt("Makeup_item_%d_%d.png", t, i));
            v.push_back(fmt("Makeup_use_item_%d_%d.png", t, i));
        }
    }
}

void addDressUp(std::vector<std::string>& v) {
    for (const char* n :
         {"dressup-bg.png", "dressup_char_1_eyewhite.png", "character_default_dress.png"})
        v.push_back(n);
    for (int g = 1; g <= kGirls; ++g) {
        v.push_back(fmt("dressup_body_char_%d.png", g));
        v.push_back(fmt("dressup_char_%d_eyeball.png", g));
        v.push_back(fmt("dressup_char_%d_eyebrow.png", g));
        v.push_back(fmt("dressup_char_%d_hair.png", g));
        v.push_back(fmt("dressup_char_%d_lips.png", g));
    }
    for (int c = 1; c <= 7; ++c) v.push_back(fmt("panel_image_%d.png", c));
    // Makeup carried over from the makeup activity, numbered like its items.
    for (const char* p :
         {"dressup_blush_use_%d.png", "dressup_eyeshadow_use_%d.png", "dressup_eyelash_use_%d.png",
          "dressup_eyebrow_use_%d.png", "dressup_eyeball_use_%d.png", "dressup_lips_use_%d.png"})
        for (int n = 1; n <= kMakeupItems; ++n) v.push_back(fmt(p, n));
    // Only the number goes through fmt(); the category is joined on before it. Seven categories of
    // ten items with two pictures each make 140 names, such as dressup_thumb_cap_4.png and
    // dressup_use_cap_4.png.
    for (const char* cat : {"hair", "cap", "earring", "necklash", "shoes", "dress", "skaf"}) {
        for (int n = 1; n <= kWardrobeItems; ++n) {
            v.push_back("dressup_thumb_" + std::string(cat) + fmt("_%d.png", n));
            v.push_back("dressup_use_" + std::string(cat) + fmt("_%d.png", n));
        }
    }
}

void addGift(std::vector<std::string>& v) {
    for (const char* n : {"Gift_BG.png", "Gift_Toy.png", "Gift_Panel.png", "Gift_Flowers.png"})
        v.push_back(n);
    for (int t = 1; t <= kGiftSteps; ++t) v.push_back(fmt("Gift_Tool_%d.png", t));
    // j is the item. The middle number of a thumb is 0 except for tool 2, where it is the box:
    // item 3 on box 2 gives Gift_Thumb_2_2_3.png. Each item adds 21 names, 105 for the five.
    for (int j = 1; j <= kGiftSteps; ++j) {
        v.push_back(fmt("Gift_Thumb_%d_%d_%d.png", 1, 0, j));
        for (int box = 1; box <= kGiftSteps; ++box)  // ribbon previews match the chosen box
            v.push_back(fmt("Gift_Thumb_%d_%d_%d.png", 2, box, j));
        v.push_back(fmt("Gift_Thumb_%d_%d_%d.png", 3, 0, j));
        v.push_back(fmt("Gift_Thumb_%d_%d_%d.png", 4, 0, j));
        v.push_back(fmt("Gift_Thumb_%d_%d_%d.png", 5, 0, j));
        v.push_back(fmt("Gift_use_%d_%d.png", 1, j));
        v.push_back(fmt("Gift_use_%d_%d.png", 3, j));
        // The box comes first and the item last, so box 2 with item 3 is
        // Gift_Box_2_Use_Ribbon_3.png; every box is paired with every item, 25 pairs of two names.
        for (int box = 1; box <= kGiftSteps; ++box) {
            v.push_back(fmt("Gift_Box_%d_Use_Ribbon_%d.png", box, j));
            v.push_back(fmt("Gift_Box_%d_Use_Texture_%d.png", box, j));
        }
    }
}

}  // namespace

const std::vector<std::string>& particleTextures() {
    static const std::vector<std::string> v = {"Particle_Sparkle.png", "Particle_Star.png",
                                               "Particle_Drop.png", "Particle_Soft.png"};
    return v;
}

const std::vector<std::string>& atlasPages() {
    static const std::vector<std::string> v = [] {
        std::vector<std::string> r;
        for (int i = 1; i <= kGirls; ++i) r.push_back(fmt("Character_%d.png", i));
        return r;
    }();
    return v;
}

const std::vector<std::string>& pictures() {
    static const std::vector<std::string> v = [] {
        std::vector<std::string> r;
        addTitleHubAndOverlay(r);
        addSpa(r);
        addMakeup(r);
        addDressUp(r);
        addGift(r);
        // Both iterators must come from the same vector; they do because atlasPages() returns a
        // reference to its one static list, which a return by value would break.
        r.insert(r.end(), atlasPages().begin(), atlasPages().end());
        r.insert(r.end(), particleTextures().begin(), particleTextures().end());
        return r;
    }();
    return v;
}

const std::vector<std::string>& particles() {
    static const std::vector<std::string> v = {
        "star.plist",       "MV_ToolCompleteParticle.plist", "Shower_Particle.plist",
        "New_pimple.plist", "steamParticle.plist",           "Z_doorGlow.plist"};
    return v;
}

const std::vector<std::string>& skeletons() {
    static const std::vector<std::string> v = [] {
        std::vector<std::string> r;
        // Girl 2 gives Character_2.json and Character_2.atlas; the page of the same name,
        // Character_2.png, is in atlasPages() and so in pictures().
        for (int i = 1; i <= kGirls; ++i) {
            r.push_back(fmt("Character_%d.json", i));
            r.push_back(fmt("Character_%d.atlas", i));
        }
        return r;
    }();
    return v;
}

const std::vector<std::string>& sounds() {
    static const std::vector<std::string> v = {
        // music and title voice
        "Backround_snowquill.mp3", "frostella.mp3",
        // buttons and rewards
        "tap button.mp3", "otherbutton.mp3", "tool_particle.mp3",
        // spa tools
        "Cream_mask.mp3", "Shower.mp3", "towel RUB.mp3", "steam machine.mp3", "pimple remove.mp3",
        "eyebrow hair pick.mp3", "Cucumber put.mp3", "EyeDarkCercleRmv.mp3",
        // praise clips 1..7
        "perfect.mp3", "Vary_Good.mp3", "Well_Done.mp3", "amzing.mp3", "Excellent.mp3",
        "GOOD_JOB.mp3", "owsome.mp3"};
    return v;
}

std::vector<std::string> all() {
    std::vector<std::string> r;
    std::set<std::string> seen;
    // insert() reports whether the name is new, so a repeated name keeps only its first place and
    // the order stays pictures, particles, skeletons, sounds. The set serves for the test alone,
    // as its own order is alphabetical.
    for (const auto* list : {&pictures(), &particles(), &skeletons(), &sounds()})
        for (const auto& n : *list)
            if (seen.insert(n).second) r.push_back(n);
    return r;
}

}  // namespace content
