/*
 * Sizes new scenes and layers to the director's window size in init, before create() hands them
 * out.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace eng {

Scene* Scene::create() { return createWith<Scene>(); }

bool Scene::init() {
    setContentSize(Director::get().getWinSize());
    return true;
}

Layer* Layer::create() { return createWith<Layer>(); }

bool Layer::init() {
    setContentSize(Director::get().getWinSize());
    return true;
}

}  // namespace eng
