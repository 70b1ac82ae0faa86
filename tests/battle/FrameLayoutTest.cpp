// The battle's counters and monster list stay inside the frame's pictures on a phone and on a tablet,
// where the column frame shrinks.
#include "BattleFixture.h"

#include "presentation/GameHUD.h"

#include "engine/core/Elements.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"

namespace {

// A node's box in screen points, from its content rectangle's corners.
lx::Rect screenBox(const lx::Node* node) {
    lx::Size size = node->getContentSize();
    lx::Vec2 a = node->convertToWorldSpace({0, 0});
    lx::Vec2 b = node->convertToWorldSpace({size.width, size.height});
    // The lower of the two corners and the absolute difference keep the box upright even when a
    // mirrored node swaps its left and right corners.
    return lx::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// Every picture and text under a node (the pictures of a health bar are centred on its origin).
void collectLeaves(lx::Node* node, std::vector<lx::Node*>& out) {
    // A node with children is not listed itself, only what lies below it. A root without children
    // is its own single leaf.
    if (node->getChildren().empty()) out.push_back(node);
    for (lx::Node* child : node->getChildren())
        collectLeaves(child, out);
}

// Runs every test once per frame size, each time on a battle with three monsters, which fills all
// rows of the list.
class FrameLayoutTest : public BattleTest, public ::testing::WithParamInterface<lx::Size> {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The frame size has to be set before Game::create, so that the battle is laid out for the
        // frame under test. The new battle replaces the fixture's pointer, so start() and the
        // tests work on this one.
        lx::Director::get()->setFrameSize(GetParam());
        game = Game::create();
        ASSERT_NE(game, nullptr);
        scene->addChild(game);
        start({{"test_dummy", "test_dummy", "test_dummy"}});
    }
};

TEST_P(FrameLayoutTest, TheMonsterListStaysOnTheParchmentAndTheWaveCounterInItsColumn) {
    float W = game->getContentSize().width;
    float s = game->getLayout().scale;
    // The parchment spans the top bar between the columns' unshrunk width, shrinking about its centre.
    float unshrunkColumn = game->getLayout().columnWidth / s;
    // The phone's ratio is 1136 / 640 = 1.775 and the tablet's 2048 / 1536 = 1.33, so they fall on
    // either side of 1.7.
    EXPECT_EQ(s < 1, GetParam().height / GetParam().width < 1.7f) << "only the tablet's frame shrinks";
    // Half the span between the columns is scaled and laid off on both sides of the middle. With a
    // width of 320, an unshrunk column of 50 and a scale of 0.8, the half span is 110 * 0.8 = 88,
    // so the parchment runs from 72 to 248. At scale 1 it runs exactly from column to column.
    float left = W / 2 - (W / 2 - unshrunkColumn) * s, right = W / 2 + (W / 2 - unshrunkColumn) * s;
    layout_t l = game->getLayout();
    float topBarBottom = l.columnHeight - l.topBarHeight;
    std::vector<lx::Node*> leaves;
    collectLeaves(game->getHud(), leaves);
    // Without this lower bound an empty list would pass, as the loop below would have nothing to
    // check.
    ASSERT_GE(leaves.size(), 3u * 5u) << "name, clock pictures and number, bar for each of three rows";
    for (lx::Node* leaf : leaves) {
        lx::Rect box = screenBox(leaf);
        // Half a point of overlap is allowed at the sides, but none at the top and bottom.
        EXPECT_GE(box.minX(), left - 0.5f) << "frame " << GetParam().width;
        EXPECT_LE(box.maxX(), right + 0.5f) << "frame " << GetParam().width;
        EXPECT_GE(box.minY(), topBarBottom) << "frame " << GetParam().width;
        EXPECT_LE(box.maxY(), l.columnHeight) << "frame " << GetParam().width;
    }
    // The wave counter belongs to the right column, measured here with its width after shrinking.
    for (lx::Label* label : {game->getWaveLabel(), game->getWaveNumberLabel()}) {
        lx::Rect box = screenBox(label);
        EXPECT_GE(box.minX(), W - l.columnWidth) << label->getString() << " on frame " << GetParam().width;
        EXPECT_LE(box.maxX(), W) << label->getString() << " on frame " << GetParam().width;
    }
}

TEST_P(FrameLayoutTest, SpellTilesStayInTheirColumns) {
    float W = game->getContentSize().width;
    float column = game->getLayout().columnWidth;
    // Slots 0 to 2 stand in the left column and 3 to 5 in the right one, so these two try one tile
    // on each side.
    for (int slot : {0, 3}) {
        SCOPED_TRACE("slot " + std::to_string(slot) + " on frame " + std::to_string(int(GetParam().width)));
        // Four gems wide, the widest tile there is.
        std::vector<std::string> spells(6);
        spells[slot] = "dragon_breath";
        start({{"test_dummy"}}, spells);
        std::vector<lx::Node*> gems;
        collectLeaves(game->getInventory(), gems);
        ASSERT_FALSE(gems.empty());
        for (lx::Node* gem : gems) {
            lx::Rect box = screenBox(gem);
            EXPECT_GE(box.minX(), slot < 3 ? 0 : W - column);
            EXPECT_LE(box.maxX(), slot < 3 ? column : W);
        }
    }
}

TEST_P(FrameLayoutTest, TheMuteAndMapButtonsAreWhollyOnTheScreen) {
    float W = game->getContentSize().width;
    for (const char* name : {"button:mute", "button:map"}) {
        bool found = false;
        for (const lx::ElementInfo& e : lx::Elements::list()) {
            if (e.name != name) continue;
            found = true;
            // The registry gives a centre and a size, so the edges lie half a width to either
            // side. The hundredth of a point absorbs rounding for a button flush with the edge.
            EXPECT_GE(e.centre.x - e.size.width / 2, -0.01f) << name << " on frame " << GetParam().width;
            EXPECT_LE(e.centre.x + e.size.width / 2, W + 0.01f) << name << " on frame " << GetParam().width;
        }
        // A button missing from the registry would otherwise pass unchecked.
        EXPECT_TRUE(found) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, FrameLayoutTest,
                         ::testing::Values(lx::Size(640, 1136), lx::Size(1536, 2048)));

} // namespace
