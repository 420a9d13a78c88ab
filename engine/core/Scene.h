// Scenes and layers: full-window nodes. A scene is the root the director runs; a layer is the
// base of every screen class. Both cover the design area (Director::getWinSize()) and anchor at
// (0,0).
#pragma once

#include "engine/core/Node.h"

namespace eng {

class Scene : public Node {
  public:
    static Scene* create();
    const char* typeName() const override { return "Scene"; }

  protected:
    bool init() override;
};

class Layer : public Node {
  public:
    static Layer* create();
    const char* typeName() const override { return "Layer"; }

  protected:
    // Screen classes override this for their set-up, calling Layer::init() first.
    bool init() override;
};

}  // namespace eng
