/*
 * Checks the board's model: how it scales to its area, how it is filled at first, how random and
 * queued gem kinds are chosen, when the dimmer shows, and how refills move gems. The tests work
 * directly on the grid's cells and sprites and read the results back after a call or a number of
 * ticks. Positions are relative to the board's centre, with cells of 80 by 100 at scale 1. The
 * refill tests share one pattern: empty some cells, call refill(), then record the tick at which
 * sprites start and land.
 */
#include "BoardFixture.h"

#include "engine/nodes/ColorLayer.h"

#include <cmath>

namespace {

// The expected scale is the smaller of width / 400 and height / 500, capped at 1.6. An area of 200
// by 500 gives min(0.5, 1) = 0.5, and 800 by 1000 gives 2, which the cap brings down to 1.6.
struct ScaleCase {
    float width, height, scale;
};

class GridScaleTest : public BoardFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(GridScaleTest, ScaleIsTheSmallerFitCappedAt1_6) {
    const ScaleCase& c = GetParam();
    // Creating a board sets the static Gem::scale, so the gem sizes below have to be read after
    // this call.
    Grid* board = Grid::create(5, 5, c.width, c.height);
    ASSERT_NE(board, nullptr);
    EXPECT_FLOAT_EQ(Gem::scale, c.scale);
    EXPECT_FLOAT_EQ(Gem::getSize().width, 80 * c.scale);
    EXPECT_FLOAT_EQ(Gem::getSize().height, 100 * c.scale);
    EXPECT_FLOAT_EQ(board->getSize().width, 400 * c.scale);
    EXPECT_FLOAT_EQ(board->getSize().height, 500 * c.scale);
}

INSTANTIATE_TEST_SUITE_P(Areas, GridScaleTest,
                         ::testing::Values(ScaleCase{400, 500, 1.0f}, ScaleCase{800, 1000, 1.6f},
                                           ScaleCase{200, 500, 0.5f}, ScaleCase{400, 250, 0.5f}));

TEST(ChainContains, FindsAnyNodeAndNothingInAnEmptyChain) {
    // Nodes link backwards: the head is the newest gem and the pointer leads to the one before it.
    // The cell (1, 0) asked for below takes its column from the second node and its row from the
    // first, so it is found only if the two coordinates are wrongly matched apart from each other.
    Chain first{0, 0, kGemType_Fire, nullptr};
    Chain second{1, 1, kGemType_Water, &first};
    Chain head{2, 1, kGemType_Air, &second};
    EXPECT_TRUE(chainContains(&head, 0, 0));
    EXPECT_TRUE(chainContains(&head, 2, 1));
    EXPECT_FALSE(chainContains(&head, 1, 0));
    EXPECT_FALSE(chainContains(nullptr, 0, 0));
}

TEST_F(BoardFixture, InitialBoardIsFullWithGemsOnTheirCellCentresAboveTheAuxiliaryNodes) {
    Grid* fresh = Grid::create(5, 5, 400, 500);
    const auto& children = fresh->getChildren();
    // Four auxiliary nodes come first in the child list and the 25 gem sprites follow from index
    // 4. Children are drawn in list order, so the gems cover those nodes.
    ASSERT_EQ(children.size(), 4u + 25u);
    EXPECT_EQ(children[0], fresh->glowLayer);
    EXPECT_EQ(children[1], static_cast<lx::Node*>(fresh->dimmer));
    EXPECT_EQ(children[2], static_cast<lx::Node*>(fresh->chainLines));
    EXPECT_TRUE(fresh->dimmer->isVisible()) << "a board counts as inactive until its owner sets it";
    EXPECT_FALSE(fresh->isActive());
    for (size_t i = 4; i < children.size(); ++i)
        EXPECT_NE(dynamic_cast<lx::Sprite*>(children[i]), nullptr);
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 5; ++row) {
            Gem* gem = grid->get(col, row);
            ASSERT_NE(gem, nullptr);
            EXPECT_TRUE(gem->initialised);
            EXPECT_EQ(gem->fallRows, 0);
            EXPECT_EQ(gem->sprite->getParent(), grid);
            // Column 2, row 2 is the middle cell and sits at the origin. Cell (0, 0) is therefore
            // at (-160, -200).
            EXPECT_EQ(gem->sprite->getPosition(), lx::Vec2((col - 2) * 80.f, (row - 2) * 100.f));
            EXPECT_EQ(gem->sprite->getOpacity(), 255);
        }
}

TEST_F(BoardFixture, RandomGemsAreNeverGoldAndCoverTheFourColours) {
    // Indexed by gem kind, from none up to gold.
    int seen[6] = {};
    for (int round = 0; round < 40; ++round) {
        grid->scramble(nullptr);
        for (int col = 0; col < 5; ++col)
            for (int row = 0; row < 5; ++row)
                seen[typeAt(col, row)]++;
    }
    EXPECT_EQ(seen[kGemType_None], 0);
    EXPECT_EQ(seen[kGemType_Gold], 0);
    // 40 rounds of 25 cells make 1000 draws, about 250 for each of the four colours if they are
    // equally likely. The bound of 150 is far enough below that for chance not to fail the test.
    for (int t = kGemType_Fire; t <= kGemType_Air; ++t)
        EXPECT_GT(seen[t], 150) << "kind " << t;
}

TEST_F(BoardFixture, GemsWiderThanNinetyPercentOfACellAreShrunk) {
    std::vector<unsigned char> pixels(100 * 50 * 4, 255);
    lx::Texture* wide = lx::TextureCache::get()->fromPixels("wide-gem", 100, 50, pixels.data());
    // Replaces the earth frame before the gem is initialised, because init() chooses the sprite's
    // picture.
    lx::SpriteFrameCache::get()->add("gems/earth.png",
                                     lx::SpriteFrame::create(wide, lx::Rect(0, 0, 100, 50)));
    Gem big;
    ASSERT_TRUE(big.init(kGemType_Earth));
    // 90 percent of an 80 wide cell is 72, and 72 / 100 gives 0.72. The fire gem keeps its own
    // narrower picture and so stays at 1.
    EXPECT_FLOAT_EQ(big.sprite->getScale(), 0.72f);
    Gem small;
    ASSERT_TRUE(small.init(kGemType_Fire));
    EXPECT_FLOAT_EQ(small.sprite->getScale(), 1.0f);
}

TEST_F(BoardFixture, QueuedNoneIsARandomGemThatUsesItsTurn) {
    grid->presetQueue = {kGemType_None, kGemType_Earth, kGemType_Gold};
    Gem first, second;
    // Passing none asks for the next kind in the queue. The first call takes the queued none and
    // draws a random colour, the second takes earth, and gold is left waiting.
    grid->initNewGem(&first, kGemType_None);
    grid->initNewGem(&second, kGemType_None);
    EXPECT_GE(first.type, kGemType_Fire);
    EXPECT_LE(first.type, kGemType_Air);
    EXPECT_EQ(second.type, kGemType_Earth);
    ASSERT_EQ(grid->presetQueue.size(), 1u);
    EXPECT_EQ(grid->presetQueue.front(), kGemType_Gold);
    // An explicit kind leaves the queue alone.
    Gem third;
    grid->initNewGem(&third, kGemType_Water);
    EXPECT_EQ(third.type, kGemType_Water);
    EXPECT_EQ(grid->presetQueue.size(), 1u);
}

TEST_F(BoardFixture, SizeIsZeroWhileTheFirstCellIsEmpty) {
    // The sprite is detached before the cell is cleared, because the gem can no longer be reached
    // through the grid afterwards.
    grid->get(0, 0)->sprite->removeFromParent();
    grid->set(0, 0, nullptr, false, kGemType_None);
    EXPECT_EQ(grid->getSize(), lx::Size(0, 0));
    // Filling the hole gives the first cell a gem again, so the size returns to 5 x 80 by 5 x 100.
    grid->refill();
    EXPECT_EQ(grid->getSize(), lx::Size(400, 500));
}

TEST_F(BoardFixture, ActivityShowsTheDimmerAboveTheGemsOnlyWhileInactive) {
    EXPECT_TRUE(grid->isActive());
    EXPECT_FALSE(grid->dimmer->isVisible());
    grid->setActive(false);
    EXPECT_FALSE(grid->isActive());
    EXPECT_TRUE(grid->dimmer->isVisible());
    // A local order of 1 sorts the dimmer behind the gems in the child list, so it is drawn over
    // them.
    EXPECT_EQ(grid->dimmer->getLocalZOrder(), 1);
    EXPECT_EQ(grid->getChildren().back(), static_cast<lx::Node*>(grid->dimmer));
    EXPECT_EQ(grid->dimmer->getContentSize(), lx::Size(400, 500));
    // The board's origin is its centre, so a layer of 400 by 500 starts half its size to the left
    // and below in order to cover it.
    EXPECT_EQ(grid->dimmer->getPosition(), lx::Vec2(-200, -250));
}

TEST_F(BoardFixture, CellsAreListedAsInteractiveElements) {
    tick();
    std::vector<lx::ElementInfo> list = lx::Elements::list();
    int cells = 0;
    for (const lx::ElementInfo& e : list) {
        // Searching backwards from position 0 can match only at the start, so this keeps the names
        // that begin with the prefix.
        if (e.name.rfind("cell:", 0) != 0) continue;
        ++cells;
        if (e.name == "cell:3,1") {
            EXPECT_FLOAT_EQ(e.centre.x, at(3, 1).x);
            EXPECT_FLOAT_EQ(e.centre.y, at(3, 1).y);
            EXPECT_EQ(e.size, lx::Size(80, 100));
        }
    }
    EXPECT_EQ(cells, 25);
}

// The tick at which each sprite first leaves its start and the tick at which it reaches its end.
struct Track {
    // The caller fills in the sprite and its expected end. A tick of -1 means that the event has
    // not happened yet.
    lx::Sprite* sprite;
    lx::Vec2 end;
    int firstMove = -1;
    int arrival = -1;
};

class RefillTimingTest : public BoardFixture {
  protected:
    // Leaves a hole without moving the gems above it; they fall when refill() is called.
    void removeCell(int col, int row) {
        grid->get(col, row)->sprite->removeFromParent();
        grid->set(col, row, nullptr, false, kGemType_None);
    }
    // Starting positions are taken before the first tick, and ticks count from 1. The first tick
    // that meets a condition is kept, so later movement does not overwrite it.
    void follow(std::vector<Track>& tracks, int ticks) {
        std::vector<lx::Vec2> starts;
        for (Track& t : tracks)
            starts.push_back(t.sprite->getPosition());
        for (int i = 1; i <= ticks; ++i) {
            tick();
            for (size_t k = 0; k < tracks.size(); ++k) {
                lx::Vec2 p = tracks[k].sprite->getPosition();
                if (tracks[k].firstMove < 0 && p != starts[k]) tracks[k].firstMove = i;
                if (tracks[k].arrival < 0 && std::fabs(p.x - tracks[k].end.x) < 1e-3f &&
                    std::fabs(p.y - tracks[k].end.y) < 1e-3f)
                    tracks[k].arrival = i;
            }
        }
    }
};

TEST_F(RefillTimingTest, ThreeBottomGemsOfOneColumn) {
    Gem* above3 = grid->get(0, 3);
    Gem* above4 = grid->get(0, 4);
    for (int row = 0; row < 3; ++row)
        removeCell(0, row);
    grid->refill();

    EXPECT_EQ(grid->get(0, 0), above3);
    EXPECT_EQ(grid->get(0, 1), above4);
    // Two old gems dropped to rows 0 and 1, which leaves rows 2 to 4 for the new ones.
    Gem* fresh[3] = {grid->get(0, 2), grid->get(0, 3), grid->get(0, 4)};
    for (Gem* gem : fresh) {
        // Row 5 would be the first row above the board: (5 - 2) x 100 = 300. All three start there
        // and differ in their delays.
        EXPECT_EQ(gem->sprite->getPosition(), lx::Vec2(-160, 300))
            << "new gems start one row above the board";
        EXPECT_EQ(gem->sprite->getOpacity(), 0);
        EXPECT_EQ(gem->fallRows, 0);
    }
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(grid->get(0, row)->fallRows, 0);

    // Existing gems: 3 rows in 0.3 s from the next tick. New gems: delays 0.18, 0.38, 0.58 s, then
    // 3, 2 and 1 rows at 0.1 s a row. Ticks are 1/60 s.
    std::vector<Track> tracks = {
        {above3->sprite, {-160, -200}},  {above4->sprite, {-160, -100}},  {fresh[0]->sprite, {-160, 0}},
        {fresh[1]->sprite, {-160, 100}}, {fresh[2]->sprite, {-160, 200}},
    };
    follow(tracks, 60);
    // An event shows on the first whole tick at or after its time. A delay of 0.18 s is 10.8
    // ticks, so the first new gem moves on tick 11; it lands at 0.18 + 0.3 = 0.48 s, which is 28.8
    // ticks, so on tick 29. The third waits 0.58 s, or 34.8 ticks, and lands at 0.68 s, so it has
    // 35 and 41.
    const int firstMove[] = {1, 1, 11, 23, 35};
    const int arrival[] = {18, 18, 29, 35, 41};
    for (size_t k = 0; k < tracks.size(); ++k) {
        EXPECT_EQ(tracks[k].firstMove, firstMove[k]) << "gem " << k;
        EXPECT_EQ(tracks[k].arrival, arrival[k]) << "gem " << k;
        EXPECT_FLOAT_EQ(tracks[k].sprite->getPositionY(), tracks[k].end.y) << "gem " << k;
        EXPECT_EQ(tracks[k].sprite->getOpacity(), 255) << "gem " << k;
    }
}

TEST_F(RefillTimingTest, SecondColumnWithNewGemsWaitsTwoTenthsLonger) {
    // Column 2 between them stays full and adds no delay: the extra wait counts the columns that
    // receive new gems, not the column number.
    removeCell(1, 0);
    removeCell(3, 0);
    grid->refill();
    // Column 1: (1 - 0.1 + 0) x 0.2 = 0.18 s; column 3: (1 - 0.1 + 0.2) x 0.2 = 0.22 s; then one row.
    std::vector<Track> tracks = {{grid->get(1, 4)->sprite, {-80, 200}}, {grid->get(3, 4)->sprite, {80, 200}}};
    follow(tracks, 40);
    EXPECT_EQ(tracks[0].firstMove, 11);
    EXPECT_EQ(tracks[0].arrival, 17);
    EXPECT_EQ(tracks[1].firstMove, 14) << "0.22 s is 13.2 ticks";
    EXPECT_EQ(tracks[1].arrival, 20) << "0.32 s is 19.2 ticks";
}

TEST_F(RefillTimingTest, RefillOnAFullBoardChangesNothing) {
    std::vector<Gem*> before;
    for (int i = 0; i < 25; ++i)
        before.push_back(grid->cells[i]);
    // Together with the action count below, this shows that a full board gets no new sprites and
    // not even a movement of zero length.
    size_t children = grid->getChildrenCount();
    grid->refill();
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(grid->cells[i], before[i]);
        EXPECT_EQ(grid->cells[i]->sprite->getNumberOfRunningActions(), 0u);
    }
    EXPECT_EQ(grid->getChildrenCount(), children);
}

TEST_F(RefillTimingTest, QueueKindsGoToNewGemsColumnByColumnBottomUpAndTheRestStays) {
    // Column 4 is emptied first to show that the order of removal does not decide who gets which
    // kind. In column 2 the holes at rows 0 and 3 end up at rows 3 and 4 once the old gems have
    // dropped.
    removeCell(4, 1);
    removeCell(2, 0);
    removeCell(2, 3);
    grid->presetQueue = {kGemType_Water, kGemType_Gold, kGemType_Earth, kGemType_Fire};
    grid->refill();
    // Column 2 gets two new gems (rows 3 and 4) before column 4's one (row 4).
    EXPECT_EQ(typeAt(2, 3), kGemType_Water);
    EXPECT_EQ(typeAt(2, 4), kGemType_Gold);
    EXPECT_EQ(typeAt(4, 4), kGemType_Earth);
    ASSERT_EQ(grid->presetQueue.size(), 1u);
    EXPECT_EQ(grid->presetQueue.front(), kGemType_Fire);
}

TEST_F(RefillTimingTest, OverlappingRefillsLeaveEveryGemOnItsCellCentre) {
    // A spell reshapes the board, then the cast removes its chain, all before anything has landed.
    for (int row = 0; row < 3; ++row)
        removeCell(2, row);
    removeCell(0, 1);
    grid->refill();
    // Eight ticks are about 0.13 s. Column 2's old gems are then still in their 0.3 s fall and its
    // new gems are still waiting, so the next refill has to redirect both.
    tick(8);
    removeCell(2, 0);
    removeCell(2, 4);
    removeCell(4, 0);
    removeCell(0, 0);
    grid->refill();
    tick(3);
    grid->scramble(nullptr);
    tick(5);
    removeCell(1, 2);
    removeCell(2, 2);
    grid->refill();
    settle();
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 5; ++row) {
            // New gems start transparent, so full opacity shows that no interrupted fade was left
            // unfinished, just as the position shows that no fall was.
            lx::Sprite* sprite = grid->get(col, row)->sprite;
            EXPECT_FLOAT_EQ(sprite->getPositionX(), (col - 2) * 80.f) << col << "," << row;
            EXPECT_FLOAT_EQ(sprite->getPositionY(), (row - 2) * 100.f) << col << "," << row;
            EXPECT_EQ(sprite->getOpacity(), 255);
            EXPECT_EQ(sprite->getParent(), grid);
        }
}

} // namespace
