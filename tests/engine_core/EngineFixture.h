// A running scene on a fresh director, torn down (and checked for leaks) after each test.
#pragma once

#include "engine/core/Director.h"
#include "engine/core/Node.h"

#include <gtest/gtest.h>

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        lx::Director::get()->reset();
        // The count is taken after the reset and before the scene exists, so the scene itself has
        // to be gone again when TearDown compares.
        liveBefore_ = lx::Ref::liveObjects();
        scene_ = lx::Scene::create();
        lx::Director::get()->runWithScene(scene_);
    }
    void TearDown() override {
        // The reset comes before the comparison because it drops the running scene; otherwise the
        // scene's whole tree would count as leaked.
        lx::Director::get()->reset();
        EXPECT_EQ(lx::Ref::liveObjects(), liveBefore_) << "objects leaked or destroyed twice";
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            lx::Director::get()->tick();
    }
    // Without a parent the new node goes straight under the running scene.
    lx::Node* addNode(lx::Node* parent = nullptr) {
        lx::Node* n = lx::Node::create();
        (parent ? parent : scene_)->addChild(n);
        return n;
    }

    lx::Scene* scene_ = nullptr;
    long liveBefore_ = 0;
};
