// The three girls, by girl number (which_character): skin, hair and outfit. The title screen
// shows girl 1 from "Character_2.*", girl 2 from "Character_1.*" and girl 3 from "Character_3.*",
// so each skeleton file is drawn with the look of the girl that stands in its place.
#pragma once

#include "tools/contentgen/Draw.h"

namespace gen {

enum class HairStyle { LongWaves, Bun, Puffs };

struct GirlLook {
    Rgb skin, skinShade, hair, hairShade, outfit, outfitAccent, lips, brow;
    HairStyle style;
};

inline const GirlLook& girlLook(int girl) {
    static const GirlLook looks[3] = {
        {hex(0xffe2d0), hex(0xf1b9a0), hex(0xf6c95c), hex(0xc58f2c), hex(0x72c2f0), hex(0xffffff),
         hex(0xf07a93), hex(0xa86f3a), HairStyle::LongWaves},
        {hex(0xf3c49c), hex(0xd99a72), hex(0x51301f), hex(0x2f1a10), hex(0xe8476a), hex(0xffffff),
         hex(0xd9506d), hex(0x3e2316), HairStyle::Bun},
        {hex(0x9d6542), hex(0x7a4a2e), hex(0x2a1a14), hex(0x140b08), hex(0x9b6ddb), hex(0xffffff),
         hex(0xb8485e), hex(0x24150f), HairStyle::Puffs},
    };
    return looks[(girl >= 1 && girl <= 3) ? girl - 1 : 0];
}

// Default eye colour (the makeup activity's common eyeball picture is the same for every girl).
constexpr Rgb kIris = hex(0x7a4b2a);

}  // namespace gen
