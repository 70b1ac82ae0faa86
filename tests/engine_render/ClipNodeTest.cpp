// Clipping hides what lies outside its rectangle, in the clip node's own space, and nests.
#include "GLFrame.h"

#include "engine/nodes/ClipNode.h"
#include "engine/nodes/ColorLayer.h"

namespace lx::test {
namespace {

using ClipNodeTest = GLFrameTest;

// Black is what shows where nothing is drawn. The checks use a tolerance of 0, so a partly covered
// pixel at an edge would fail.
const Pixel kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

TEST_F(ClipNodeTest, ChildrenShowOnlyInsideTheRectangle) {
    Node* holder = Node::create();
    holder->setPosition(30, 40); // the rectangle is in the clip node's space, so it moves with it
    ClipNode* clip = ClipNode::create(Rect(10, 20, 50, 60));
    // The layer reaches from (30, 40) to (330, 340) in the world, so every black pixel checked
    // below lies under it and is black because of the clipping.
    clip->addChild(ColorLayer::create(Color4B(255, 255, 255, 255), 300, 300));
    holder->addChild(clip);
    scene()->addChild(holder);
    Frame f = draw();
    // World rectangle (40, 60)-(90, 120).
    EXPECT_TRUE(f.at(40, 60).near(kWhite, 0));
    // The far edges are exclusive: column 89 and row 119 are the last ones shown, 90 and 120 the
    // first ones hidden.
    EXPECT_TRUE(f.at(89, 119).near(kWhite, 0));
    EXPECT_TRUE(f.at(39, 80).near(kBlack, 0));
    EXPECT_TRUE(f.at(90, 80).near(kBlack, 0));
    EXPECT_TRUE(f.at(60, 59).near(kBlack, 0));
    EXPECT_TRUE(f.at(60, 120).near(kBlack, 0));
    EXPECT_TRUE(f.at(200, 200).near(kBlack, 0));
}

TEST_F(ClipNodeTest, NestedClipsIntersectAndSiblingsAfterAreNotClipped) {
    ClipNode* outer = ClipNode::create(Rect(0, 0, 100, 100));
    // The rectangle reaches to (150, 150) by itself, but inside the outer clip only (50, 50)-(100,
    // 100) remains.
    ClipNode* inner = ClipNode::create(Rect(50, 50, 100, 100));
    inner->addChild(ColorLayer::create(Color4B(255, 255, 255, 255), 300, 300));
    outer->addChild(inner);
    scene()->addChild(outer);
    // Lies outside both rectangles, so it shows only if the clips are undone once their subtree
    // has been drawn.
    ColorLayer* after = ColorLayer::create(Color4B(255, 255, 255, 255), 10, 10);
    after->setPosition(200, 200);
    scene()->addChild(after);
    Frame f = draw();
    EXPECT_TRUE(f.at(75, 75).near(kWhite, 0));
    EXPECT_TRUE(f.at(99, 99).near(kWhite, 0));
    EXPECT_TRUE(f.at(100, 75).near(kBlack, 0)) << "outside the outer rectangle";
    EXPECT_TRUE(f.at(25, 25).near(kBlack, 0)) << "outside the inner rectangle";
    EXPECT_TRUE(f.at(205, 205).near(kWhite, 0)) << "a later sibling is drawn unclipped";
}

TEST_F(ClipNodeTest, ScissorScalesWithTheFrame) {
    useFrame(640, 960); // two pixels a point
    // The rectangle runs from 10 to 30 points, which is 20 to 60 pixels at this scale. The checks
    // are in pixels: 20 and 59 are inside, 19 and 60 outside.
    ClipNode* clip = ClipNode::create(Rect(10, 10, 20, 20));
    clip->addChild(ColorLayer::create(Color4B(255, 255, 255, 255), 300, 300));
    scene()->addChild(clip);
    Frame f = draw();
    EXPECT_TRUE(f.at(20, 20).near(kWhite, 0));
    EXPECT_TRUE(f.at(59, 59).near(kWhite, 0));
    EXPECT_TRUE(f.at(19, 30).near(kBlack, 0));
    EXPECT_TRUE(f.at(60, 30).near(kBlack, 0));
}

} // namespace
} // namespace lx::test
