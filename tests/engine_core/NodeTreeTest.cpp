/*
 * Exercises the node tree under a running scene: child order, transforms, cascading colour, enter
 * and exit, the element list and object lifetime. The tests build small trees, mostly with the
 * fixture's addNode, and compare positions, names or the count of live objects. A new object is
 * also held by the autorelease pool until a tick ends, so tests about lifetime run a tick before
 * they count or remove, and retain what they still need after its removal.
 */
#include "EngineFixture.h"

#include "engine/actions/Action.h"
#include "engine/core/Elements.h"
#include "engine/input/Touch.h"

#include <string>
#include <vector>

using namespace lx;

using NodeTree = EngineTest;

namespace {
// Lists the names in the order getChildren returns them, so comparing the result checks the sorted
// order itself.
std::vector<std::string> names(Node* parent) {
    std::vector<std::string> out;
    for (Node* c : parent->getChildren())
        out.push_back(c->getName());
    return out;
}
Node* named(const std::string& name) {
    Node* n = Node::create();
    n->setName(name);
    return n;
}
} // namespace

TEST_F(NodeTree, ChildrenSortByZThenArrivalAndReorderCountsAsArrival) {
    scene_->addChild(named("a"), 1);
    scene_->addChild(named("b"), 0);
    scene_->addChild(named("c"), 1);
    scene_->addChild(named("d"), -2);
    EXPECT_EQ(names(scene_), (std::vector<std::string>{"d", "b", "a", "c"}));
    // The z stays 1, but the reorder makes a the latest arrival at that z, so it moves from before
    // c to after it.
    scene_->reorderChild(scene_->getChildByName("a"), 1);
    EXPECT_EQ(names(scene_), (std::vector<std::string>{"d", "b", "c", "a"}));
    // Changing the z through the node itself must re-sort the parent's children too: 3 is now the
    // highest, so d goes from first to last.
    scene_->getChildByName("d")->setLocalZOrder(3);
    EXPECT_EQ(names(scene_), (std::vector<std::string>{"b", "c", "a", "d"}));
}

TEST_F(NodeTree, TransformsAnchorScaleRotationAndMirroring) {
    Node* parent = addNode();
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* child = addNode(parent);
    child->setContentSize({10, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(5, 5);
    // The box is in the parent's space and ignores the parent's scale: the anchor lies at (5, 10)
    // inside the 10x20 node, so the origin is (5, 5) - (5, 10) = (0, -5).
    Rect box = child->getBoundingBox();
    EXPECT_EQ(box, Rect(0, -5, 10, 20));
    // The point (5, 10) is the anchor, which sits at (5, 5) in the parent; scaled by 2 and moved
    // by (100, 50), that is (110, 60).
    EXPECT_EQ(child->convertToWorldSpace({5, 10}), Vec2(110, 60)) << "the anchor lands on the position";

    child->setRotation(90); // clockwise: +x of the node points down on screen
    // (10, 10) lies 5 to the right of the anchor. The clockwise quarter turn makes that 5 below
    // it, (5, 0) in the parent, hence (110, 50) in the world.
    Vec2 w = child->convertToWorldSpace({10, 10});
    EXPECT_NEAR(w.x, 110, 1e-4);
    EXPECT_NEAR(w.y, 50, 1e-4);
    // The box stays aligned to the parent's axes, so the quarter turn swaps width and height.
    box = child->getBoundingBox();
    EXPECT_NEAR(box.size.width, 20, 1e-4);
    EXPECT_NEAR(box.size.height, 10, 1e-4);

    child->setRotation(0);
    child->setScaleX(-1);
    // (0, 10) lies 5 to the left of the anchor and is mirrored to 5 on its right: (10, 5) in the
    // parent, hence (120, 60) in the world.
    EXPECT_EQ(child->convertToWorldSpace({0, 10}), Vec2(120, 60))
        << "negative scale mirrors about the anchor";
    // The inverse has to undo the mirroring as well, so the same world point leads back to (0,
    // 10).
    Vec2 back = child->convertToNodeSpace({120, 60});
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 10, 1e-4);
}

TEST_F(NodeTree, OpacityAndColourCascadeOnlyWhenTheParentAsks) {
    Node* parent = addNode();
    Node* child = addNode(parent);
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    child->setOpacity(128);
    // Until the parent enables cascading, the child shows just its own values, whatever the
    // parent's are.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 255, 255));
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // The opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, shown as 64. The
    // white child takes on the parent's colour unchanged.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
}

TEST_F(NodeTree, EnterAndExitFollowTheRunningScene) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    EXPECT_FALSE(child->isRunning());
    scene_->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    // The extra reference keeps parent, and with it child, alive past the removal, so that
    // isRunning can still be asked.
    parent->retain();
    parent->removeFromParentAndCleanup(false);
    EXPECT_FALSE(child->isRunning());
    parent->release();
}

TEST_F(NodeTree, ElementsListFrontMostFirstWithWorldBoxesAndVanishWithTheirNodes) {
    Node* back = addNode();
    back->setPosition(10, 20);
    back->setContentSize({40, 30});
    Node* front = addNode();
    front->setPosition(100, 100);
    front->setContentSize({10, 10});
    Node* cell = addNode(front);
    Node* hidden = addNode();
    hidden->setVisible(false);
    Elements::add("back", back);
    Elements::add("front", front);
    // This element gives its own rectangle in the cell's space: its centre (2 + 2, 2 + 3) = (4, 5)
    // plus front's position (100, 100) makes (104, 105). The others give none and are measured by
    // their content size, as back is: (10 + 20, 20 + 15).
    Elements::add("cell:0,0", cell, Rect(2, 2, 4, 6));
    Elements::add("hidden", hidden);
    std::vector<ElementInfo> list = Elements::list();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "cell:0,0");
    EXPECT_EQ(list[0].centre, Vec2(104, 105));
    EXPECT_EQ(list[0].size, Size(4, 6));
    EXPECT_EQ(list[1].name, "front");
    EXPECT_EQ(list[2].name, "back");
    EXPECT_EQ(list[2].centre, Vec2(30, 35));
    // Removing front takes its child cell along, so two of the three listed elements vanish at
    // once.
    front->removeFromParent();
    list = Elements::list();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "back");
}

TEST_F(NodeTree, FailedInitDestroysAndThePoolReleasesOncePerFrame) {
    // The argument passed through createObject becomes the result of init, which lets the test
    // choose between failure and success.
    struct Picky : Node {
        bool init(bool ok) { return ok; }
    };
    long before = Ref::liveObjects();
    EXPECT_EQ(createObject<Picky>(false), nullptr);
    EXPECT_EQ(Ref::liveObjects(), before);
    Picky* kept = createObject<Picky>(true);
    ASSERT_NE(kept, nullptr);
    // kept now has two references, the pool's and this one, while dropped has the pool's alone.
    // After the tick kept is down to one and dropped is destroyed.
    kept->retain();
    Picky* dropped = createObject<Picky>(true);
    (void)dropped;
    EXPECT_EQ(Ref::liveObjects(), before + 2);
    ticks(1); // the frame ends: the pool lets go
    EXPECT_EQ(Ref::liveObjects(), before + 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(Ref::liveObjects(), before);
}

TEST_F(NodeTree, TreesWithActionsListenersAndElementsLeaveNothingBehind) {
    // Run under the sanitizer preset this also proves nothing is freed twice or leaked.
    for (int i = 0; i < 50; ++i) {
        Node* parent = addNode();
        Node* child = addNode(parent);
        TouchListener* l = TouchListener::create();
        l->onBegan = [child](Touch*) { return child->isVisible(); };
        child->addTouchListener(l);
        // The move takes 0.05 s, three ticks, so by the end of the four ticks below each child has
        // removed itself, along with its listener and element.
        child->runAction(act::sequence({act::moveBy(0.05, {1, 1}), act::removeSelf()}));
        // The endless fade is still running when the parents are removed, which covers teardown
        // with an action in progress.
        parent->runAction(act::repeatForever(act::fadeTo(0.1, 10)));
        Elements::add("child", child);
    }
    ticks(4);
    Director::get()->getTouchDispatcher()->touchBegan(1, {0, 0});
    scene_->removeAllChildren();
    ticks(1);
}

TEST_F(NodeTree, ExitHandlerThatRemovesASiblingLeavesTheWalkIntact) {
    struct Remover : Node {
        Node* sibling = nullptr;
        int exits = 0;
        // The base class runs first, so this node has finished its own exit before it changes the
        // parent's child list, which is being walked at that moment.
        void onExit() override {
            Node::onExit();
            ++exits;
            if (sibling) sibling->removeFromParent();
        }
    };
    Node* parent = addNode();
    Remover* first = new Remover();
    first->autorelease();
    parent->addChild(first);
    Node* second = addNode(parent);
    first->sibling = second;
    ticks(1);   // the pool lets go: the parent holds the only reference to `second`
    parent->retain();
    parent->removeFromParent();
    EXPECT_EQ(first->exits, 1);
    // Only second was removed; first stays attached to the detached parent.
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    parent->release();
}
