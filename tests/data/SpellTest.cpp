/*
 * Checks how the spell catalogue is loaded and when a chain of gems casts a spell. The fixture
 * reloads spells.json for each test and keeps what the loader printed. For matching, orient() and
 * placements() generate turned, mirrored and shifted copies of a cell list, and casts() turns each
 * copy into a chain and compares it with the spell. The last two tests do without the fixture: one
 * works on a bare 25-cell grid, the other feeds the loader files it must refuse.
 */
#include "ChainBuilder.h"
#include "DataTestSupport.h"

#include "data/SpellManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {
// The eight orientations of a cell, applied to (col, row) before moving the shape about the board.
std::pair<int, int> orient(int col, int row, int which) {
    int c = col, r = row;
    // Each round is a quarter turn, (c, r) to (r, -c); values 4 to 7 repeat the turns of 0 to 3
    // and then mirror the column. For example (0, 1) becomes (1, 0) for which = 1 and (-1, 0) for
    // which = 5. Negative results are fine, as placements() shifts them back onto the board.
    for (int i = 0; i < which % 4; ++i) {
        int t = c;
        c = r;
        r = -t;
    }
    if (which >= 4) c = -c;
    return {c, r};
}

// Every placement on the 5 x 5 board of the cells in one orientation.
std::vector<std::vector<ChainCell>> placements(const std::vector<ChainCell>& cells, int which) {
    // The cells keep their order, so a turned chain is drawn through the same gems in the same
    // sequence.
    std::vector<ChainCell> turned;
    for (const ChainCell& cell : cells) {
        auto p = orient(cell.col, cell.row, which);
        turned.push_back({p.first, p.second, cell.type});
    }
    // Start values beyond any board cell, so the first cell replaces them all. The list must hold
    // at least one cell for the bounds to mean anything.
    int minC = 99, minR = 99, maxC = -99, maxR = -99;
    for (const ChainCell& cell : turned) {
        minC = std::min(minC, cell.col);
        minR = std::min(minR, cell.row);
        maxC = std::max(maxC, cell.col);
        maxR = std::max(maxR, cell.row);
    }
    std::vector<std::vector<ChainCell>> out;
    // The shift starts where the leftmost cell lands in column 0 and ends before the rightmost
    // would pass column 4; rows work alike. A shape 3 wide and 2 high gets 3 x 4 = 12 placements.
    for (int dc = -minC; dc + maxC < 5; ++dc) {
        for (int dr = -minR; dr + maxR < 5; ++dr) {
            std::vector<ChainCell> moved;
            for (const ChainCell& cell : turned)
                moved.push_back({cell.col + dc, cell.row + dr, cell.type});
            out.push_back(moved);
        }
    }
    return out;
}

// Builds a chain from the cells and puts its head to the spell's operator==, the one comparison
// that all matching tests rest on.
bool casts(const Spell* spell, std::vector<ChainCell> cells) {
    ChainBuilder chain(cells);
    return *spell == chain.head();
}

// The L of the fixture: fire at (0,1) above a row of three fire gems, drawn from its top.
const std::vector<ChainCell> kEll = {
    {0, 1, kGemType_Fire}, {0, 0, kGemType_Fire}, {1, 0, kGemType_Fire}, {2, 0, kGemType_Fire}};
} // namespace

// The catalogue is a singleton, so it is emptied before loading and again afterwards; otherwise
// spells of one test would still be found in the next.
class SpellTest : public testing::Test {
  protected:
    void SetUp() override {
        UseFixtures();
        SpellManager::get()->clear();
        CaptureStdout();
        SpellManager::get()->loadFile("spells.json");
        loadOutput = GetCapturedStdout();
    }
    void TearDown() override { SpellManager::get()->clear(); }
    // Everything loadFile printed; the two loader tests search it for messages about bad entries
    // and shapes.
    std::string loadOutput;
};

TEST_F(SpellTest, LoaderKeepsFileOrderAndDropsTier99AndBadEntries) {
    std::vector<std::string> names;
    for (Spell* spell : SpellManager::get()->getSpells())
        names.push_back(spell->name);
    EXPECT_EQ(names, (std::vector<std::string>{"ell", "short_rows", "three_rows", "floating", "golden"}));
    EXPECT_EQ(SpellManager::get()->getByName("hidden"), nullptr);
    EXPECT_EQ(SpellManager::get()->getByName("ell")->tier, 2);
    // Each skipped entry is named (by position, and by name where it has one) with what is wrong.
    EXPECT_NE(loadOutput.find("spell 6 (?)"), std::string::npos) << loadOutput;
    EXPECT_NE(loadOutput.find("bad_tier"), std::string::npos) << loadOutput;
    EXPECT_NE(loadOutput.find("no_shape"), std::string::npos) << loadOutput;
}

TEST_F(SpellTest, MalformedShapesLoadWithTheirMessages) {
    EXPECT_NE(loadOutput.find("width != MAX_WIDTH\n"), std::string::npos);
    EXPECT_NE(loadOutput.find("height != MAX_HEIGHT\n"), std::string::npos);
    Spell* shortRows = SpellManager::get()->getByName("short_rows");
    EXPECT_EQ(shortRows->getCell(0, 1), kGemType_Water);
    // The text of this row ends before column 1, and a cell without a character reads as no gem.
    EXPECT_EQ(shortRows->getCell(1, 1), kGemType_None);
    // Three strings fill rows 4, 3 and 2, leaving the bottom empty.
    Spell* threeRows = SpellManager::get()->getByName("three_rows");
    EXPECT_EQ(threeRows->getCell(0, 4), kGemType_Air);
    EXPECT_EQ(threeRows->getCell(1, 3), kGemType_Air);
    EXPECT_EQ(threeRows->getCell(0, 2), kGemType_Air);
    EXPECT_EQ(threeRows->getCell(0, 0), kGemType_None);
    // The cells checked above, moved down two rows: (0,4), (1,3) and (0,2) become (0,2), (1,1) and
    // (0,0). The chain still does not cast, because the stored shape floats above the bottom row.
    EXPECT_FALSE(casts(
        threeRows, {{0, 2, kGemType_Air}, {0, 1, kGemType_Air}, {1, 1, kGemType_Air}, {0, 0, kGemType_Air}}));
}

TEST_F(SpellTest, ShapeMatchesInAllEightOrientationsAnywhere) {
    const Spell* ell = SpellManager::get()->getByName("ell");
    // Counted so that a helper returning too few placements, or none, cannot let the test pass.
    int tried = 0;
    for (int which = 0; which < 8; ++which) {
        for (const auto& cells : placements(kEll, which)) {
            ++tried;
            EXPECT_TRUE(casts(ell, cells))
                << "orientation " << which << " at " << cells[0].col << "," << cells[0].row;
            // One gem replaced by gold still casts; by water it does not.
            for (size_t i = 0; i < cells.size(); ++i) {
                // A fresh copy for each position, so exactly one gem differs from the matching
                // chain.
                auto gold = cells;
                gold[i].type = kGemType_Gold;
                EXPECT_TRUE(casts(ell, gold)) << "gold at " << i << ", orientation " << which;
                auto water = cells;
                water[i].type = kGemType_Water;
                EXPECT_FALSE(casts(ell, water)) << "water at " << i << ", orientation " << which;
            }
        }
    }
    // The L covers 3 x 2 cells lying and 2 x 3 standing, which gives 12 placements either way.
    EXPECT_EQ(tried, 8 * 12);
}

TEST_F(SpellTest, ExtraOrMissingGemsDoNotCast) {
    const Spell* ell = SpellManager::get()->getByName("ell");
    auto longer = kEll;
    longer.push_back({3, 0, kGemType_Fire});
    EXPECT_FALSE(casts(ell, longer));
    // The extra gem at (1, 1) fills a gap inside the 3 x 2 box of the L, so the outline's size
    // stays the same and only the cells themselves can tell the two apart. The longer chain above
    // widens the box to 4.
    auto bulge = kEll;
    bulge.push_back({1, 1, kGemType_Fire});
    EXPECT_FALSE(casts(ell, bulge));
    EXPECT_FALSE(casts(ell, {kEll[0], kEll[1], kEll[2]}));
    EXPECT_FALSE(casts(ell, {}));
}

TEST_F(SpellTest, GoldInAShapeAcceptsOnlyGold) {
    const Spell* golden = SpellManager::get()->getByName("golden");
    EXPECT_TRUE(casts(golden, {{1, 2, kGemType_Gold}, {2, 2, kGemType_Fire}, {3, 2, kGemType_Gold}}));
    // Gold also fills the middle cell, which took fire in the line above, and the shape is matched
    // standing upright.
    EXPECT_TRUE(casts(golden, {{1, 2, kGemType_Gold}, {1, 3, kGemType_Gold}, {1, 4, kGemType_Gold}}));
    // Fire at one end fails: gold in a chain stands in for other gems, but a gold cell in the
    // shape takes no substitute.
    EXPECT_FALSE(casts(golden, {{1, 2, kGemType_Fire}, {2, 2, kGemType_Fire}, {3, 2, kGemType_Gold}}));
}

TEST_F(SpellTest, ShapeOutsideTheBottomLeftCornerNeverMatches) {
    const Spell* floating = SpellManager::get()->getByName("floating");
    // The shape at the very cells where the spell stores it. The unshifted placement is among
    // those tried, so even an exact copy must fail.
    const std::vector<ChainCell> asStored = {
        {1, 1, kGemType_Earth}, {1, 2, kGemType_Earth}, {2, 2, kGemType_Earth}};
    for (int which = 0; which < 8; ++which) {
        for (const auto& cells : placements(asStored, which))
            EXPECT_FALSE(casts(floating, cells));
    }
}

// Cells are indexed as col + row * 5. Two different gems on a diagonal are followed through align,
// rotate and flip, each working on the result of the step before.
TEST(SpellGridTest, GridOperations) {
    GemType grid[25] = {};
    grid[2 + 3 * 5] = kGemType_Fire; // (2, 3)
    grid[3 + 4 * 5] = kGemType_Air;  // (3, 4)
    // Moves the pattern left by 2 and down by 3, until it touches column 0 and row 0: (2, 3) goes
    // to (0, 0) and (3, 4) to (1, 1).
    Spell::align(grid);
    EXPECT_EQ(grid[0 + 0 * 5], kGemType_Fire);
    EXPECT_EQ(grid[1 + 1 * 5], kGemType_Air);
    // 25 cells less the two gems; a higher or lower count would mean a gem was lost or left behind
    // at its old place.
    EXPECT_EQ(std::count(grid, grid + 25, kGemType_None), 23);
    Spell::rotate(grid); // (col, row) -> (row, 4 - col)
    EXPECT_EQ(grid[0 + 4 * 5], kGemType_Fire);
    EXPECT_EQ(grid[1 + 3 * 5], kGemType_Air);
    // Takes (0, 4) to (0, 0) and (1, 3) to (1, 1), which puts this pattern back where it was
    // before the rotation.
    Spell::flip(grid);
    EXPECT_EQ(grid[0 + 0 * 5], kGemType_Fire);
    EXPECT_EQ(grid[1 + 1 * 5], kGemType_Air);
    EXPECT_EQ(std::count(grid, grid + 25, kGemType_None), 23);
}

// Three ways to fail: text that does not parse, valid JSON with the wrong kind of root, and a file
// that is not there.
TEST(SpellManagerTest, UnparsableOrWrongRootGivesAnEmptyCatalogueAndSaysWhichItIs) {
    UseFixtures();
    SpellManager::get()->clear();
    struct Case {
        const char* file;
        std::string says;
    };
    for (const Case& c :
         {Case{"broken.json", "Could not parse JSON! (broken.json: "},
          Case{"levels.json", "Could not parse JSON! (levels.json: the root is an object where an "
                              "array belongs)\n"},
          Case{"absent.json", "Could not parse JSON! (absent.json: The document is empty."}}) {
        CaptureStdout();
        SpellManager::get()->loadFile(c.file);
        std::string out = GetCapturedStdout();
        // rfind with position 0 can match only at the start, so this is a prefix test; it leaves
        // the rest of the parser's wording open.
        EXPECT_EQ(out.rfind(c.says, 0), 0u) << out;
        // One newline means one message, with nothing printed after it.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_EQ(SpellManager::get()->size(), 0u) << c.file;
    }
}
