// The display clock: nodes marked to follow the display speed step several ticks' worth per tick,
// exactly as they would at x1, while every other node keeps the plain clock.
#include "EngineFixture.h"

#include "engine/actions/Action.h"
#include "engine/core/Scheduler.h"

#include <string>
#include <vector>

namespace {

// Sums the dt it is handed, so a test can read how much time the node's clock has given it.
class Counter : public lx::Node {
  public:
    static Counter* create() { return lx::createObject<Counter>(); }
    bool init() override {
        scheduleUpdate();
        return true;
    }
    void update(float dt) override { seconds += dt; }
    double seconds = 0;
};

class DisplaySpeedTest : public EngineTest {
  protected:
    // A chain of callbacks on two nodes whose due times interleave, the record of their order and the
    // tick each ran in.
    void startInterleavedChains(lx::Node* a, lx::Node* b) {
        // Starts a delay of d seconds on n, followed by a callback that records its name and the
        // current tick. The callback takes the name by copy because it runs long after this call
        // has returned.
        auto step = [this](lx::Node* n, std::string name, double d) {
            n->runAction(lx::act::sequence({lx::act::delay(d), lx::act::call([this, name] {
                                                order.push_back(name);
                                                at.push_back(lx::Director::get()->getTickCount());
                                            })}));
        };
        step(a, "a1", 0.05);
        step(b, "b1", 0.0334);
        step(a, "a2", 0.1);
        step(b, "b2", 0.0667);
        // This callback starts another chain while actions are being stepped, so b3's 0.03 s
        // counts from the moment b-nested runs. It holds its own copy of step, since the local is
        // gone by then. It records a name but no tick, so `order` ends with six entries and `at`
        // with five.
        b->runAction(lx::act::sequence({lx::act::delay(0.02), lx::act::call([this, b, step] {
                                            order.push_back("b-nested");
                                            step(b, "b3", 0.03);
                                        })}));
    }
    std::vector<std::string> order;
    std::vector<uint64_t> at;
};

TEST_F(DisplaySpeedTest, AtX4TheDisplayClockSeesTheSameEventsInTheSameOrderInAQuarterOfTheTicks) {
    std::vector<std::string> orders[2];
    uint64_t lastTick[2] = {};
    // The same chains run once at x1 and once at x4, each time on new nodes under a new root, so
    // the two recorded orders can be compared directly.
    for (int run = 0; run < 2; ++run) {
        lx::Director::get()->setDisplaySpeed(run == 0 ? 1 : 4);
        lx::Node* battle = addNode();
        battle->setFollowsDisplaySpeed(true);
        lx::Node* a = addNode(battle);
        // b sits one level deeper than a, so the order has to hold across different depths of the
        // marked subtree.
        lx::Node* b = addNode(addNode(battle));
        order.clear();
        at.clear();
        uint64_t start = lx::Director::get()->getTickCount();
        startInterleavedChains(a, b);
        ticks(12);
        orders[run] = order;
        // The last entry in `at` belongs to a2, the chain with the longest delay, and is counted
        // from the tick number before the run.
        lastTick[run] = at.back() - start;
        battle->removeFromParent();
    }
    EXPECT_EQ(orders[1], orders[0]);
    EXPECT_EQ(orders[0].size(), 6u);
    // At x4 the six steps a2 needs fit into two ticks, so its offset is 1 and 1 * 4 = 4 stays
    // within 5 + 3. The 3 allows for the steps of a tick that share one tick number.
    EXPECT_LE(lastTick[1] * 4, lastTick[0] + 3);
    EXPECT_EQ(lastTick[0], 5u) << "a2, due after 0.1 s, runs in the sixth tick";
}

TEST_F(DisplaySpeedTest, OnlyMarkedSubtreesSpeedUpAndPausedOnesStandStill) {
    lx::Director* director = lx::Director::get();
    lx::Node* battle = addNode();
    battle->setFollowsDisplaySpeed(true);
    Counter* fast = Counter::create();
    battle->addChild(fast);
    Counter* plain = Counter::create();
    scene_->addChild(plain);
    lx::Node* mover = addNode(battle);
    mover->runAction(lx::act::moveBy(1.0, lx::Vec2(60, 0)));

    director->setDisplaySpeed(2);
    // Fifteen ticks are 0.25 s on the plain clock and 0.5 s at x2, which takes the 60-point move
    // of one second to 30.
    ticks(15);
    EXPECT_NEAR(fast->seconds, 0.5, 1e-4);
    EXPECT_NEAR(plain->seconds, 0.25, 1e-4);
    EXPECT_FLOAT_EQ(mover->getPositionX(), 30);

    // Pauses are counted. Ten ticks pass under two pauses and ten more under the one left after
    // the first resume; the marked nodes gain nothing, while the plain counter gains 20 / 60 s.
    director->pauseDisplays();
    director->pauseDisplays();
    ticks(10);
    director->resumeDisplays();
    ticks(10);
    EXPECT_FLOAT_EQ(mover->getPositionX(), 30) << "two pauses need two resumes";
    EXPECT_NEAR(fast->seconds, 0.5, 1e-4);
    EXPECT_NEAR(plain->seconds, 0.25 + 20 / 60.0, 1e-4);
    director->resumeDisplays();
    // With the last pause lifted, another 15 ticks at x2 supply the missing half second and the
    // move ends at 60.
    ticks(15);
    EXPECT_FLOAT_EQ(mover->getPositionX(), 60);
}

TEST_F(DisplaySpeedTest, InstantRunsTheDisplaysToTheirEndButStopsForEachResultToBeSeen) {
    lx::Director* director = lx::Director::get();
    director->setDisplaySpeed(lx::Director::kSpeedInstant);
    lx::Node* battle = addNode();
    battle->setFollowsDisplaySpeed(true);
    lx::Node* n = addNode(battle);
    std::vector<uint64_t> shown;
    // Notes the tick in which the result came up, then calls showResult, which keeps the instant
    // clock from running past it in the same tick.
    auto result = [&shown, director] {
        shown.push_back(director->getTickCount());
        director->showResult();
    };
    // The sequence lasts 2 + 3 + 1 = 6 seconds and holds two results, so it takes three ticks: one
    // up to each result and one for the final move.
    n->runAction(lx::act::sequence({lx::act::delay(2), lx::act::call(result), lx::act::delay(3),
                                    lx::act::call(result), lx::act::moveBy(1, lx::Vec2(10, 0))}));
    uint64_t start = director->getTickCount();
    ticks(1);
    ASSERT_EQ(shown.size(), 1u) << "six seconds of display pass in one tick up to the first result";
    // The tick count still has its starting value while the first tick runs its actions, so the
    // callback records `start` itself.
    EXPECT_EQ(shown[0], start);
    ticks(1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(n->getPositionX(), 0) << "the result's frame is drawn before anything moves on";
    ticks(1);
    EXPECT_EQ(n->getPositionX(), 10);
    // The position alone would not show that the sequence is over; this checks that no finite
    // action is left on the node.
    EXPECT_FALSE(director->getActionManager()->hasFiniteActions(n));
}

} // namespace
