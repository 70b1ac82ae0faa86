// The tutorial's steps through the real screens: the order rule, the conditions of the starting
// steps, what each lesson locks and shows, and the boxes going away.
#include "../ui/ScreenFixture.h"

#include "battle/Game.h"
#include "board/Grid.h"
#include "data/LevelManager.h"
#include "data/SaveData.h"
#include "shell/NavigationBar.h"
#include "ui/ClickMe.h"
#include "ui/Dialog.h"
#include "ui/Popup.h"
#include "ui/SpellBlob.h"
#include "ui/Spellbook.h"
#include "ui/TextBox.h"
#include "ui/Tutorial.h"

#include "engine/core/Director.h"
#include "engine/input/Touch.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Runs each test between two calls of Tutorial::cancelAll(), because the current step is reached
// through static functions and could carry over from one test to the next. The helpers put the
// save and the screens into the state a lesson starts from; the tests then drive it by taps and
// drags, or by asking for a step directly.
class TutorialTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Tutorial::cancelAll();
        // Step 7 turns this static flag off and step 9 turns it on again, so a test that ends
        // between the two would leave dragging locked for the next one.
        SpellBlob::draggingAllowed = true;
    }
    void TearDown() override {
        Tutorial::cancelAll();
        ScreenTest::TearDown();
    }
    Game* game() { return Game::get(); }
    Spellbook* book() { return static_cast<Spellbook*>(controller()->getScreen(kState_Spellbook)); }
    // Settling before returning lets the screen change finish, so a caller can read the step that
    // the round start activated: 1 for level "1", 101 for level "2" with fireball equipped.
    void startLevel(const std::string& name) {
        controller()->startRound(LevelManager::get()->getByName(name));
        settle();
    }
    // Draws through the centres of the named board cells, as a finger would.
    void drawChain(const std::vector<std::pair<int, int>>& cells) {
        std::vector<lx::Vec2> points;
        for (auto [c, r] : cells)
            points.push_back(element("cell:" + std::to_string(c) + "," + std::to_string(r)));
        drag(points);
        settle();
    }
    // Call this before entering the spellbook or a level, since the steps are tried on entry.
    // Fireball known but not equipped opens step 7 in the spellbook; once it sits in slot 0, step
    // 7 is refused.
    void learnFireball(bool equipped) {
        SaveData::addSpell("fireball");
        if (equipped) SaveData::setEquippedSpellAt(0, "fireball");
    }
};

TEST_F(TutorialTest, StepsOutOfOrderAreRefusedAndChangeNothing) {
    // With no step running the current step is -1, and step 2 needs step 1 before it.
    EXPECT_FALSE(Tutorial::activate(2));
    EXPECT_EQ(Tutorial::getCurrent(), -1);
    startLevel("1");
    EXPECT_EQ(Tutorial::getCurrent(), 1);
    Popup* box = currentPopup;
    ASSERT_NE(box, nullptr);
    // Step 2 is left out because it is the valid follower of step 1. The others skip ahead in the
    // same lesson or jump into another one. The unchanged box pointer shows that a refused step
    // does not even rebuild the box.
    for (int step : {3, 5, 8, 102, 202}) {
        EXPECT_FALSE(Tutorial::activate(step)) << step;
        EXPECT_EQ(Tutorial::getCurrent(), 1);
        EXPECT_EQ(currentPopup, box);
    }
}

TEST_F(TutorialTest, TheFirstBattleLocksTheBoardUntilTheBoxIsTappedAndCastsWalkStepsThreeAndFour) {
    startLevel("1");
    EXPECT_FALSE(game()->getGrid()->isActive());
    EXPECT_FALSE(game()->isMapButtonVisible());
    // The fire path of the first lesson.
    for (auto [c, r] : std::vector<std::pair<int, int>>{{0, 3}, {1, 4}, {2, 3}, {3, 3}, {4, 3}, {4, 2}})
        EXPECT_EQ(game()->getGrid()->get(c, r)->type, kGemType_Fire) << c << "," << r;
    tap(element("tutorial:1"));
    EXPECT_EQ(Tutorial::getCurrent(), 2);
    EXPECT_TRUE(game()->getGrid()->isActive());
    settle();
    // The accepted cast asks for step 4 (refused) and then step 3.
    drawChain({{0, 3}, {1, 4}, {2, 3}, {3, 3}, {4, 3}, {4, 2}});
    EXPECT_EQ(Tutorial::getCurrent(), 3);
    Grid* grid = game()->getGrid();
    // Column -1 means that no pair is found yet, and both loops stop as soon as it changes. Only
    // horizontal pairs are looked for, so a match at column 1, row 2 gives a = {1, 2} and b = {2,
    // 2}; c + 1 < 5 keeps b on the board.
    std::pair<int, int> a{-1, -1}, b;
    for (int c = 0; c + 1 < 5 && a.first < 0; c++)
        for (int r = 0; r < 5 && a.first < 0; r++)
            if (grid->get(c, r)->type == grid->get(c + 1, r)->type &&
                grid->get(c, r)->type != kGemType_Gold) {
                a = {c, r};
                b = {c + 1, r};
            }
    ASSERT_GE(a.first, 0);
    drawChain({a, b});
    // Which pair was drawn depends on the board after the first cast, so the check is a lower
    // bound and not an exact step.
    EXPECT_GE(Tutorial::getCurrent(), 4);
}

// The longest run of neighbouring cells of one kind (gold aside) on the board.
std::vector<std::pair<int, int>> longestChain(Grid* grid) {
    // A depth-first search: path is the chain being tried and best a copy of the longest so far.
    // Only a strictly longer path replaces best, so among equals the first one found wins. A board
    // of nothing but gold gives an empty result.
    std::vector<std::pair<int, int>> best, path;
    std::function<void()> extend = [&] {
        if (path.size() > best.size()) best = path;
        // This copies the pair. A reference into path could dangle once push_back below makes the
        // vector grow.
        auto [c, r] = path.back();
        for (int dc = -1; dc <= 1; ++dc)
            for (int dr = -1; dr <= 1; ++dr) {
                // With dc and dr both 0 this is the cell itself, which the search through path
                // rejects like any other cell already used.
                std::pair<int, int> next{c + dc, r + dr};
                if (next.first < 0 || next.first >= 5 || next.second < 0 || next.second >= 5) continue;
                if (std::find(path.begin(), path.end(), next) != path.end()) continue;
                if (grid->get(next.first, next.second)->type != grid->get(c, r)->type) continue;
                path.push_back(next);
                extend();
                // Taking the cell off again lets the loops try the other neighbours from the same
                // chain, and leaves path as the caller had it.
                path.pop_back();
            }
    };
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            if (grid->get(c, r)->type != kGemType_Gold) {
                path = {{c, r}};
                extend();
            }
    return best;
}

TEST_F(TutorialTest, TheFourthStepKeepsTheBoardLockedThroughTheNextWaveUntilItsBoxIsTapped) {
    startLevel("1");
    tap(element("tutorial:1"));
    settle();
    drawChain({{0, 3}, {1, 4}, {2, 3}, {3, 3}, {4, 3}, {4, 2}});
    // The asserts below need this cast to end the first wave, so it draws the longest chain and
    // not just any matching pair.
    drawChain(longestChain(game()->getGrid()));
    ASSERT_EQ(Tutorial::getCurrent(), 4);
    ASSERT_EQ(game()->getWaveIndex(), 1) << "the second cast ends the first wave, as it usually does";
    EXPECT_FALSE(game()->getGrid()->isActive());
    // A finger on a corner cell, beside the box: the locked board starts no chain.
    lx::TouchDispatcher* touches = lx::Director::get()->getTouchDispatcher();
    // The touch goes straight to the dispatcher so that the finger is still down when the chain is
    // checked; a whole tap would already have lifted it.
    touches->touchBegan(0, element("cell:0,0"));
    tick();
    EXPECT_EQ(game()->getGrid()->chain, nullptr) << "a chain began while the box asks to wait";
    // Cancelling releases touch 0 without completing a draw, so the tap on the box starts from a
    // clean touch state.
    touches->touchCancelled(0);
    tick();

    tap(element("tutorial:4"));
    EXPECT_EQ(Tutorial::getCurrent(), 5);
    EXPECT_TRUE(game()->getGrid()->isActive());
}

TEST_F(TutorialTest, EnteringTheSpellbookWithFireballEquippedFailsStepSevenAndTriesStep201) {
    // One equipped spell satisfies neither step: 7 wants fireball unequipped and 201 wants more
    // spells. The step therefore stays -1 and the map button stays visible.
    learnFireball(true);
    controller()->setState(kState_Spellbook);
    settle();
    EXPECT_EQ(Tutorial::getCurrent(), -1);
    EXPECT_TRUE(book()->isMapButtonVisible());

    // The steps are tried on entering the spellbook, so the test leaves and comes back. Three more
    // spells make four known ones, which is enough for step 201; the next test shows that three
    // are not.
    controller()->setState(kState_Map);
    settle();
    for (const char* name : {"firewisp", "heal", "chill"})
        SaveData::addSpell(name);
    controller()->setState(kState_Spellbook);
    settle();
    EXPECT_EQ(Tutorial::getCurrent(), 201);
    EXPECT_FALSE(book()->isMapButtonVisible());
    ASSERT_EQ(Tutorial::hints().size(), 1u) << "a finger from an unequipped tile to slot 3";
    EXPECT_TRUE(hasElement("tutorial:finger"));
}

TEST_F(TutorialTest, Step201IsRefusedWithARightSlotFilledOrTooFewSpells) {
    for (const char* name : {"fireball", "firewisp", "heal", "chill"})
        SaveData::addSpell(name);
    // Four spells are known here, so the filled slot 4 alone causes the refusal.
    SaveData::setEquippedSpellAt(4, "heal");
    EXPECT_FALSE(Tutorial::activate(201));
    EXPECT_EQ(Tutorial::getCurrent(), -1);
    // Clearing empties the slot as well, so the second refusal comes from having three spells
    // instead of four.
    SaveData::clear();
    for (const char* name : {"fireball", "firewisp", "heal"})
        SaveData::addSpell(name);
    EXPECT_FALSE(Tutorial::activate(201));
    EXPECT_EQ(Tutorial::getCurrent(), -1);
}

TEST_F(TutorialTest, TheFirstSpellbookVisitLeadsFromMarkerToFingerToTheMapButton) {
    learnFireball(false);
    controller()->setState(kState_Spellbook);
    settle();
    EXPECT_EQ(Tutorial::getCurrent(), 7);
    EXPECT_FALSE(SpellBlob::draggingAllowed);
    EXPECT_FALSE(book()->isMapButtonVisible());
    EXPECT_TRUE(hasElement("tutorial:marker"));

    // Each tap on the tile moves one step on, from 7 to 8 and then from 8 to 9. Dragging stays
    // locked until step 9, where the finger replaces the marker.
    tap(element("tile:fireball"));
    EXPECT_EQ(Tutorial::getCurrent(), 8);
    settle();
    tap(element("tile:fireball"));
    settle();
    EXPECT_EQ(Tutorial::getCurrent(), 9);
    EXPECT_TRUE(SpellBlob::draggingAllowed);
    EXPECT_FALSE(hasElement("tutorial:marker"));
    EXPECT_TRUE(hasElement("tutorial:finger"));

    // Dropping the spell into the slot both saves it as equipped and completes step 9, which
    // brings the map button back.
    drag({element("tile:fireball"), element("slot:0")});
    EXPECT_EQ(Tutorial::getCurrent(), 10);
    EXPECT_EQ(SaveData::getEquippedSpellAt(0), "fireball");
    EXPECT_TRUE(book()->isMapButtonVisible());
    // The bar's next rebuild (showing it) put its marker on the map button and forgot the name.
    EXPECT_EQ(controller()->getNavigationBar()->getHighlight(), "");
    bool marked = false;
    for (lx::Node* child : controller()->getNavigationBar()->getButtons()->getChildren())
        marked = marked || dynamic_cast<ClickMe*>(child) != nullptr;
    EXPECT_TRUE(marked);
}

TEST_F(TutorialTest, EnteringTheMapAfterStepTenRemovesTheBoxAtOnce) {
    learnFireball(false);
    controller()->setState(kState_Spellbook);
    settle();
    ASSERT_EQ(Tutorial::getCurrent(), 7);
    // Any other step fades the previous box away.
    Popup* box = currentPopup;
    ASSERT_NE(box, nullptr);
    // The extra reference keeps the box alive after its parent lets go of it, so that getParent()
    // can still be asked. Each retain here is paired with a release.
    box->retain();
    ASSERT_TRUE(Tutorial::activate(8));
    EXPECT_EQ(box->getParent(), book());
    settle();
    EXPECT_EQ(box->getParent(), nullptr);
    box->release();

    ASSERT_TRUE(Tutorial::activate(9));
    ASSERT_TRUE(Tutorial::activate(10));
    box = currentPopup;
    ASSERT_NE(box, nullptr);
    box->retain();
    controller()->setState(kState_Map);
    // Waits just long enough for the screen swap, plus one frame. A full settle() would also give
    // a fading box time to vanish and hide the difference between fading and removal at once.
    wait(kScreenFadeSeconds + 1.0 / 60);
    EXPECT_EQ(Tutorial::getCurrent(), 11);
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_EQ(currentPopup, nullptr);
    box->release();
}

TEST_F(TutorialTest, Step301RunsWhateverTheCurrentStepAndPushesItsDialogEachTime) {
    startLevel("1");
    ASSERT_EQ(Tutorial::getCurrent(), 1);
    EXPECT_TRUE(Tutorial::activate(301));
    EXPECT_TRUE(Tutorial::activate(301));
    EXPECT_EQ(Tutorial::getCurrent(), 301);
    ASSERT_EQ(controller()->getDialogs().size(), 2u);
    EXPECT_EQ(controller()->getDialogs().back()->getClassName(), "OneShotDialog");
    // The name is still held here; the bar drops it when a rebuild puts the marker on the matching
    // button.
    EXPECT_EQ(controller()->getNavigationBar()->getHighlight(), "ui.ARENA");
}

TEST_F(TutorialTest, TheSecondBattleLetsOnlyTheSpellBeCastAndKeepsTheSpellBoxUntilTapped) {
    learnFireball(true);
    startLevel("2");
    EXPECT_EQ(Tutorial::getCurrent(), 101);
    EXPECT_FALSE(game()->getGrid()->isActive());
    tap(element("tutorial:101"));
    EXPECT_EQ(Tutorial::getCurrent(), 102);
    settle();
    // A basic attack of one colour fizzles while the lesson asks for the spell.
    Grid* grid = game()->getGrid();
    ASSERT_EQ(grid->get(2, 2)->type, kGemType_Fire);
    int movesBefore = game()->getMoves();
    std::vector<Chain> cells;
    // The second link points at the first, so the vector must not reallocate between the two
    // push_back calls. Without the reserve, &cells[0] could dangle.
    cells.reserve(2);
    cells.push_back({2, 2, kGemType_Fire, nullptr});
    cells.push_back({3, 2, kGemType_Fire, &cells[0]});
    // The chain is handed over by its last link, which leads back to the first. A refused cast
    // returns false and costs no move.
    EXPECT_FALSE(game()->onCastSpell(&cells[1]));
    EXPECT_EQ(game()->getMoves(), movesBefore);

    // The square of three fire gems and one air gem is the fireball.
    drawChain({{2, 2}, {3, 2}, {3, 3}, {2, 3}});
    // The cast carries the lesson past step 103 to 104 in one go, yet the box of 103 stays up
    // until it is tapped.
    EXPECT_EQ(Tutorial::getCurrent(), 104);
    EXPECT_TRUE(hasElement("tutorial:103"));
    tap(element("tutorial:103"));
    settle();
    EXPECT_FALSE(hasElement("tutorial:103"));
    EXPECT_EQ(currentPopup, nullptr);
}

TEST_F(TutorialTest, ARoundStartEndsTheLessonAndTakesItsBoxAway) {
    startLevel("1");
    Popup* box = currentPopup;
    ASSERT_NE(box, nullptr);
    box->retain();
    // Level "3" brings no step of its own here, so the current step falls back to -1 instead of
    // moving to another lesson.
    startLevel("3");
    EXPECT_EQ(Tutorial::getCurrent(), -1);
    EXPECT_EQ(box->getParent(), nullptr);
    box->release();
}

} // namespace
