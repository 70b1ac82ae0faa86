/*
 * Checks which listeners a touch reaches and in what order: front to back, around fixed
 * priorities, past swallowing, and when nodes or listeners change in mid-touch. The tests call the
 * dispatcher directly, without running ticks. Listeners append "name:event" to a log shared
 * through the fixture, and comparing that log shows both the order and the absence of further
 * events; one test collects touch locations instead. A listener must claim a touch when it begins
 * to get its later events.
 */
#include "EngineFixture.h"

#include "engine/input/Touch.h"

#include <string>
#include <vector>

using namespace lx;

namespace {

class TouchDispatch : public EngineTest {
  protected:
    // A listener on `node` that logs every event under `name` and claims began when `claim` says so.
    TouchListener* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        TouchListener* l = TouchListener::create();
        l->setSwallowTouches(swallow);
        // The name and the claim are captured by value because the listener outlives this call.
        l->onBegan = [this, name, claim](Touch*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onMoved = [this, name](Touch*) { log.push_back(name + ":moved"); };
        l->onEnded = [this, name](Touch*) { log.push_back(name + ":ended"); };
        l->onCancelled = [this, name](Touch*) { log.push_back(name + ":cancelled"); };
        // With a null node the listener is only created; the caller then registers it under a
        // fixed priority.
        if (node) node->addTouchListener(l);
        return l;
    }
    TouchDispatcher* touches() { return Director::get()->getTouchDispatcher(); }
    std::vector<std::string> log;
};

} // namespace

TEST_F(TouchDispatch, FrontMostFirstAcrossZOrderAndArrival) {
    Node* back = addNode();
    Node* front = addNode(); // same z, later arrival: drawn later
    Node* behind = Node::create();
    scene_->addChild(behind, -1); // drawn before the scene itself
    Node* top = Node::create();
    back->addChild(top, 5); // above its parent, but its parent is behind `front`
    listen(back, "back", true, false);
    listen(front, "front", true, false);
    listen(behind, "behind", true, false);
    listen(top, "top", true, false);
    listen(scene_, "scene", true, false);
    touches()->touchBegan(1, {10, 10});
    // Expected is the reverse of the drawing order behind, scene, back, top, front. The 5 on top
    // counts only among back's children and does not lift it over front.
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "top:began", "back:began", "scene:began",
                                             "behind:began"}));
}

TEST_F(TouchDispatch, FixedPrioritiesBracketTheSceneGraph) {
    Node* n = addNode();
    listen(n, "node", true, false);
    TouchListener* late = listen(nullptr, "fixed+5", true, false);
    TouchListener* early = listen(nullptr, "fixed-3", true, false);
    TouchListener* earliest = listen(nullptr, "fixed-9", true, false);
    // They are registered in the order 5, -3, -9, so the log shows that the number decides and not
    // the registration. Negative priorities come before the node listeners, positive ones after
    // them.
    touches()->addFixedPriorityListener(late, 5);
    touches()->addFixedPriorityListener(early, -3);
    touches()->addFixedPriorityListener(earliest, -9);
    touches()->touchBegan(1, {0, 0});
    EXPECT_EQ(log,
              (std::vector<std::string>{"fixed-9:began", "fixed-3:began", "node:began", "fixed+5:began"}));
    // These listeners belong to no node, so no node's removal would take them out of the
    // dispatcher.
    touches()->removeListener(late);
    touches()->removeListener(early);
    touches()->removeListener(earliest);
}

TEST_F(TouchDispatch, SwallowingStopsPropagationOnlyWhenClaimed) {
    Node* a = addNode();
    Node* b = addNode();
    Node* c = addNode();
    listen(a, "a", true, false);
    listen(b, "b", true, true);  // claims and swallows
    listen(c, "c", false, true); // swallows, but declines: the touch goes on
    touches()->touchBegan(1, {0, 0});
    touches()->touchMoved(1, {3, 4});
    touches()->touchEnded(1, {3, 4});
    // c is asked first and declines, so its swallowing has no effect and it hears nothing more. b
    // then claims and swallows, so a is not even asked.
    EXPECT_EQ(log, (std::vector<std::string>{"c:began", "b:began", "b:moved", "b:ended"}));
}

TEST_F(TouchDispatch, HiddenAndDetachedNodesGetNothing) {
    Node* parent = addNode();
    Node* child = addNode(parent);
    Node* loose = Node::create();
    // loose never gets a parent, so the test holds its own reference and gives it up at the end.
    loose->retain();
    listen(child, "child", true, false);
    listen(loose, "loose", true, false);
    // Hiding the parent is enough to cut off the child, although the child's own visible flag is
    // untouched.
    parent->setVisible(false);
    touches()->touchBegan(1, {0, 0});
    EXPECT_TRUE(log.empty());
    parent->setVisible(true);
    // The first touch was never ended, so a new id makes this an independent touch.
    touches()->touchBegan(2, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"child:began"}));
    loose->release();
}

TEST_F(TouchDispatch, TouchCarriesStartPreviousAndDelta) {
    Node* n = addNode();
    std::vector<Vec2> seen;
    TouchListener* l = TouchListener::create();
    l->onBegan = [](Touch* t) { return t->getId() == 4; };
    l->onMoved = [&](Touch* t) {
        seen.push_back(t->getStartLocation());
        seen.push_back(t->getPreviousLocation());
        seen.push_back(t->getDelta());
    };
    n->addTouchListener(l);
    touches()->touchBegan(4, {1, 2});
    touches()->touchMoved(4, {4, 6});
    touches()->touchMoved(4, {5, 8});
    // Three entries per move: start, previous, delta. The start stays (1, 2); the first delta is
    // (4, 6) - (1, 2) = (3, 4), the second (5, 8) - (4, 6) = (1, 2).
    EXPECT_EQ(seen, (std::vector<Vec2>{{1, 2}, {1, 2}, {3, 4}, {1, 2}, {4, 6}, {1, 2}}));
}

TEST_F(TouchDispatch, RemovalDuringDispatch) {
    Node* a = addNode();
    Node* b = addNode();
    Node* c = addNode();
    listen(a, "a", true, false);
    TouchListener* lb = listen(b, "b", true, false);
    // The front-most listener removes b's listener and destroys node a while the touch begins.
    TouchListener* lc = TouchListener::create();
    // c is in front, so this runs before b and a have been asked. Both must then be skipped,
    // although they were registered when the touch began.
    lc->onBegan = [&](Touch*) {
        log.push_back("c:began");
        b->removeTouchListener(lb);
        a->removeFromParent();
        return true;
    };
    lc->onEnded = [&](Touch*) { log.push_back("c:ended"); };
    c->addTouchListener(lc);
    touches()->touchBegan(1, {0, 0});
    touches()->touchEnded(1, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"c:began", "c:ended"}));
}

TEST_F(TouchDispatch, ListenerAddedDuringDispatchJoinsFromTheNextTouch) {
    Node* a = addNode();
    Node* b = addNode();
    TouchListener* l = TouchListener::create();
    l->onBegan = [&](Touch*) {
        log.push_back("b:began");
        // The size is 1 only in the first touch, right after the line above; in the second it is
        // 3, so a does not get a second listener.
        if (log.size() == 1) listen(a, "a", true, false);
        return true;
    };
    l->onEnded = [&](Touch*) { log.push_back("b:ended"); };
    b->addTouchListener(l);
    touches()->touchBegan(1, {0, 0});
    touches()->touchEnded(1, {0, 0});
    touches()->touchBegan(2, {0, 0});
    // In the second touch a comes after b because b's node is in front, not because its listener
    // is newer.
    EXPECT_EQ(log, (std::vector<std::string>{"b:began", "b:ended", "b:began", "a:began"}));
}

TEST_F(TouchDispatch, ClaimerRemovedMidTouchGetsNoMoreEvents) {
    Node* a = addNode();
    Node* b = addNode();
    listen(a, "a", true, false);
    listen(b, "b", true, false);
    touches()->touchBegan(1, {0, 0});
    // Neither listener swallows, so both have claimed the touch. Removing b ends its share without
    // a cancelled event, and a goes on receiving.
    b->removeFromParent();
    touches()->touchMoved(1, {1, 0});
    touches()->touchEnded(1, {1, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"b:began", "a:began", "a:moved", "a:ended"}));
}

TEST_F(TouchDispatch, SameIdBeginningAgainCancelsTheOldTouch) {
    Node* a = addNode();
    listen(a, "a", true, false);
    touches()->touchBegan(1, {0, 0});
    touches()->touchBegan(1, {5, 5});
    // Touch 1 was not ended before it began again, so its claimer is told of the cancellation
    // first and then offered the new touch.
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:cancelled", "a:began"}));
}
