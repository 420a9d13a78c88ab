// PLACEHOLDER title scene, until the real title screen exists: delete this file when
// screens/main_screen.cpp defines main_screen::createScene(). It shows the title background so
// that start-up, the loop and screenshots can be exercised.
#include "engine/core/Sprite.h"
#include "screens/ScreenFrame.h"
#include "screens/main_screen.h"

eng::Scene* main_screen::createScene() {
    eng::Scene* scene = frame::createScene<main_screen>();
    if (scene && !scene->getChildren().empty()) {
        auto* bg = eng::Sprite::create("main_screen_bg.png");
        bg->setPosition(384, 512);
        scene->getChildren().front()->addChild(bg, 1);
    }
    return scene;
}
