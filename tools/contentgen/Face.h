// Face parts drawn from one geometry, so the same feature lands in the same place on the face
// picture and on every overlay of it (spa close-up, makeup girl, dress-up girl). All coordinates
// are in the space of the screen or parent picture that positions the overlays (y up).
#pragma once

#include "tools/contentgen/Draw.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/Girls.h"

namespace gen {

struct FaceGeom {
    double cx;            // face centre line
    double eyeY;          // centre line of the eye openings
    double eyeDx;         // from the centre line to each eye centre
    double eyeRx, eyeRy;  // half size of an eye opening
    double browY;         // middle of the brows
    double lipsY;         // centre of the mouth
    double halfW;         // face half width at the eyes
    double chinY;         // bottom of the chin
    double topY;          // top of the forehead (hairline)
    double line;          // outline width for this size
    double lobeY;         // bottom of the ear lobes (earrings hang from here)

    double eyeX(int side) const { return cx + side * eyeDx; }  // side -1 left, +1 right
    double k() const { return eyeRx / 50.0; }                  // feature scale against the spa face
};

// The spa close-up (screen space), the makeup girl (her picture's space), the dress-up girl.
FaceGeom spaFace();
FaceGeom makeupFace();
FaceGeom dressUpFace();

// Almond eye opening of one eye (a closed sub-path).
void eyeOpeningPath(cairo_t* cr, const FaceGeom& f, int side, double grow = 0);
// Face skin outline.
void faceOutlinePath(cairo_t* cr, const FaceGeom& f);

// Skin with the eye openings cut out, ears, nose and a soft cheek glow (no brows or lips).
void drawFaceSkin(cairo_t* cr, const FaceGeom& f, const GirlLook& g);
void drawEyeWhites(cairo_t* cr, const FaceGeom& f);
void drawIrises(cairo_t* cr, const FaceGeom& f, Rgb iris, int style = 0);
// style 0: the plain default line; 1..10: the makeup lash styles.
void drawLashes(cairo_t* cr, const FaceGeom& f, int style);
void drawBrows(cairo_t* cr, const FaceGeom& f, Rgb colour, int style);
void drawLips(cairo_t* cr, const FaceGeom& f, Rgb colour, int style);
void drawBlush(cairo_t* cr, const FaceGeom& f, Rgb colour, int style);
void drawEyeShadow(cairo_t* cr, const FaceGeom& f, Rgb colour, int style);
// Shut eyelids in skin colour over both openings, with the closed lash line.
void drawClosedLids(cairo_t* cr, const FaceGeom& f, const GirlLook& g);

// The ten colours / looks of each makeup tool, item 1..10.
Rgb blushColour(int item);
Rgb shadowColour(int item);
Rgb browColour(int item);
Rgb irisColour(int item);
Rgb lipColour(int item);

}  // namespace gen
