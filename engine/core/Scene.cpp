#include "engine/core/Scene.h"

namespace eng {

Scene* Scene::create() { return createWith<Scene>(); }

bool Scene::init() {
    setContentSize({kDesignWidth, kDesignHeight});
    return true;
}

Layer* Layer::create() { return createWith<Layer>(); }

bool Layer::init() {
    setContentSize({kDesignWidth, kDesignHeight});
    return true;
}

}  // namespace eng
