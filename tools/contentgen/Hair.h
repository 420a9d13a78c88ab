// Hair styles, earrings and necklaces, drawn around a face geometry so that the makeup girl and
// the dress-up girl wear the same item the same way (only smaller).
#pragma once

#include "tools/contentgen/Face.h"

namespace gen {

enum class HairCut {
    Waves,
    Straight,
    Bob,
    Ponytail,
    Twintails,
    Puffs,
    Crown,
    SideBraid,
    Pixie,
    Bangs,
    Bun
};

struct HairLook {
    HairCut cut;
    Rgb colour;
};

// The girl's own hair, and hair items 1..10 (makeup tool 7 and the dress-up hair category).
HairLook defaultHair(int girl);
HairLook hairItem(int item);

void drawHair(cairo_t* cr, const FaceGeom& f, const HairLook& h);
// Earrings 1..10, hanging from both lobes.
// size: scale against the makeup girl (0: from the face width).
void drawEarrings(cairo_t* cr, const FaceGeom& f, int style, double size = 0);

// Where a necklace lies: the ends of the chain at the sides of the neck, its lowest point.
struct NeckGeom {
    double cx, endY, lowY, halfW, k;  // k: size against the makeup girl
};
NeckGeom makeupNeck();
NeckGeom dressUpNeck();
void drawNecklace(cairo_t* cr, const NeckGeom& n, int style);

// A small gem: faceted disc with a shine.
void gem(cairo_t* cr, double x, double y, double r, Rgb c, double line);

}  // namespace gen
