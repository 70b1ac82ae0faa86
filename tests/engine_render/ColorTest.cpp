// Colour layers fill exactly their rectangle; opacity and tint reach children only when cascading.
#include "GLFrame.h"

#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace lx::test {
namespace {

using ColorLayerTest = GLFrameTest;

TEST_F(ColorLayerTest, FillsExactlyItsRectangle) {
    // At one pixel per point, a 30 by 40 layer at (10, 20) covers columns 10 to 39 and rows 20 to
    // 59; column 40 and row 60 are already outside.
    ColorLayer* layer = ColorLayer::create(Color4B(200, 40, 10, 255), 30, 40);
    layer->setPosition(10, 20);
    scene()->addChild(layer);
    Frame f = draw();
    const Pixel red{200, 40, 10, 255}, black{0, 0, 0, 255};
    // Tolerance 0 on both sides of the vertical edges makes a layer shifted or stretched by a
    // single pixel fail.
    for (int y = 20; y < 60; ++y) {
        EXPECT_TRUE(f.at(10, y).near(red, 0)) << "left column y " << y << " " << f.at(10, y);
        EXPECT_TRUE(f.at(39, y).near(red, 0)) << "right column y " << y << " " << f.at(39, y);
        EXPECT_TRUE(f.at(9, y).near(black, 0)) << "left of it y " << y;
        EXPECT_TRUE(f.at(40, y).near(black, 0)) << "right of it y " << y;
    }
    for (int x = 10; x < 40; ++x) {
        EXPECT_TRUE(f.at(x, 20).near(red, 0)) << x;
        EXPECT_TRUE(f.at(x, 59).near(red, 0)) << x;
        EXPECT_TRUE(f.at(x, 19).near(black, 0)) << x;
        EXPECT_TRUE(f.at(x, 60).near(black, 0)) << x;
    }
    EXPECT_EQ(f.stats.drawCalls, 1u);
    EXPECT_EQ(f.stats.quads, 1u);
}

TEST_F(ColorLayerTest, TranslucentLayerBlendsOverWhatIsBeneath) {
    ColorLayer* under = ColorLayer::create(Color4B(0, 0, 255, 255), 100, 100);
    ColorLayer* over = ColorLayer::create(Color4B(255, 0, 0, 128), 100, 100);
    scene()->addChild(under);
    scene()->addChild(over);
    Frame f = draw();
    // Red adds 255 * 128/255 = 128 and the blue beneath keeps 255 * 127/255 = 127. The order of
    // adding matters: swapped, the opaque blue would hide the red.
    EXPECT_TRUE(f.at(50, 50).near({128, 0, 127, 255})) << f.at(50, 50);
}

struct CascadeCase {
    const char* name;
    bool cascadeOpacity, cascadeColor;
    Pixel expected; // a white child of a half-transparent red parent, over black
};

class CascadeTest : public GLFrameTest, public ::testing::WithParamInterface<CascadeCase> {};

TEST_P(CascadeTest, ChildShowsWhatTheParentPassesOn) {
    const CascadeCase& c = GetParam();
    Node* parent = Node::create();
    // Opacity and tint are set before the flags and before a child exists, so the expected colours
    // need children added later to take up the parent's values.
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 0));
    parent->setCascadeOpacityEnabled(c.cascadeOpacity);
    parent->setCascadeColorEnabled(c.cascadeColor);
    scene()->addChild(parent);
    // One plain child and one sprite child, so both drawing paths take the cascade.
    ColorLayer* layer = ColorLayer::create(Color4B(255, 255, 255, 255), 40, 40);
    parent->addChild(layer);
    Texture* white = texture("cascade-white", 4, 4, std::vector<uint32_t>(16, rgba(255, 255, 255)));
    Sprite* sprite = Sprite::createWithFrame(SpriteFrame::create(white, Rect(0, 0, 4, 4)));
    sprite->setAnchorPoint({0, 0});
    // Ten times 4 points gives a 40 point square starting at (100, 0), so the sample at (120, 20)
    // is its centre, as (20, 20) is the layer's.
    sprite->setScale(10);
    sprite->setPosition(100, 0);
    parent->addChild(sprite);
    Frame f = draw();
    EXPECT_TRUE(f.at(20, 20).near(c.expected)) << c.name << ": layer " << f.at(20, 20);
    EXPECT_TRUE(f.at(120, 20).near(c.expected)) << c.name << ": sprite " << f.at(120, 20);
}

// Over black, opacity 128 turns white into 128 grey, and the red tint leaves just the red channel;
// both together give 128 red. The name becomes part of the test's name, so it must be unique and
// use letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cascade, CascadeTest,
                         ::testing::Values(CascadeCase{"none", false, false, {255, 255, 255, 255}},
                                           CascadeCase{"opacity", true, false, {128, 128, 128, 255}},
                                           CascadeCase{"colour", false, true, {255, 0, 0, 255}},
                                           CascadeCase{"both", true, true, {128, 0, 0, 255}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColorLayerTest, CascadeReachesGrandchildrenThroughCascadingParents) {
    Node* top = Node::create();
    top->setOpacity(128);
    top->setCascadeOpacityEnabled(true);
    Node* middle = Node::create();
    middle->setCascadeOpacityEnabled(true);
    middle->setOpacity(128);
    top->addChild(middle);
    middle->addChild(ColorLayer::create(Color4B(255, 255, 255, 255), 20, 20));
    scene()->addChild(top);
    Frame f = draw();
    // The two opacities multiply: 255 * 128/255 * 128/255 is about 64. A reading of 128 would mean
    // that one of them was lost on the way down.
    EXPECT_TRUE(f.at(10, 10).near({64, 64, 64, 255})) << f.at(10, 10);
}

TEST_F(ColorLayerTest, SoftEdgeOfATintedFadedTextureHasNoDarkFringe) {
    // Straight-alpha white at a quarter coverage: premultiplied drawing keeps it a light grey over
    // white instead of a dark ring, however the sprite is tinted or faded.
    scene()->addChild(ColorLayer::create(Color4B(255, 255, 255, 255), 320, 480));
    Texture* soft = texture("soft-edge", 2, 2, std::vector<uint32_t>(4, rgba(255, 255, 255, 64)));
    Sprite* sprite = Sprite::createWithFrame(SpriteFrame::create(soft, Rect(0, 0, 2, 2)));
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(20);
    sprite->setOpacity(128);
    scene()->addChild(sprite);
    Frame f = draw();
    // The combined alpha is 64/255 * 128/255, about 0.126: premultiplied white adds about 32 and
    // the backdrop keeps about 223, which makes 255 again. Multiplying the colour by alpha a
    // second time would darken this pixel.
    EXPECT_TRUE(f.at(20, 20).near({255, 255, 255, 255})) << f.at(20, 20);
}

} // namespace
} // namespace lx::test
