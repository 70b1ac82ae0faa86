/*
 * Checks on which tick actions step, finish and call back, and how they compose, stop and follow
 * their node in and out of the scene. Time is counted in ticks of 1/60 s that the tests advance
 * themselves through the fixture, so results do not depend on the speed of the machine. Most
 * durations are whole numbers of ticks: 0.1 s is 6 and 0.2 s is 12. Nodes made with addNode() sit
 * in scene_, and their actions run in the action manager of the Director.
 */
#include "EngineFixture.h"

#include "engine/actions/Action.h"

#include <string>
#include <vector>

using namespace lx;

using ActionTiming = EngineTest;

TEST_F(ActionTiming, MoveDelayCallLandOnTheirTicks) {
    Node* n = addNode();
    int calledAt = -1;
    int tick = 0;
    n->runAction(
        act::sequence({act::moveTo(0.2, {100, 50}), act::delay(0.1), act::call([&] { calledAt = tick; })}));
    // The loops use the outer tick, which the callback captured by reference, so it records the
    // tick being run. This loop leaves the variable at 12, matching the single tick that follows.
    for (tick = 1; tick <= 11; ++tick)
        ticks(1);
    EXPECT_LT(n->getPositionX(), 100) << "a 0.2 s move must not end before its 12th tick";
    EXPECT_GT(n->getPositionX(), 0);
    ticks(1); // tick 12
    EXPECT_EQ(n->getPosition(), Vec2(100, 50)) << "exact end value on tick 12";
    for (tick = 13; tick <= 18; ++tick)
        ticks(1);
    EXPECT_EQ(calledAt, 18) << "call after 0.2 + 0.1 s runs on tick 18";
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, HalfwayValuesAreLinearInTicks) {
    Node* n = addNode();
    n->setOpacity(0);
    n->runAction(act::moveBy(0.5, {30, -60}));
    n->runAction(act::fadeTo(0.5, 200));
    // Half of the 30 ticks: x is 30 / 2, y is -60 / 2 and the opacity 200 / 2.
    ticks(15);
    EXPECT_FLOAT_EQ(n->getPositionX(), 15);
    EXPECT_FLOAT_EQ(n->getPositionY(), -30);
    EXPECT_EQ(n->getOpacity(), 100);
    ticks(15);
    EXPECT_EQ(n->getPosition(), Vec2(30, -60));
    EXPECT_EQ(n->getOpacity(), 200);
}

TEST_F(ActionTiming, FirstStepIsOnTheTickAfterTheStart) {
    Node* n = addNode();
    Node* other = addNode();
    // Started from inside a tick: the new move must wait for the next tick.
    n->runAction(act::sequence({act::delay(1.0 / 60), act::call([&] {
                                    other->runAction(act::moveTo(1, {60, 0}));
                                })}));
    // The one-tick delay ends here, and its callback starts the other node's move in the middle of
    // the tick. On the next tick that move takes its first step, 60 / 60 = 1.
    ticks(1);
    EXPECT_EQ(other->getPositionX(), 0) << "an action started during a tick does not step in that tick";
    ticks(1);
    EXPECT_FLOAT_EQ(other->getPositionX(), 1);
}

TEST_F(ActionTiming, EasedFadeFollowsItsCurveAndEndsExactly) {
    struct Case {
        const char* name;
        Action* (*make)(Action*, float);
        // With rate 2, easeIn squares the time, 0.5 * 0.5 = 0.25, and easeOut takes its root,
        // 0.7071. easeInOut joins two halves that meet at 0.5.
        double expectAtHalf; // opacity fraction after half the time, rate 2
    };
    const Case cases[] = {
        {"easeIn", act::easeIn, 0.25},
        {"easeOut", act::easeOut, 0.70710678},
        {"easeInOut", act::easeInOut, 0.5},
    };
    for (const Case& c : cases) {
        Node* n = addNode();
        n->setOpacity(0);
        n->runAction(c.make(act::fadeTo(0.4, 200), 2.0f));
        ticks(12);
        // The margin of 1 covers opacity in whole steps, as 200 * 0.7071 is 141.42.
        EXPECT_NEAR(n->getOpacity(), 200 * c.expectAtHalf, 1.0) << c.name;
        // Brings the count to 23, one tick short of the 24 that 0.4 s takes.
        ticks(11);
        EXPECT_LT(n->getOpacity(), 200) << c.name << " ended early";
        ticks(1);
        EXPECT_EQ(n->getOpacity(), 200) << c.name << " must end exactly on tick 24";
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(ActionTiming, RepeatForeverRestartsWithoutDriftAndNeverCountsAsFinite) {
    Node* n = addNode();
    int rounds = 0;
    n->runAction(act::repeatForever(act::sequence({act::moveBy(0.1, {1, 0}), act::call([&] { ++rounds; })})));
    // An endless action must not count as finite, or code waiting for running actions to finish
    // would never go on.
    EXPECT_FALSE(n->hasFiniteActions());
    EXPECT_FALSE(Director::get()->getActionManager()->anyFiniteRunning());
    // 600 ticks are 10 s, or 100 rounds of 0.1 s. Each round moves by 1 from where the last one
    // ended, so time lost at a restart would show in both the count and the position.
    ticks(600);
    EXPECT_EQ(rounds, 100);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTiming, RepeatCountsAndMidTickHandOver) {
    Node* n = addNode();
    std::vector<int> at;
    int tick = 0;
    // 0.025 s rounds end between ticks; each round's leftover time goes on to the next.
    n->runAction(act::repeat(act::sequence({act::delay(0.025), act::call([&] { at.push_back(tick); })}), 4));
    for (tick = 1; tick <= 10; ++tick)
        ticks(1);
    // The rounds end after 1.5, 3, 4.5 and 6 ticks and are noticed on ticks 2, 3, 5 and 6.
    // Dropping the leftover half ticks would give 2, 4, 6 and 8.
    EXPECT_EQ(at, (std::vector<int>{2, 3, 5, 6}));
}

TEST_F(ActionTiming, StopByTagStopsOnlyThatAction) {
    Node* n = addNode();
    Action* a = act::moveTo(1, {60, 0});
    a->setTag(7);
    n->runAction(a);
    n->runAction(act::fadeOut(1));
    EXPECT_EQ(n->getActionByTag(7), a);
    ticks(30);
    n->stopActionByTag(7);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
    ticks(30);
    // Half of the 60 ticks had run when it was stopped, and the 30 ticks since then added nothing.
    EXPECT_FLOAT_EQ(n->getPositionX(), 30) << "the stopped move stays where it was";
    EXPECT_EQ(n->getOpacity(), 0) << "the other action ran on";
}

TEST_F(ActionTiming, TwoSequencesFinishingInOneTickCallBackInStartOrder) {
    Node* a = addNode();
    Node* b = addNode();
    std::vector<std::string> order;
    // b's sequence starts first although it sits on the later node.
    b->runAction(
        act::sequence({act::delay(0.1), act::moveBy(0.1, {5, 0}), act::call([&] { order.push_back("b"); })}));
    a->runAction(act::sequence({act::fadeOut(0.2), act::call([&] { order.push_back("a"); })}));
    // Both sequences last 0.2 s, one of them split into two parts of 0.1 s, so nothing may be
    // called before tick 12 and both callbacks fall on it.
    ticks(11);
    EXPECT_TRUE(order.empty());
    ticks(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
}

TEST_F(ActionTiming, SpawnLastsAsLongAsItsLongestChild) {
    Node* n = addNode();
    bool done = false;
    n->runAction(act::sequence({act::spawn({act::scaleTo(0.1, 2.0f), act::tintTo(0.3, Color3B(10, 20, 30))}),
                                act::call([&] { done = true; })}));
    // The scaling is done after 6 ticks, but the sequence may go on only after the tint's 18,
    // which the next 12 complete.
    ticks(6);
    EXPECT_EQ(n->getScale(), 2.0f);
    EXPECT_FALSE(done);
    ticks(12);
    EXPECT_TRUE(done);
    EXPECT_EQ(n->getColor(), Color3B(10, 20, 30));
}

TEST_F(ActionTiming, RemoveSelfInASequenceDestroysTheNodeAndStopsTheRest) {
    Node* n = addNode();
    bool after = false;
    n->runAction(act::sequence({act::fadeOut(0.1), act::removeSelf(), act::call([&] { after = true; })}));
    ticks(6);
    // The scene held the node, so n must not be used after the removal; the checks ask the scene
    // and the action manager instead.
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    ticks(2);
    EXPECT_FALSE(after) << "clean-up stops the sequence that removed its node";
    EXPECT_FALSE(Director::get()->getActionManager()->anyFiniteRunning());
}

TEST_F(ActionTiming, ActionsOfNodesOutsideTheSceneWaitUntilTheyEnter) {
    Node* n = Node::create();
    // Without a parent nothing else owns the node during the ten ticks. The reference is given
    // back once the scene has taken it.
    n->retain();
    n->runAction(act::moveTo(0.1, {10, 0}));
    ticks(10);
    EXPECT_EQ(n->getPositionX(), 0);
    scene_->addChild(n);
    n->release();
    // The full 0.1 s is still needed, so none of the time spent outside the scene was counted.
    ticks(6);
    EXPECT_EQ(n->getPositionX(), 10);
}

TEST_F(ActionTiming, CleanupStopsActionsAndUpdatesRecursively) {
    struct Counter : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    Node* parent = addNode();
    Counter* child = new Counter();
    // Gives up the reference from new, which leaves the parent as the owner once the pool is
    // drained.
    child->autorelease();
    parent->addChild(child);
    child->scheduleUpdate();
    child->runAction(act::moveBy(1, {60, 0}));
    ticks(3);
    EXPECT_EQ(child->updates, 3);
    // Keeps the parent, and with it the child, alive between leaving the scene and entering it
    // again.
    parent->retain();
    parent->removeFromParentAndCleanup(true);
    scene_->addChild(parent);
    parent->release();
    ticks(3);
    // The child is back in the scene, yet its updates and its move stay at three ticks: clean-up
    // ends them for good, while merely being outside the scene only holds them back.
    EXPECT_EQ(child->updates, 3);
    EXPECT_FLOAT_EQ(child->getPositionX(), 3);
}
