// Long-press explanations in the battle: a finger held still on a monster or a gem shows a panel, lifting
// closes it, and a press that became an explanation never casts.
#include "ScreenFixture.h"

#include "battle/Character.h"
#include "battle/Game.h"
#include "board/Grid.h"
#include "data/LevelManager.h"
#include "data/Monster.h"
#include "data/PlayerOptions.h"
#include "data/SaveData.h"
#include "presentation/GameScenery.h"
#include "ui/LongPress.h"
#include "ui/SpellInfoDialog.h"

#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"

#include <string>
#include <vector>

namespace {

// Starts each test in a running round, on the wizard's turn, with long press switched on. The
// tests then drive the touch dispatcher directly, because they need time to pass between finger
// down and finger up.
class LongPressTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        PlayerOptions::setLongPress(true);
        controller()->startRound(LevelManager::get()->levels[2]);
        settle();
        game = Game::get();
        // A fatal failure here makes the test framework skip the test body, so no test goes on
        // with a round that is not ready for touches.
        ASSERT_EQ(game->getState(), kGameState_WizardTurn);
    }
    void TearDown() override {
        // The option is static and outlives the fixture, so it is switched off again for the tests
        // that follow.
        PlayerOptions::setLongPress(false);
        ScreenTest::TearDown();
    }
    static lx::TouchDispatcher* touches() { return lx::Director::get()->getTouchDispatcher(); }
    // Just above the feet of a figure on the scenery.
    lx::Vec2 figure(Character* c) const {
        // The figure's position is relative to the scenery, while touches are given in world
        // coordinates.
        return game->getScenery()->convertToWorldSpace(c->node->getPosition() + lx::Vec2(0, 20));
    }
    // Collects only labels that are direct children of the panel, in child order, so tests can
    // index them by line. It is empty both with no panel and with a panel that has no labels.
    std::vector<std::string> panelTexts() const {
        std::vector<std::string> out;
        if (lx::Node* panel = LongPress::shownPanel())
            for (lx::Node* child : panel->getChildren())
                if (auto* label = dynamic_cast<lx::Label*>(child)) out.push_back(label->getString());
        return out;
    }
    Game* game = nullptr;
};

TEST_F(LongPressTest, HoldingAMonsterExplainsItAndLiftingClosesThePanel) {
    Enemy* goblin = game->getEnemies().front();
    touches()->touchBegan(0, figure(goblin));
    // The two waits add up to 0.55 seconds, so the checks fall on either side of the half-second
    // threshold.
    wait(0.45);
    EXPECT_EQ(LongPress::shownPanel(), nullptr) << "not before half a second";
    wait(0.1);
    std::vector<std::string> texts = panelTexts();
    // Stops the test before the indexing below could run past the end.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], goblin->monster->getName());
    EXPECT_EQ(texts[1],
              "Health " + std::to_string(goblin->health) + " of " + std::to_string(goblin->maxHealth));
    // Looks only for the attack clock's number, so the wording around it may change.
    EXPECT_NE(texts[2].find(std::to_string(goblin->attackClock)), std::string::npos) << texts[2];
    // Three fixed lines and one for each attack: a monster with two attacks shows five.
    EXPECT_EQ(texts.size(), 3 + goblin->monster->attacks.size());
    EXPECT_TRUE(hasElement("explain"));
    touches()->touchEnded(0, figure(goblin));
    tick();
    EXPECT_EQ(LongPress::shownPanel(), nullptr);
    EXPECT_FALSE(hasElement("explain"));
}

TEST_F(LongPressTest, AHeldGemIsExplainedAndItsPressNeverCasts) {
    // The move count is taken before the press, so that a cast, which would use a move, shows up
    // as a difference after the lift.
    int moves = game->getMoves();
    lx::Vec2 cell = element("cell:2,2");
    touches()->touchBegan(0, cell);
    wait(0.6);
    ASSERT_FALSE(panelTexts().empty());
    // Touching a gem begins a chain at once. It must be gone when the panel appears, or the lift
    // would still have a chain to cast.
    EXPECT_EQ(game->getGrid()->chain, nullptr) << "the chain the press began is dropped";
    touches()->touchEnded(0, cell);
    settle();
    EXPECT_EQ(game->getMoves(), moves);
    EXPECT_EQ(game->getState(), kGameState_WizardTurn);
    EXPECT_EQ(LongPress::shownPanel(), nullptr);
}

TEST_F(LongPressTest, AFingerThatMovesDrawsAChainAsAlways) {
    touches()->touchBegan(0, element("cell:0,0"));
    tick();
    // The finger moves on after one tick, long before the threshold, and then rests for a full
    // second. That rest must not count as a hold.
    touches()->touchMoved(0, element("cell:1,0"));
    wait(1);
    EXPECT_EQ(LongPress::shownPanel(), nullptr);
    ASSERT_NE(game->getGrid()->chain, nullptr);
    EXPECT_NE(game->getGrid()->chain->next, nullptr) << "the chain holds both cells";
}

TEST_F(LongPressTest, WithTheOptionOffAHeldGemIsAChainAsBefore) {
    // SetUp has already started the round with the option on, so this also checks that the option
    // is looked up later than the start of the round.
    PlayerOptions::setLongPress(false);
    touches()->touchBegan(0, element("cell:2,2"));
    wait(1);
    EXPECT_EQ(LongPress::shownPanel(), nullptr);
    EXPECT_NE(game->getGrid()->chain, nullptr);
}

TEST_F(LongPressTest, AHeldSpellShowsItsPatternAndATapStillOpensItsPage) {
    SaveData::addSpell("fireball");
    SaveData::setEquippedSpellAt(0, "fireball");
    // The round from SetUp began before the spell was equipped, so a new one is started to get its
    // tile. The test reads nothing through game, which was filled in for the earlier round.
    controller()->startRound(LevelManager::get()->levels[2]);
    settle();
    lx::Vec2 tile = element("tile:fireball");
    touches()->touchBegan(0, tile);
    wait(0.6);
    std::vector<std::string> texts = panelTexts();
    // Only the heading and the description are labels; the other two of the four children counted
    // below are not.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Fireball");
    EXPECT_EQ(LongPress::shownPanel()->getChildrenCount(), 4u) << "panel, heading, pattern, description";
    touches()->touchEnded(0, tile);
    settle();
    EXPECT_TRUE(controller()->getDialogs().empty()) << "the hold explained; the lift opens nothing";
    // The same spot is tapped afterwards to show that the tile does respond, and that the hold
    // alone kept the page shut before.
    tap(tile);
    settle();
    ASSERT_FALSE(controller()->getDialogs().empty());
    EXPECT_TRUE(dynamic_cast<SpellInfoDialog*>(controller()->getDialogs().back()));
}

TEST_F(LongPressTest, AHeldBuffIconTellsTheBuffAndWhatIsLeftOfIt) {
    game->getWizard()->addBuff(Buff::createMudshield(), true);
    settle();
    // With exactly one icon in the row, front() is sure to be the buff just added.
    ASSERT_EQ(game->getWizard()->buffRow->getChildrenCount(), 1u);
    lx::Node* icon = game->getWizard()->buffRow->getChildren().front();
    lx::Vec2 at = icon->getParent()->convertToWorldSpace(icon->getPosition());
    touches()->touchBegan(0, at);
    wait(0.6);
    // Comparing the whole list fixes the order of the lines and rules out extra ones.
    EXPECT_EQ(panelTexts(),
              (std::vector<std::string>{"Mud shield", "Soaks up the next blows aimed at the wizard.",
                                        "2 charges left"}));
    touches()->touchEnded(0, at);
    tick();
}

} // namespace
