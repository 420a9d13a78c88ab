#include "tools/contentgen/Style.h"

namespace gen {

void addDressUpPictures(PictureList&) {}

}  // namespace gen
