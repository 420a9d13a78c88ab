#include "tools/contentgen/Style.h"

namespace gen {

void addGiftPictures(PictureList&) {}

}  // namespace gen
