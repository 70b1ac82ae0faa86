/*
 * Checks how levels are read from JSON and how arena rounds are made from random draws. The
 * reading tests capture standard output around the constructor and compare both the fields and the
 * messages. The arena tests rest on the one lrand48 sequence the process shares: Draws records a
 * seed's first values and rewinds, generate uses some of them, and consumed finds how far the
 * sequence has moved. These three must follow each other with no other draw in between.
 */
#include "DataTestSupport.h"

#include "data/LevelManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

TEST(LevelManagerTest, LevelsAreReadInFileOrderAndBadOnesSkippedByName) {
    UseFixtures();
    // The constructor itself reads the file and prints, so the capture has to start before it.
    CaptureStdout();
    LevelManager levels("levels.json");
    std::string out = GetCapturedStdout();
    // Fatal on a wrong count, because the elements are indexed right after.
    ASSERT_EQ(levels.levels.size(), 2u);
    const RoundDef* first = levels.levels[0];
    EXPECT_EQ(first->name, "first");
    EXPECT_EQ(first->index, 0);
    EXPECT_FALSE(first->isArena);
    EXPECT_EQ(first->background, "bg_forest.png");
    // The outer list holds the waves, the inner ones the monsters of a wave: "a" alone, then "b"
    // and "c" together.
    EXPECT_EQ(first->monsters, (std::vector<std::vector<std::string>>{{"a"}, {"b", "c"}}));
    EXPECT_EQ(first->rewards, (std::vector<std::string>{"ell"}));
    EXPECT_FLOAT_EQ(first->x, 10.0f);
    EXPECT_FLOAT_EQ(first->y, 20.5f);
    // An empty dependency is valid, while a level without the member is skipped, as the last
    // message below shows.
    EXPECT_EQ(first->depends, "");
    const RoundDef* second = levels.getByName("second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->index, 1);
    EXPECT_EQ(second->depends, "first");
    EXPECT_EQ(levels.getByName("broken"), nullptr);
    EXPECT_NE(out.find("level broken: missing or wrong type: bg"), std::string::npos) << out;
    EXPECT_NE(out.find("level no_depends: missing or wrong type: depends"), std::string::npos) << out;
}

TEST(LevelManagerTest, UnparsableFileGivesNoLevels) {
    UseFixtures();
    CaptureStdout();
    LevelManager levels("broken.json");
    std::string out = GetCapturedStdout();
    EXPECT_TRUE(levels.levels.empty());
    // Searching backwards from position 0 can match only at the very start, so this tests a prefix
    // and leaves the parser's own explanation open.
    EXPECT_EQ(out.rfind("Could not parse JSON! (broken.json: ", 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

namespace {
// The first ten draws of a seed, and how many of them a call consumed.
struct Draws {
    explicit Draws(long seed) : seed(seed) {
        srand48(seed);
        for (long& v : values)
            v = lrand48();
        // Rewinds the sequence, so the code under test meets values[0] as its first draw.
        srand48(seed);
    }
    // Draws once more and looks the result up: after two draws the next value is values[2], so it
    // returns 2. Since it advances the sequence itself, it can be asked only once per Draws; a
    // second call would say 3. Ten or more draws are past the table and give -1.
    int consumed() const {
        long next = lrand48();
        for (int i = 0; i < 10; ++i) {
            if (values[i] == next) return i;
        }
        return -1;
    }
    long seed;
    long values[10];
};

std::unique_ptr<RoundDef> generate(int stage) {
    UseFixtures();
    // The levels are read once, on the first call, and reused by the thousands that follow; the
    // fixtures must be selected before that.
    static LevelManager levels("levels.json");
    // generateRound hands over a raw pointer; wrapping it here frees each round when the caller's
    // variable goes.
    return std::unique_ptr<RoundDef>(levels.generateRound(stage));
}

const std::set<std::string> kArenaIds = {
    "goblin_sword", "goblin_axe", "goblin_halberd", "necromancer",  "shaman",     "dog",  "fast_dog",
    "fire_wizard",  "hell_dog",   "frogfolk",       "water_wizard", "fire_golem", "troll"};
} // namespace

TEST(GenerateRoundTest, ExactListsAndDrawsForFixedSeeds) {
    for (long seed = 1; seed <= 30; ++seed) {
        {
            // Each block seeds anew, so every stage is predicted from the same starting values and
            // none depends on the blocks before it.
            Draws d(seed);
            auto round = generate(0);
            EXPECT_EQ(d.consumed(), 0);
            EXPECT_EQ(round->monsters, (std::vector<std::vector<std::string>>{{"goblin_sword"}}));
            EXPECT_EQ(round->background, "bg_arena.png");
            EXPECT_TRUE(round->isArena);
        }
        {
            Draws d(seed);
            auto round = generate(2);
            EXPECT_EQ(d.consumed(), 1);
            EXPECT_EQ(round->monsters[0],
                      (std::vector<std::string>{(d.values[0] & 1) ? "goblin_axe" : "goblin_halberd"}));
        }
        {
            // roll 3, then one shuffle draw modulo 2.
            Draws d(seed);
            auto round = generate(4);
            EXPECT_EQ(d.consumed(), 2);
            std::vector<std::vector<std::string>> byRoll = {{"goblin_sword", "goblin_axe"},
                                                            {"necromancer", "goblin_sword"},
                                                            {"goblin_sword", "goblin_halberd"}};
            std::vector<std::string> expected = byRoll[d.values[0] % 3];
            // Shuffling two takes one draw: an even one swaps them, an odd one leaves them. If the
            // roll picks necromancer and goblin_sword, an even second draw puts goblin_sword
            // first.
            if (d.values[1] % 2 == 0) std::swap(expected[0], expected[1]);
            EXPECT_EQ(round->monsters[0], expected) << "seed " << seed;
        }
        {
            Draws d(seed);
            auto round = generate(20);
            // A roll of 1 gives a single large monster chosen by the low bit of the second draw.
            // The other two rolls give three monsters and take six draws; here only their number
            // is checked.
            if (d.values[0] % 3 == 1) {
                EXPECT_EQ(d.consumed(), 2);
                EXPECT_EQ(round->monsters[0],
                          (std::vector<std::string>{(d.values[1] & 1) ? "fire_golem" : "troll"}));
            } else {
                EXPECT_EQ(d.consumed(), 6);
                EXPECT_EQ(round->monsters[0].size(), 3u);
            }
        }
        {
            Draws d(seed);
            auto round = generate(8);
            // Only the roll of 0 out of nine is predicted exactly; for the others this block
            // checks nothing.
            if (d.values[0] % 9 == 0) {
                // pick, then a shuffle of two.
                EXPECT_EQ(d.consumed(), 3);
                std::vector<std::string> expected = {(d.values[1] & 1) ? "necromancer" : "shaman", "dog"};
                if (d.values[2] % 2 == 0) std::swap(expected[0], expected[1]);
                EXPECT_EQ(round->monsters[0], expected);
            }
        }
    }
}

TEST(GenerateRoundTest, EveryStageFallsInItsBand) {
    // The set of draw counts over many seeds tells the bands apart.
    auto bandOf = [](int stage) -> std::set<int> {
        if (stage == 0) return {0};
        if (stage <= 2) return {1};
        if (stage <= 5) return {2};
        if (stage <= 10) return {3, 4};
        if (stage <= 15) return {5, 7};
        if (stage <= 25) return {2, 6};
        if (stage <= 40) return {5, 6};
        return {7};
    };
    // Going on to 60 covers every boundary and twenty stages of the last band, which starts at 41
    // and has no upper end.
    for (int stage = 0; stage <= 60; ++stage) {
        std::set<int> counts;
        for (long seed = 1; seed <= 200; ++seed) {
            Draws d(seed);
            auto round = generate(stage);
            counts.insert(d.consumed());
            ASSERT_EQ(round->monsters.size(), 1u);
            const auto& wave = round->monsters[0];
            EXPECT_GE(wave.size(), 1u);
            EXPECT_LE(wave.size(), 3u);
            for (const std::string& id : wave)
                EXPECT_TRUE(kArenaIds.count(id)) << id;
            // A generated round carries its stage as index; the name, rewards and dependency of a
            // level from the file stay empty.
            EXPECT_EQ(round->index, stage);
            EXPECT_TRUE(round->isArena);
            EXPECT_TRUE(round->name.empty());
            EXPECT_TRUE(round->rewards.empty());
            EXPECT_TRUE(round->depends.empty());
        }
        // The sets must be equal, so an unexpected count fails, and so does an expected one that
        // none of the 200 seeds produced.
        EXPECT_EQ(counts, bandOf(stage)) << "stage " << stage;
    }
}
