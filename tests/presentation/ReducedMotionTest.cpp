/*
 * Checks that, with reduced motion on, FlashAllowed grants one node at most three flashes in a
 * second of ticks, counted separately for each node.
 */
#include "SpellAnimFixture.h"

#include "data/PlayerOptions.h"
#include "presentation/ReducedMotion.h"

#include "engine/core/Node.h"

namespace {

class ReducedMotionTest : public SpellAnimFixture {
  protected:
    void TearDown() override {
        // The option is static and would otherwise carry over into later tests.
        PlayerOptions::setReducedMotion(false);
        SpellAnimFixture::TearDown();
    }
    // Asks for a flash on `node` every `every` ticks for one second; how many were allowed.
    int flashesInOneSecond(lx::Node* node, int every) {
        int allowed = 0;
        for (int tick = 0; tick < 60; ++tick) {
            if (tick % every == 0) allowed += FlashAllowed(node);
            lx::Director::get()->tick();
        }
        return allowed;
    }
};

TEST_F(ReducedMotionTest, FlashesOnOneThingAreKeptToThreeASecondWhateverTheSpeed) {
    lx::Node* a = lx::Node::create();
    lx::Node* b = lx::Node::create();
    scene->addChild(a);
    scene->addChild(b);
    // Asking at ticks 0, 5, ... 55 makes 12 requests.
    EXPECT_EQ(flashesInOneSecond(a, 5), 12) << "without the option every flash plays";
    PlayerOptions::setReducedMotion(true);
    lx::Director::get()->setDisplaySpeed(4);
    EXPECT_EQ(flashesInOneSecond(a, 5), 3);
    EXPECT_TRUE(FlashAllowed(b)) << "another thing may flash at the same moment";
    // A fresh node, because `a` and `b` have flashes counted already; its requests fall on ticks 0
    // and 30.
    lx::Node* c = lx::Node::create();
    scene->addChild(c);
    EXPECT_EQ(flashesInOneSecond(c, 30), 2) << "flashes half a second apart all play";
}

} // namespace
