/*
 * Checks the board operations that spells and scripted layouts use: destroying, converting and
 * crystallising gems, scrambling, presets and the highlight of a preset's route. A test usually
 * loads a known layout with fill(), calls one operation, then compares the cells with that layout.
 * Operations that take a chain leave its gems in place, and OwnedChain builds such a chain without
 * any touch. Cells change at once while sprites fade or fall over later ticks, so types are read
 * straight away and final positions after settle().
 */
#include "BoardFixture.h"

#include "data/PlayerOptions.h"

#include <algorithm>

namespace {

constexpr GemType F = kGemType_Fire, E = kGemType_Earth, W = kGemType_Water, A = kGemType_Air,
                  G = kGemType_Gold;

// board[col][row], row 0 at the bottom.
const std::vector<std::vector<GemType>> kMixed = {
    {F, E, W, A, E}, {E, W, A, E, W}, {W, A, F, W, A}, {A, E, W, A, E}, {E, W, A, F, W},
};

// The chain as the board would hand it: the last cell is the head.
struct OwnedChain {
    // The nodes carry kGemType_None instead of the real kinds, so an operation given this chain
    // has to recognise its gems by column and row.
    explicit OwnedChain(const std::vector<std::pair<int, int>>& cells) {
        for (const auto& c : cells)
            nodes.push_back(new Chain{c.first, c.second, kGemType_None, nullptr});
        // Links run backwards: {2, 1}, {2, 2} gives the head (2, 2), whose next is (2, 1), whose
        // next is null.
        for (size_t i = 1; i < nodes.size(); ++i)
            nodes[i]->next = nodes[i - 1];
    }
    // The nodes belong to this object, so the board must not free a chain that it gets from
    // head().
    ~OwnedChain() {
        for (Chain* n : nodes)
            delete n;
    }
    // An empty chain gives null, which the operations take as nothing to protect.
    Chain* head() const { return nodes.empty() ? nullptr : nodes.back(); }
    std::vector<Chain*> nodes;
};

TEST_F(BoardFixture, DestroyLeavesChainedGemsAndEmptiesTheOthers) {
    fill(kMixed);
    OwnedChain chain({{2, 1}, {2, 2}});
    Gem* protectedFire = grid->get(2, 2);
    // The layout has fire at (0, 0), (2, 2) and (4, 3). The chain covers (2, 2), so two are
    // destroyed.
    EXPECT_EQ(grid->destroyGemsOfType(kGemType_Fire, chain.head()), 2);
    EXPECT_EQ(grid->get(0, 0), nullptr);
    EXPECT_EQ(grid->get(4, 3), nullptr);
    EXPECT_EQ(grid->get(2, 2), protectedFire);
    // Besides its gem sprites the board has four children of its own. Two of the 25 gems are gone
    // and nothing has refilled their cells yet.
    EXPECT_EQ(grid->getChildrenCount(), 4u + 23u);
    EXPECT_EQ(grid->destroyGemsOfType(kGemType_Fire, chain.head()), 0) << "empty cells are skipped";
}

TEST_F(BoardFixture, ConvertReplacesInPlaceWithAFadeInAndNoFall) {
    fill(kMixed);
    grid->convertGemsOfType(kGemType_Water, kGemType_Air, nullptr);
    int waterCells = 0;
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 5; ++row) {
            // The expected board comes from the layout rather than from the grid, so a change to a
            // gem of another kind would show up too.
            bool wasWater = kMixed[col][row] == W;
            waterCells += wasWater;
            EXPECT_EQ(typeAt(col, row), wasWater ? A : kMixed[col][row]);
            // Sprite positions are relative to the board's centre, where cell (2, 2) lies at the
            // origin. Checking them before any tick shows that new gems start in their own cell
            // instead of dropping in.
            EXPECT_EQ(spriteAt(col, row), lx::Vec2((col - 2) * 80.f, (row - 2) * 100.f));
            if (wasWater) {
                EXPECT_EQ(grid->get(col, row)->sprite->getOpacity(), 0);
            }
        }
    EXPECT_EQ(waterCells, 8);
    // Five of the fade's six ticks leave the gem short of full opacity, and the next one completes
    // it.
    tick(5);
    EXPECT_LT(grid->get(0, 2)->sprite->getOpacity(), 255);
    tick(1);
    EXPECT_EQ(grid->get(0, 2)->sprite->getOpacity(), 255) << "0.1 s is six ticks";
    EXPECT_EQ(spriteAt(0, 2), lx::Vec2(-160, 0));
    EXPECT_EQ(grid->getChildrenCount(), 4u + 25u);
}

TEST_F(BoardFixture, CrystalsOverAKindSpareTheChain) {
    fill(kMixed);
    OwnedChain chain({{0, 1}});
    grid->makeCrystalsOverGemsOfType(kGemType_Earth, chain.head());
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 5; ++row) {
            // Earth at (0, 1) is in the chain and stays earth, while earth elsewhere turns to
            // gold.
            GemType expected = kMixed[col][row] == E && !(col == 0 && row == 1) ? G : kMixed[col][row];
            EXPECT_EQ(typeAt(col, row), expected) << col << "," << row;
        }
}

TEST_F(BoardFixture, RandomCrystalsPickUnprotectedNonGoldGems) {
    fill(kMixed);
    OwnedChain chain({{0, 0}, {1, 0}, {2, 0}});
    // The layout holds no gold, so the gold counted afterwards comes from this call alone. The
    // chain takes three of the 25 cells, leaving 22 candidates.
    grid->createRandomCrystalGems(5, chain.head());
    int gold = 0;
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 5; ++row)
            gold += typeAt(col, row) == G;
    EXPECT_EQ(gold, 5);
    for (int col = 0; col < 3; ++col)
        EXPECT_NE(typeAt(col, 0), G);
    // More than there are candidates: every candidate turns gold, nothing else.
    grid->createRandomCrystalGems(100, chain.head());
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(typeAt(col, row), row == 0 && col < 3 ? kMixed[col][row] : G) << col << "," << row;
}

TEST_F(BoardFixture, RandomCrystalsWithNoCandidatesChangeNothing) {
    // 24 gold gems and one chained fire gem leave nothing to choose from.
    fill({{G, G, G, G, G}, {G, G, G, G, G}, {G, G, F, G, G}, {G, G, G, G, G}, {G, G, G, G, G}});
    OwnedChain chain({{2, 2}});
    // Comparing gem pointers also catches gold being replaced by new gold, which a comparison of
    // types would miss.
    std::vector<Gem*> before(grid->cells, grid->cells + 25);
    grid->createRandomCrystalGems(8, chain.head());
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(grid->cells[i], before[i]);
    EXPECT_EQ(typeAt(2, 2), F);
}

TEST_F(BoardFixture, RandomCrystalsShuffleTheCellListWithTheGamesGenerator) {
    fill(kMixed);
    // Seeding comes after fill(), so numbers drawn while filling cannot shift the sequence
    // compared below.
    srand48(1234);
    grid->createRandomCrystalGems(3, nullptr);
    // The same draws, by hand: list column by column, Fisher-Yates from index 1, first three cells.
    srand48(1234);
    std::vector<std::pair<int, int>> order;
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 5; ++row)
            order.push_back({col, row});
    // The divisor grows with the index, so the first step draws from 0 to 1 and the last from 0 to
    // 24. Changing the list order, the start index or the number of draws in the board's shuffle
    // would pick other cells and fail this test.
    for (size_t i = 1; i < order.size(); ++i)
        std::swap(order[i], order[lrand48() % (i + 1)]);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(typeAt(order[i].first, order[i].second), G);
    int gold = 0;
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 5; ++row)
            gold += typeAt(col, row) == G;
    EXPECT_EQ(gold, 3);
}

TEST_F(BoardFixture, ScrambleWithAChainDropsTheChainedGemsToTheBottomOfTheirColumns) {
    fill(kMixed);
    // Column 2 holds two chained gems, and the chain lists the upper one first. They must land in
    // height order, row 2 below row 4, whatever their order in the chain.
    OwnedChain chain({{1, 3}, {2, 4}, {2, 2}});
    Gem* g13 = grid->get(1, 3);
    Gem* g24 = grid->get(2, 4);
    Gem* g22 = grid->get(2, 2);
    grid->scramble(chain.head());
    // The cells are already rearranged when scramble returns. The sprites get there only after
    // settle().
    EXPECT_EQ(grid->get(1, 0), g13);
    EXPECT_EQ(grid->get(2, 0), g22);
    EXPECT_EQ(grid->get(2, 1), g24);
    settle();
    EXPECT_EQ(g13->sprite->getPosition(), lx::Vec2(-80, -200));
    EXPECT_EQ(g22->sprite->getPosition(), lx::Vec2(0, -200));
    EXPECT_EQ(g24->sprite->getPosition(), lx::Vec2(0, -100));
    for (int i = 0; i < 25; ++i)
        ASSERT_NE(grid->cells[i], nullptr);
}

TEST_F(BoardFixture, ScrambleRebuildsAQueuedBoardExactly) {
    fill(kMixed);
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(typeAt(col, row), kMixed[col][row]);
    // 25 queued kinds for 25 cells: anything left over would leak into the next refill.
    EXPECT_TRUE(grid->presetQueue.empty());
}

TEST_F(BoardFixture, PresetOneLaysOutItsBoard) {
    grid->presetQueue.clear();
    grid->preset(1);
    // Top row first, as the board is seen.
    const GemType rows[5][5] = {
        {A, F, E, W, E}, {F, W, F, F, F}, {E, A, E, W, F}, {F, W, F, A, E}, {E, A, E, W, F},
    };
    for (int r = 0; r < 5; ++r)
        for (int col = 0; col < 5; ++col)
            EXPECT_EQ(typeAt(col, 4 - r), rows[r][col]) << col << "," << 4 - r;
    EXPECT_TRUE(grid->presetQueue.empty());
    settle();
    EXPECT_EQ(spriteAt(4, 4), lx::Vec2(160, 200));
    EXPECT_EQ(grid->getChildrenCount(), 4u + 25u);
}

TEST_F(BoardFixture, PresetTwoLeavesFireRandomFireRandomQueued) {
    grid->preset(2);
    EXPECT_EQ(typeAt(2, 2), F);
    EXPECT_EQ(typeAt(2, 3), F);
    EXPECT_EQ(typeAt(2, 4), A);
    EXPECT_EQ(typeAt(3, 2), F);
    EXPECT_EQ(typeAt(3, 3), A);
    EXPECT_EQ(typeAt(3, 4), F);
    // kGemType_None in the queue leaves that gem's kind to chance.
    EXPECT_EQ(grid->presetQueue, (std::deque<GemType>{F, kGemType_None, F, kGemType_None}));
    settle();

    // Cast the highlighted square: the four new gems of columns 2 and 3 take the queue in refill order.
    grid->flashPreset(2);
    // Both columns lose rows 2 and 3. The gem in row 4 falls to row 2, and new ones fill rows 3
    // and 4.
    draw({{2, 2}, {3, 2}, {3, 3}, {2, 3}});
    up(at(2, 3));
    ASSERT_EQ(casts.size(), 1u);
    // Refilling goes column by column from below: the queue's fire goes to (2, 3), a random kind
    // to (2, 4), fire to (3, 3) and a random kind to (3, 4).
    EXPECT_EQ(typeAt(2, 3), F);
    EXPECT_EQ(typeAt(3, 3), F);
    EXPECT_NE(typeAt(2, 4), G);
    EXPECT_NE(typeAt(3, 4), G);
    EXPECT_TRUE(grid->presetQueue.empty());
}

TEST_F(BoardFixture, AnyOtherPresetRefillsAtRandomAndKeepsTheQueue) {
    grid->presetQueue = {W};
    Gem* old = grid->get(0, 0);
    grid->preset(7);
    // A different gem object shows that the cell was refilled even if the kind happens to match.
    EXPECT_NE(grid->get(0, 0), old);
    EXPECT_EQ(typeAt(0, 0), W) << "the queue still feeds the first new gem";
    EXPECT_TRUE(grid->presetQueue.empty());
}

TEST_F(BoardFixture, FlashPresetPulsesTheFireRouteAndDimsTheRest) {
    grid->preset(1);
    settle();
    grid->flashPreset(1);
    const std::vector<std::pair<int, int>> lit = {{0, 3}, {1, 4}, {2, 3}, {3, 3}, {4, 3}, {4, 2}};
    auto isLit = [&](int col, int row) {
        return std::find(lit.begin(), lit.end(), std::make_pair(col, row)) != lit.end();
    };
    for (const auto& c : lit)
        EXPECT_EQ(typeAt(c.first, c.second), F);
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 5; ++row) {
            // Lit and dimmed gems both carry an action under this tag. What tells them apart is
            // that only the pulse repeats forever.
            lx::Action* action = grid->get(col, row)->sprite->getActionByTag(Grid::kFlashActionTag);
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(action->isForever(), isLit(col, row));
        }
    tick(30); // 0.5 s: the lit gems reach 160, the others 60
    EXPECT_EQ(grid->get(0, 3)->sprite->getOpacity(), 160);
    EXPECT_EQ(grid->get(0, 0)->sprite->getOpacity(), 60);
    tick(30);
    EXPECT_EQ(grid->get(0, 3)->sprite->getOpacity(), 255);
    EXPECT_EQ(grid->get(0, 0)->sprite->getOpacity(), 60);
    // A full pulse is 30 ticks down, 30 up and 12 at rest, so the gem is still at 255 here and
    // starts to fade in the ticks that follow.
    tick(12); // the 0.2 s pause, then down again
    EXPECT_EQ(grid->get(0, 3)->sprite->getOpacity(), 255);
    tick(6);
    EXPECT_LT(grid->get(0, 3)->sprite->getOpacity(), 255);

    // Preset 0 lights no route and brings the board back to full opacity. A second running action
    // on a sprite would mean that the old pulse still competes with the fade back.
    grid->flashPreset(0);
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(grid->get(col, row)->sprite->getNumberOfRunningActions(), 1u)
                << "the old tag-10 action stopped";
    tick(30);
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(grid->get(col, row)->sprite->getOpacity(), 255);
}

TEST_F(BoardFixture, WithReducedMotionTheFireRouteStaysLitInsteadOfPulsing) {
    // The option is static and outlives the fixture, so it has to be switched off at the end or
    // later tests would run without the pulse.
    PlayerOptions::setReducedMotion(true);
    grid->preset(1);
    settle();
    grid->flashPreset(1);
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 5; ++row)
            EXPECT_FALSE(grid->get(col, row)->sprite->getActionByTag(Grid::kFlashActionTag)->isForever());
    tick(30);
    EXPECT_EQ(grid->get(0, 3)->sprite->getOpacity(), 255);
    EXPECT_EQ(grid->get(0, 0)->sprite->getOpacity(), 60);
    PlayerOptions::setReducedMotion(false);
}

} // namespace
