#include "app/GameApplication.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/View.h"

GameApplication::GameApplication() = default;
GameApplication::~GameApplication() = default;

void GameApplication::initGLContextAttrs() { eng::View::setContextAttributes({8, 8, 8, 8, 24, 8}); }

bool GameApplication::applicationDidFinishLaunching() {
    auto& director = eng::Director::get();
    if (!director.getView()) director.setView(eng::View::create("Frostella"));
    director.getView()->setDesignResolutionSize(768, 1024, eng::ResolutionPolicy::ExactFit);
    director.setAnimationInterval(1.0 / 60);
    // Until the title screen exists: a placeholder scene that proves the loop.
    auto* scene = eng::Scene::create();
    auto* layer = eng::Layer::create();
    scene->addChild(layer);
    auto* bg = eng::Sprite::create("main_screen_bg.png");
    bg->setPosition(384, 512);
    layer->addChild(bg, 1);
    director.runWithScene(scene);
    return true;
}

void GameApplication::applicationDidEnterBackground() { eng::Director::get().stopAnimation(); }
void GameApplication::applicationWillEnterForeground() { eng::Director::get().startAnimation(); }
