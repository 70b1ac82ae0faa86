// The whole game launched once per test program under the null renderer (as the runner's
// --no-render does), with a fresh scene and screen controller for every test, a fixed seed and empty
// progress. Touches go through the engine's dispatcher exactly as the runner injects them.
#pragma once

#include "shell/GameController.h"

#include "engine/core/Types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lx {
class Node;
class Scene;
} // namespace lx

class ScreenTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    static void tick(int ticks = 1);
    static void wait(double seconds);
    // Runs ticks until no finite action runs anywhere (at most 60 s).
    static void settle();
    static void tap(lx::Vec2 p);
    // Down at the first point, moves at most 4 points apart, one tick each, up at the last.
    static void drag(const std::vector<lx::Vec2>& points);

    static bool hasElement(const std::string& name);
    // Centre of a named element; fails the test when absent.
    static lx::Vec2 element(const std::string& name);
    static bool inScene(lx::Node* node);
    // The x of every spell tile among a panel's children, left to right.
    static std::vector<float> tileXs(lx::Node* parent);
    static GameController* controller() { return GameController::get(); }
    static lx::Size visible();

    lx::Scene* scene = nullptr;
};
