// PLACEHOLDER, to be replaced by the title screen (main_screen.h/.cpp of the screens): only the
// scene factory that start-up calls, implemented for now in app/PlaceholderTitle.cpp. Whoever
// writes the real title screen replaces this header and deletes app/PlaceholderTitle.cpp.
#pragma once

#include "engine/core/Scene.h"

class main_screen : public eng::Layer {
public:
    static eng::Scene* createScene();
};
