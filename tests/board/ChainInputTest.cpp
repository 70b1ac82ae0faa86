/*
 * Drives the board with touches and checks the chain it builds, the glows and lines that show it,
 * the sounds, and what reaches the cast receiver. A touch down starts a chain, moves extend it or
 * cut it back, and the lift either casts it or cancels it, after which chain, glows and lines are
 * cleared. The fixture's receiver records the chain and returns receiverAnswer: true has the gems
 * replaced, false keeps them. Tap-to-chain mode differs in that the chain survives the lift and
 * waits for further taps.
 */
#include "BoardFixture.h"

#include "data/PlayerOptions.h"
#include "engine/nodes/LineNode.h"
#include "presentation/SoundManager.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

TEST_F(BoardFixture, TapOnOneGemHandsAOneCellChainAndAFizzleKeepsTheGem) {
    // Makes the receiver refuse the chain, so the same gem object must still be in the cell
    // afterwards.
    receiverAnswer = false;
    Gem* gem = grid->get(2, 2);
    down(at(2, 2));
    // The chain exists from the touch down on, before any move.
    EXPECT_EQ(chainCells(), (Cells{{2, 2}}));
    EXPECT_EQ(glowCount(), 1);
    up(at(2, 2));
    ASSERT_EQ(casts.size(), 1u);
    EXPECT_EQ(casts[0].cells, (Cells{{2, 2}}));
    EXPECT_EQ(casts[0].types, std::vector<GemType>{gem->type});
    EXPECT_EQ(grid->get(2, 2), gem);
    EXPECT_EQ(grid->chain, nullptr);
    EXPECT_EQ(grid->currentTouch, Grid::kNoTouch);
    EXPECT_EQ(glowCount(), 0);
    // The whole log is compared, so a fizzle may add no sound of its own beyond the end of the
    // hum.
    EXPECT_EQ(sounds,
              (std::vector<std::string>{kSoundEffect_SelectGem, Grid::kHumStarted, Grid::kHumStopped}));
}

TEST_F(BoardFixture, AUsedChainIsHandedHeadFirstAndItsGemsAreReplaced) {
    Gem* kept = grid->get(3, 3);
    // Kinds are noted before the cast, because these cells hold other gems afterwards.
    GemType kinds[3] = {typeAt(0, 0), typeAt(1, 1), typeAt(2, 1)};
    draw({{0, 0}, {1, 1}, {2, 1}});
    EXPECT_EQ(glowCount(), 3);
    // Lines join neighbouring links, so three gems need two segments and a single gem none.
    EXPECT_EQ(grid->chainLines->segmentCount(), 2u);
    EXPECT_EQ(count(kSoundEffect_SelectGem), 3);
    // The lift need not be exactly on the centre: this point is about 14 away from it, well within
    // reach of the head.
    up(at(2, 1, 10, -10));
    ASSERT_EQ(casts.size(), 1u);
    EXPECT_EQ(casts[0].cells, (Cells{{2, 1}, {1, 1}, {0, 0}}));
    EXPECT_EQ(casts[0].types, (std::vector<GemType>{kinds[2], kinds[1], kinds[0]}));
    EXPECT_EQ(grid->chainLines->segmentCount(), 0u);
    EXPECT_EQ(glowCount(), 0);
    // Column 3 lost no gem, so the one at (3, 3) must be the same object and not merely the same
    // kind.
    EXPECT_EQ(grid->get(3, 3), kept);
    settle();
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 5; ++row) {
            ASSERT_NE(grid->get(col, row), nullptr);
            EXPECT_EQ(grid->get(col, row)->sprite->getPosition(),
                      lx::Vec2((col - 2) * 80.f, (row - 2) * 100.f));
        }
    // The count is the board's four own children plus one sprite for each cell. Replaced sprites
    // left behind would push it higher.
    EXPECT_EQ(grid->getChildrenCount(), 4u + 25u) << "removed sprites are gone from the board";
}

TEST_F(BoardFixture, GlowsAndLinesFollowTheChain) {
    draw({{1, 1}, {2, 2}, {3, 2}});
    ASSERT_EQ(glowCount(), 3);
    // Glows are matched by position alone, because their order in the layer is not part of what is
    // checked.
    for (lx::Node* glow : grid->glowLayer->getChildren()) {
        bool onChainGem = glow->getPosition() == spriteAt(1, 1) || glow->getPosition() == spriteAt(2, 2) ||
                          glow->getPosition() == spriteAt(3, 2);
        EXPECT_TRUE(onChainGem);
    }
    EXPECT_EQ(grid->chainLines->segmentCount(), 2u);
    // (0, 4) is far from the head at (3, 2), so this lift cancels, and the glows and lines must go
    // without a cast.
    up(at(0, 4));
    EXPECT_TRUE(casts.empty());
    EXPECT_EQ(glowCount(), 0);
    EXPECT_EQ(grid->chainLines->segmentCount(), 0u);
}

// One finger position and whether it counts as touching the cell. (-20, 25) gives 0.5 + 0.5 = 1
// and lies just on the border, so it counts; (-21, 26) gives 0.525 + 0.52 = 1.045 and does not.
struct RhombusCase {
    float dx, dy; // from the centre of cell (2, 2), approached from the head at (1, 2)
    bool added;
};

class RhombusTest : public BoardFixture, public ::testing::WithParamInterface<RhombusCase> {};

TEST_P(RhombusTest, OnlyTheRhombusBetweenTheSideMidpointsCounts) {
    const RhombusCase& c = GetParam();
    down(at(1, 2));
    // The target is a direct neighbour of the head, so only the finger's place within the cell
    // decides whether it is added.
    move(at(2, 2, c.dx, c.dy));
    EXPECT_EQ(chainCells(), c.added ? (Cells{{1, 2}, {2, 2}}) : (Cells{{1, 2}}));
    // The first cell has already sounded once on the touch down, hence 2 when the second is added
    // and 1 when it is not.
    EXPECT_EQ(count(kSoundEffect_SelectGem), c.added ? 2 : 1);
}

// Half-widths 40 and 50: inside when |dx| / 40 + |dy| / 50 <= 1.
INSTANTIATE_TEST_SUITE_P(Offsets, RhombusTest,
                         ::testing::Values(RhombusCase{0, 0, true}, RhombusCase{-39, 0, true},
                                           RhombusCase{0, 49, true}, RhombusCase{-20, 25, true},
                                           RhombusCase{20, -25, true}, RhombusCase{20, 25, true},
                                           RhombusCase{-20, -25, true}, RhombusCase{-20, 24, true},
                                           RhombusCase{-21, 26, false}, RhombusCase{-30, 20, false},
                                           RhombusCase{-38, 45, false}, RhombusCase{38, -45, false},
                                           RhombusCase{35, 40, false}));

// An offset of (36, 44) gives 0.9 + 0.88 = 1.78, well outside the rhombus. The same test guards
// both ways of changing a chain, so brushing a corner does no harm in either direction.
TEST_F(BoardFixture, ACornerPositionNeitherAddsNorCutsBack) {
    draw({{0, 0}, {1, 0}, {1, 1}});
    move(at(1, 0, 36, 44));   // corner of the earlier cell (1, 0)
    move(at(2, 1, -36, -44)); // corner of the neighbour (2, 1)
    EXPECT_EQ(chainCells(), (Cells{{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_EQ(count(kSoundEffect_DeselectGem), 0);
}

// Seen from either side cell, (2, 1) or (1, 2), this straight path keeps |dx| / 40 + |dy| / 50 at
// 2 the whole way, twice the limit, so neither can slip into the chain.
TEST_F(BoardFixture, ADiagonalSlideThroughTheSharedCornerAddsOnlyTheDiagonalCell) {
    down(at(1, 1));
    // From the centre of (1, 1) to the centre of (2, 2) in steps of about 4 points.
    for (int i = 1; i <= 32; ++i)
        move(at(1, 1, 80.f * i / 32, 100.f * i / 32));
    EXPECT_EQ(chainCells(), (Cells{{1, 1}, {2, 2}}));
    // A path bent slightly around the corner still keeps to the corner zones of the side cells.
    down(at(3, 3), 2);
    move(at(3, 3, 36, -40), 2);
    // This point lies in cell (4, 3), at (-39, -47) from its centre. That gives 0.975 + 0.94, so
    // the side cell is not added although the finger is inside it.
    move(at(3, 3, 41, -47), 2);
    move(at(3, 3, 45, -52), 2);
    move(at(4, 2), 2);
    EXPECT_EQ(chainCells(), (Cells{{3, 3}, {4, 2}}));
}

TEST_F(BoardFixture, SlidingBackOntoAnEarlierCellCutsEverythingAfterItWithOneDeselect) {
    draw({{0, 0}, {1, 0}, {2, 1}, {1, 1}});
    ASSERT_EQ(chainCells().size(), 4u);
    // Small steps put many moves inside the rhombus of (1, 0). The first one cuts off (2, 1) and
    // (1, 1) together; the later ones find that cell already the head, so no second deselect
    // sounds.
    for (int i = 1; i <= 25; ++i)
        move(at(1, 1, 0, -100.f * i / 25));
    EXPECT_EQ(chainCells(), (Cells{{0, 0}, {1, 0}}));
    EXPECT_EQ(count(kSoundEffect_DeselectGem), 1);
    EXPECT_EQ(glowCount(), 2);
    EXPECT_EQ(grid->chainLines->segmentCount(), 1u);
    // Staying on the head changes nothing; any earlier cell, not only the previous one, cuts back.
    move(at(1, 0, 5, 5));
    EXPECT_EQ(count(kSoundEffect_DeselectGem), 1);
    // A new touch down starts over from (0, 0), even though the previous chain was still being
    // held.
    draw({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}});
    move(at(1, 0));
    EXPECT_EQ(chainCells(), (Cells{{0, 0}, {1, 0}}));
}

// Neighbours are at most one column and one row away, diagonals included. From (0, 0) both (2, 0)
// and (0, 2) are too far, but once (1, 1) is the head, (2, 0) is a diagonal step and joins.
TEST_F(BoardFixture, ACellThatIsNotANeighbourOfTheHeadIsIgnored) {
    down(at(0, 0));
    move(at(2, 0));
    move(at(0, 2));
    EXPECT_EQ(chainCells(), (Cells{{0, 0}}));
    move(at(1, 1));
    move(at(2, 0));
    EXPECT_EQ(chainCells(), (Cells{{0, 0}, {1, 1}, {2, 0}}));
}

// The limit is a circle around the head's centre, not the outline of its cell. (-56, 56) is about
// 79.2 away and casts, while (-57, 57) is about 80.6 away and does not. At exactly 80 the lift
// already cancels.
struct LiftCase {
    float dx, dy; // lift point from the centre of the head (2, 2)
    bool casts;
};

class LiftTest : public BoardFixture, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(LiftTest, CastsOnlyWithinOneCellWidthOfTheHeadCentre) {
    const LiftCase& c = GetParam();
    draw({{1, 2}, {2, 2}});
    up(at(2, 2, c.dx, c.dy));
    EXPECT_EQ(casts.size(), c.casts ? 1u : 0u);
    EXPECT_EQ(grid->chain, nullptr);
    // The hum has to end exactly once whether the lift casts or cancels.
    EXPECT_EQ(count(Grid::kHumStopped), 1);
    EXPECT_EQ(count(kSoundEffect_DeselectGem), 0) << "a cancel is silent";
}

INSTANTIATE_TEST_SUITE_P(Distances, LiftTest,
                         ::testing::Values(LiftCase{79.2f, 0, true}, LiftCase{80, 0, false},
                                           LiftCase{0, -79.2f, true}, LiftCase{0, 80, false},
                                           LiftCase{-56, 56, true}, LiftCase{-57, 57, false}));

TEST_F(BoardFixture, LiftingJustOutsideTheBoardNearAnEdgeCellCasts) {
    draw({{4, 3}, {4, 2}});
    // Being off the board is not enough to cancel: the distance of 45 from the head is what
    // counts, and it is below 80.
    lx::Vec2 outside = at(4, 2, 45, 0); // the board's right edge is 40 points from the centre
    move(outside);
    EXPECT_EQ(chainCells(), (Cells{{4, 3}, {4, 2}}));
    up(outside);
    ASSERT_EQ(casts.size(), 1u);
    EXPECT_EQ(casts[0].cells, (Cells{{4, 2}, {4, 3}}));
    // Far outside cancels.
    draw({{0, 0}, {0, 1}});
    // 85 points from the head is past the limit, so the count of casts stays at the one from
    // before.
    up(at(0, 1, -85, 0));
    EXPECT_EQ(casts.size(), 1u);
}

TEST_F(BoardFixture, AnInactiveBoardClaimsNoTouch) {
    grid->setActive(false);
    down(at(2, 2));
    move(at(2, 3));
    up(at(2, 3));
    EXPECT_EQ(grid->chain, nullptr);
    EXPECT_EQ(glowCount(), 0);
    EXPECT_TRUE(casts.empty());
    // An empty log also shows that the hum did not start for a touch the board refused.
    EXPECT_TRUE(sounds.empty());
}

TEST_F(BoardFixture, ATouchBeginningOffTheBoardIsNotClaimed) {
    // The board reaches 250 points above its centre, so this touch starts 10 points too high.
    // Moving onto the board later does not help, since a touch is claimed when it begins or not at
    // all.
    down(at(2, 2, 0, 260)); // above the top row
    move(at(2, 4));
    up(at(2, 4));
    EXPECT_EQ(grid->chain, nullptr);
    EXPECT_TRUE(casts.empty());
    EXPECT_TRUE(sounds.empty());
}

TEST_F(BoardFixture, APlatformCancelEndsTheChainAsACancelAndStopsTheHum) {
    draw({{0, 0}, {1, 0}, {2, 0}});
    // The fixture has no helper for a cancel, so the event is sent directly and followed by the
    // usual tick.
    lx::Director::get()->getTouchDispatcher()->touchCancelled(1);
    tick();
    EXPECT_EQ(grid->chain, nullptr);
    // The touch must be released as well as the chain, so that the board is left tied to no
    // finger.
    EXPECT_EQ(grid->currentTouch, Grid::kNoTouch);
    EXPECT_TRUE(casts.empty());
    EXPECT_EQ(sounds.back(), Grid::kHumStopped);
    EXPECT_EQ(glowCount(), 0);
    EXPECT_EQ(grid->chainLines->segmentCount(), 0u);
    // The board takes the next chain normally.
    down(at(3, 3));
    up(at(3, 3));
    EXPECT_EQ(casts.size(), 1u);
}

TEST_F(BoardFixture, ASecondFingerTakesTheChainOver) {
    draw({{0, 0}, {1, 0}});
    down(at(3, 3), 2);
    EXPECT_EQ(chainCells(), (Cells{{3, 3}}));
    // (2, 0) would be a valid next cell for the first finger's old chain, so this shows that its
    // moves no longer count.
    move(at(2, 0), 1);
    EXPECT_EQ(chainCells(), (Cells{{3, 3}}));
    // A lift right on the old head would have cast before the takeover. Now it must neither cast
    // nor end the second finger's chain.
    up(at(1, 0), 1);
    EXPECT_TRUE(casts.empty()) << "the first finger's lift casts nothing";
    EXPECT_EQ(chainCells(), (Cells{{3, 3}}));
    move(at(3, 4), 2);
    up(at(3, 4), 2);
    ASSERT_EQ(casts.size(), 1u);
    EXPECT_EQ(casts[0].cells, (Cells{{3, 4}, {3, 3}}));
}

// A null receiver is treated like one that returns false: the chain is cleared and the gem stays.
TEST_F(BoardFixture, WithoutAReceiverEveryChainFizzles) {
    grid->setCastReceiver(nullptr);
    Gem* gem = grid->get(1, 1);
    down(at(1, 1));
    up(at(1, 1));
    EXPECT_EQ(grid->get(1, 1), gem);
    EXPECT_EQ(grid->chain, nullptr);
}

// The same visits build the same chain and cast the same cells, whether a finger drags through the
// cells' centres and lifts on the last one, or taps each in turn and then taps the head (tap-to-chain).
struct ChainCase {
    const char* what;
    // Cells in the order the finger reaches them, including those that the board should ignore or
    // treat as a step back.
    Cells visits;
    Cells chain; // after the last visit, first cell first
};

enum class Input { Drag, Taps };

class ChainCaseTest : public BoardFixture,
                      public ::testing::WithParamInterface<std::tuple<ChainCase, Input>> {
  protected:
    // The tap option is static, so it is switched off here for the tests that follow, including
    // after a failed ASSERT.
    void TearDown() override {
        PlayerOptions::setTapChain(false);
        BoardFixture::TearDown();
    }
    void tapAt(int col, int row) {
        down(at(col, row));
        up(at(col, row));
    }
};

TEST_P(ChainCaseTest, BuildsCutsBackAndCastsTheSameWayByDragOrByTaps) {
    const ChainCase& c = std::get<0>(GetParam());
    bool taps = std::get<1>(GetParam()) == Input::Taps;
    // Set before the first touch, so that the whole chain is built in one mode.
    PlayerOptions::setTapChain(taps);
    if (taps) {
        for (auto [col, row] : c.visits)
            tapAt(col, row);
    } else {
        draw(c.visits);
    }
    EXPECT_EQ(chainCells(), c.chain) << c.what;
    EXPECT_TRUE(casts.empty()) << c.what;
    EXPECT_EQ(glowCount(), static_cast<int>(c.chain.size()));
    // A chain has one line fewer than it has gems, so the "one gem" case expects 0.
    EXPECT_EQ(grid->chainLines->segmentCount(), c.chain.size() - 1);
    // Both counts are taken before the casting touch, so the checks at the end see only what that
    // touch adds.
    int selects = count(kSoundEffect_SelectGem), deselects = count(kSoundEffect_DeselectGem);
    auto [headCol, headRow] = c.chain.back();
    // Taps have left the chain waiting with no finger down, so casting takes one more tap on the
    // head. A drag still holds the finger there and only has to lift it.
    if (taps)
        tapAt(headCol, headRow);
    else
        up(at(headCol, headRow));
    ASSERT_EQ(casts.size(), 1u) << c.what;
    // Expected chains are written first cell first, while the receiver gets the head first.
    Cells headFirst(c.chain.rbegin(), c.chain.rend());
    EXPECT_EQ(casts[0].cells, headFirst) << c.what;
    EXPECT_EQ(grid->chain, nullptr);
    EXPECT_EQ(count(kSoundEffect_SelectGem), selects) << "casting selects nothing more";
    EXPECT_EQ(count(kSoundEffect_DeselectGem), deselects);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChainCaseTest,
    ::testing::Combine(
        ::testing::Values(
            ChainCase{"a row", {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
            ChainCase{"diagonals", {{1, 1}, {2, 2}, {3, 1}}, {{1, 1}, {2, 2}, {3, 1}}},
            ChainCase{"one gem", {{2, 2}}, {{2, 2}}},
            ChainCase{"a cell that is not a neighbour", {{0, 0}, {2, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
            ChainCase{"back to the previous cell", {{0, 0}, {1, 0}, {2, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
            ChainCase{"back to an earlier cell", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 0}}, {{0, 0}}}),
        ::testing::Values(Input::Drag, Input::Taps)),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "a row"
        // becomes "a_row_by_drag" or "a_row_by_taps". The suffix also keeps the two runs of one
        // case apart.
        std::string name = std::get<0>(info.param).what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name + (std::get<1>(info.param) == Input::Taps ? "_by_taps" : "_by_drag");
    });

// Runs the whole test in tap-to-chain mode and switches the static option off again afterwards, so
// that it does not reach the drag tests.
class TapChainTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        PlayerOptions::setTapChain(true);
    }
    void TearDown() override {
        PlayerOptions::setTapChain(false);
        BoardFixture::TearDown();
    }
    void tapAt(lx::Vec2 p) {
        down(p);
        up(p);
    }
};

TEST_F(TapChainTest, ATapOffTheBoardDropsTheTappedChainWithoutCasting) {
    tapAt(at(1, 1));
    tapAt(at(2, 1));
    ASSERT_EQ(chainCells(), (Cells{{1, 1}, {2, 1}}));
    // 260 points above the centre of the middle row is 10 above the board's top edge. With a chain
    // waiting, a touch there counts as giving it up.
    tapAt(at(2, 2, 0, 260));
    EXPECT_EQ(grid->chain, nullptr);
    EXPECT_EQ(glowCount(), 0);
    EXPECT_EQ(grid->chainLines->segmentCount(), 0u);
    EXPECT_TRUE(casts.empty());
    EXPECT_EQ(count(kSoundEffect_DeselectGem), 0) << "a cancel is silent";
}

TEST_F(TapChainTest, ADragContinuesATappedChainAndCastsWhereItLifts) {
    tapAt(at(0, 0));
    tapAt(at(1, 0));
    // From the head on through two more cells, lifting on the last.
    down(at(1, 0));
    move(at(2, 0));
    move(at(3, 1));
    up(at(3, 1));
    ASSERT_EQ(casts.size(), 1u);
    EXPECT_EQ(casts[0].cells, (Cells{{3, 1}, {2, 0}, {1, 0}, {0, 0}}));
    // A drag beginning on an earlier cell cuts back to it and goes on from there.
    tapAt(at(0, 4));
    tapAt(at(1, 4));
    tapAt(at(2, 4));
    // The touch down alone drops (2, 4), which leaves (1, 4) as the head for the drag to go on
    // from.
    down(at(1, 4));
    move(at(1, 3));
    EXPECT_EQ(chainCells(), (Cells{{0, 4}, {1, 4}, {1, 3}}));
    // (4, 0) is several cells away from the head at (1, 3), so the tapped part of the chain is
    // lost together with the dragged part.
    up(at(4, 0));
    EXPECT_EQ(casts.size(), 1u) << "lifting far from the head cancels, as a drag does";
    EXPECT_EQ(grid->chain, nullptr);
}

TEST_F(TapChainTest, TheHumStopsBetweenTapsAndATurnOverDropsAWaitingChain) {
    tapAt(at(3, 3));
    // The hum follows the finger and not the chain: it ends with each lift, although the chain is
    // still waiting.
    EXPECT_EQ(sounds.back(), Grid::kHumStopped);
    // Deactivating the board has to drop the waiting chain. If it survived, the tap on (3, 3)
    // further down would land on its head and cast it.
    grid->setActive(false);
    EXPECT_EQ(grid->chain, nullptr);
    EXPECT_EQ(glowCount(), 0);
    grid->setActive(true);
    tapAt(at(3, 3));
    EXPECT_EQ(chainCells(), (Cells{{3, 3}})) << "a new chain starts, nothing is cast";
    EXPECT_TRUE(casts.empty());
}

} // namespace
