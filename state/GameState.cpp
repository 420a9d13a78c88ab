#include "state/GameState.h"

int which_character = 1;
int whichCurrenLevel = 1;
int music = 1;
int how_open = 1;

std::unordered_map<std::string, app::Value> setItemValues;

int hair_cnt = 0;
int dress_cnt = 0;
int sox_cnt = 0;
int cap_cnt = 0;
int skaf_cnt = 0;
int necklash_cnt = 0;
int earing_cnt = 0;
int eyebrow_cnt = 0;
int eyeball_cnt = 0;
int eyelash_cnt = 0;
int lips_cnt = 0;
int sunglass_cnt = 0;

float heightY = 0;
bool isIphon4 = false;
bool isIphon5 = false;
float ScaleXY = 1.0f;
int Iphon_POS = 0;
int viewScaleDiff = 0;
bool isAdShowing = true;
const char* AppActivityClassName = app::kAppActivityClass;

setting_panel* spa_setting = nullptr;
setting_panel* Makeup_setting = nullptr;
setting_panel* dressup_setting = nullptr;
setting_panel* setting_gift = nullptr;

int totalCoins = 0;

namespace app {

void resetMakeover() {
    for (const char* key : kMakeupKeys) setItemValues[key] = 0;
    hair_cnt = 0;
    cap_cnt = 0;
    earing_cnt = 0;
    necklash_cnt = 0;
    sox_cnt = 0;
    dress_cnt = 0;
    skaf_cnt = 0;
}

void resetSharedState() {
    which_character = 1;
    whichCurrenLevel = 1;
    music = 1;
    how_open = 1;
    setItemValues.clear();
    hair_cnt = dress_cnt = sox_cnt = cap_cnt = skaf_cnt = necklash_cnt = earing_cnt = 0;
    eyebrow_cnt = eyeball_cnt = eyelash_cnt = lips_cnt = sunglass_cnt = 0;
    heightY = 0;
    isIphon4 = false;
    isIphon5 = false;
    ScaleXY = 1.0f;
    Iphon_POS = 0;
    viewScaleDiff = 0;
    isAdShowing = true;
    AppActivityClassName = kAppActivityClass;
    spa_setting = Makeup_setting = dressup_setting = setting_gift = nullptr;
    totalCoins = 0;
}

}  // namespace app
