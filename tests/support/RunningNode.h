// A fixture with one plain node in a running scene, driven by the director's fixed frames with
// drawing off: for tests of what runs on a node (actions, schedules).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace test {

class RunningNode : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& d = eng::Director::get();
        d.reset();
        d.setRenderEnabled(false);
        scene_ = eng::Scene::create();
        d.runWithScene(scene_);
        d.mainLoop();  // the scene enters at the end of this frame
        base_ = d.getTotalFrames();
        node_ = eng::Node::create();
        scene_->addChild(node_);
    }
    void TearDown() override { eng::Director::get().reset(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::get().mainLoop();
    }
    // Frames run since set-up.
    int frame() const { return static_cast<int>(eng::Director::get().getTotalFrames() - base_); }

    eng::Scene* scene_ = nullptr;
    eng::Node* node_ = nullptr;
    uint64_t base_ = 0;
};

}  // namespace test
