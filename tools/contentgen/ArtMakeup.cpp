#include "tools/contentgen/Style.h"

namespace gen {

void addMakeupPictures(PictureList&) {}

}  // namespace gen
