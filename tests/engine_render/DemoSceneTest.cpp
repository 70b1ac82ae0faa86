// The demonstration scene of the drawing engine: gem sprites on a board, a chain line, a nine-slice
// panel with labels in the four fonts of the game, an outlined number, a clipped strip and a button,
// drawn at a base-density phone frame and an hd tablet frame. The pictures land in the build folder
// ("demo_640x1136.png", "demo_1536x2048.png") for the README; the checks make sure what they show is
// where it belongs and costs few draw calls.
#include "DemoArt.h"
#include "GLFrame.h"

#include "engine/nodes/ClipNode.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/ImageButton.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LineNode.h"
#include "engine/nodes/NineSlice.h"
#include "engine/nodes/Sprite.h"

namespace lx::test {
namespace {

struct DemoLayout {
    Vec2 boardOrigin{50, 12};
    float cell = 44;
    Rect panel;
    Vec2 button;
};

DemoLayout buildDemo(Scene* scene, const DemoArt& art) {
    Size visible = Director::get()->getVisibleSize();
    DemoLayout layout;
    scene->addChild(ColorLayer::create(Color4B(36, 14, 13, 255)));
    scene->addChild(ColorLayer::create(Color4B(46, 19, 19, 255), visible.width, 280));

    // The board: five columns of five gems, the middle one turned and one faded.
    for (int col = 0; col < 5; ++col) {
        for (int row = 0; row < 5; ++row) {
            Sprite* gem = Sprite::createWithFrame(art.gems[(col * 3 + row * 2) % 5]);
            gem->setPosition(layout.boardOrigin.x + (col + 0.5f) * layout.cell,
                             layout.boardOrigin.y + (row + 0.5f) * layout.cell);
            gem->setScale(0.88f);
            if (col == 2 && row == 2) gem->setRotation(45);
            if (col == 4 && row == 0) gem->setOpacity(100);
            scene->addChild(gem);
        }
    }
    // The chain through five cells, in the chain colour.
    LineNode* chain = LineNode::create();
    const int cells[][2] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {3, 3}};
    for (int i = 0; i + 1 < 5; ++i) {
        auto centre = [&](int k) {
            return Vec2(layout.boardOrigin.x + (cells[k][0] + 0.5f) * layout.cell,
                        layout.boardOrigin.y + (cells[k][1] + 0.5f) * layout.cell);
        };
        chain->drawSegment(centre(i), centre(i + 1), 4, Color4F(232 / 255.f, 165 / 255.f, 62 / 255.f, 1));
    }
    scene->addChild(chain);

    // The panel above the board.
    layout.panel = Rect(12, 285, visible.width - 24, visible.height - 285 - 10);
    NineSlice* panel = NineSlice::create(art.panel, Rect(12, 12, 7, 9));
    panel->setAnchorPoint({0, 0});
    panel->setPosition(layout.panel.origin);
    panel->setPreferredSize(layout.panel.size);
    scene->addChild(panel);
    const float top = layout.panel.maxY();
    Label* banner =
        Label::create("THE SUNKEN CRYPT", "fonts/im_fell_english_sc.ttf", 24, 0, TextAlign::Center);
    banner->setTextColor(Color4B(60, 20, 15, 255));
    banner->setPosition(visible.width / 2, top - 22);
    scene->addChild(banner);
    Label* heading = Label::create("Level 3: the Ossuary", "fonts/eb_garamond.ttf", 18, 0, TextAlign::Left);
    heading->setTextColor(Color4B(40, 20, 15, 255));
    heading->setAnchorPoint({0, 1});
    heading->setPosition(28, top - 40);
    scene->addChild(heading);
    Label* italic = Label::create("Bones rattle beneath the flagstones; the dead do not rest easy here.",
                                  "fonts/eb_garamond_italic.ttf", 13, 150, TextAlign::Left);
    italic->setTextColor(Color4B(70, 40, 30, 255));
    italic->setAnchorPoint({0, 1});
    italic->setPosition(28, top - 64);
    scene->addChild(italic);
    Label* counter = Label::create("Wave 2/3", "fonts/baskerville.ttc", 14, 0, TextAlign::Right);
    counter->setTextColor(Color4B(40, 20, 15, 255));
    counter->setAnchorPoint({1, 1});
    counter->setPosition(layout.panel.maxX() - 18, top - 44);
    scene->addChild(counter);

    layout.button = Vec2(visible.width - 75, layout.panel.minY() + 32);
    ImageButton* play = ImageButton::create(art.buttonUp, art.buttonDown);
    play->setTitle("Play", "fonts/eb_garamond.ttf", 20, Color4B(250, 235, 200, 255));
    play->setScale(0.62f);
    play->setPosition(layout.button);
    scene->addChild(play);

    // A floating damage number with an outline, and a strip of gems clipped to a window.
    Label* damage = Label::create("-27", "fonts/eb_garamond.ttf", 30, 0, TextAlign::Center);
    damage->setTextColor(Color4B(232, 165, 62, 255));
    damage->enableOutline(Color4B(30, 8, 5, 255), 2);
    damage->setPosition(visible.width - 60, 258);
    scene->addChild(damage);
    ClipNode* strip = ClipNode::create(Rect(0, 0, 120, 40));
    strip->setPosition(20, 238);
    for (int i = 0; i < 6; ++i) {
        Sprite* gem = Sprite::createWithFrame(art.gems[i % 5]);
        gem->setScale(0.8f);
        gem->setPosition(-10 + i * 36, 20);
        strip->addChild(gem);
    }
    scene->addChild(strip);
    return layout;
}

struct DemoCase {
    int width, height;
    float contentScale;
};

class DemoSceneTest : public GLFrameTest, public ::testing::WithParamInterface<DemoCase> {};

TEST_P(DemoSceneTest, DrawsTheDemonstrationScene) {
    const DemoCase& c = GetParam();
    useFrame(c.width, c.height, c.contentScale);
    DemoArt art = makeDemoArt(int(c.contentScale));
    DemoLayout layout = buildDemo(scene(), art);
    Frame f = draw();
    std::string file = "demo_" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
    EXPECT_TRUE(f.writePng(file)) << file;

    float ppp = Director::get()->getFramePixelsPerPoint();
    auto at = [&](Vec2 p) { return f.at(int(p.x * ppp), int(p.y * ppp)); };
    // The backdrop, the column area and the panel's parchment middle.
    EXPECT_TRUE(at({5, f.height / ppp - 3}).near({36, 14, 13, 255}, 1));
    EXPECT_TRUE(at({3, 100}).near({46, 19, 19, 255}, 1));
    Pixel parchment = at({layout.panel.midX() - 40, layout.panel.minY() + 30});
    EXPECT_GT(parchment.r, 180) << parchment;
    EXPECT_GT(parchment.r, parchment.b + 40) << parchment;
    // The water gem's blue in cell (0, 1), which the chain does not cross.
    Pixel water = at({layout.boardOrigin.x + 0.55f * layout.cell, layout.boardOrigin.y + 1.3f * layout.cell});
    EXPECT_GT(water.b, water.r + 60) << water;
    // The chain colour on the segment from cell (1, 1) to (2, 1).
    Pixel chain = at({layout.boardOrigin.x + 2.0f * layout.cell, layout.boardOrigin.y + 1.5f * layout.cell});
    EXPECT_TRUE(chain.near({232, 165, 62, 255}, 3)) << chain;
    // Sprites, lines and panel share the art page or the white texel; text shares one glyph page.
    EXPECT_LE(f.stats.drawCalls, 12u);
}

INSTANTIATE_TEST_SUITE_P(Frames, DemoSceneTest,
                         ::testing::Values(DemoCase{640, 1136, 1}, DemoCase{1536, 2048, 2}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
} // namespace lx::test
