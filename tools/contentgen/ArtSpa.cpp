#include "tools/contentgen/Style.h"

namespace gen {

void addSpaPictures(PictureList&) {}

}  // namespace gen
