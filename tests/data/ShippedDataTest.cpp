// Checks the shipped catalogues against each other and against what the game expects of them.
#include "ChainBuilder.h"
#include "DataTestSupport.h"

#include "data/LevelManager.h"
#include "data/MonsterManager.h"
#include "data/SpellManager.h"
#include "data/Strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {
using Cells = std::vector<std::pair<int, int>>;

// The spells the catalogue must hold, no more and no fewer. The order here is free because the
// comparison sorts both sides. An id added here also needs a catalogue entry, a level that teaches
// it, and name and description texts, or the tests below fail.
const std::vector<std::string> kSpellIds = {"whispers_in_the_wind",
                                            "evaporate",
                                            "forest_fire",
                                            "charge_bolt",
                                            "drain_life",
                                            "induce_explosion",
                                            "poison_dart",
                                            "fertilise",
                                            "fire_cleanse",
                                            "fountain_of_youth",
                                            "focus",
                                            "channel",
                                            "phase",
                                            "fury",
                                            "fireball",
                                            "mud_shield",
                                            "nature_call",
                                            "forest_breeze",
                                            "heal",
                                            "cleanse",
                                            "lightning_bolt",
                                            "chill",
                                            "firewisp",
                                            "healstrike",
                                            "volcanic",
                                            "crystalise",
                                            "purify",
                                            "smelt",
                                            "ice_bolt",
                                            "ice_shard",
                                            "dragon_breath",
                                            "zap",
                                            "stun_strike",
                                            "earthquake",
                                            "lightning_storm"};

// Monsters that must exist even if no campaign level uses them.
const std::vector<std::string> kArenaIds = {
    "goblin_sword", "goblin_axe", "goblin_halberd", "necromancer",  "shaman",     "dog",  "fast_dog",
    "fire_wizard",  "hell_dog",   "frogfolk",       "water_wizard", "fire_golem", "troll"};

// Text keys that do not follow from the catalogues. Keys built from a level, monster or spell id
// are added in EveryKeyTheGameLooksUpHasAText.
const std::vector<std::string> kFixedKeys = {"ui.TAP_TO_CLOSE",
                                             "ui.TAP_TO_CONTINUE",
                                             "ui.OPTIONS",
                                             "ui.ARE_YOU_SURE",
                                             "ui.RETURN_TO_MAP",
                                             "ui.PLAY",
                                             "ui.RETRY_LEVEL",
                                             "ui.MAP",
                                             "ui.SPELLBOOK",
                                             "ui.ARENA",
                                             "ui.BEST",
                                             "level.PREVIOUS_BEST",
                                             "level.WAVE",
                                             "level.WAVE_NUM",
                                             "level.WAVE_HEADING",
                                             "level.CHOOSE_SPELL",
                                             "level.CHOOSE_DESC",
                                             "level.YOU_HAVE_LEARNT",
                                             "level_end.CONGRATULATIONS",
                                             "level_end.GAME_OVER",
                                             "level_desc.10_END",
                                             "tutorial.1",
                                             "tutorial.2",
                                             "tutorial.5",
                                             "tutorial.7",
                                             "tutorial.9",
                                             "tutorial.10",
                                             "tutorial.101",
                                             "tutorial.102",
                                             "tutorial.103",
                                             "tutorial.201",
                                             "tutorial.301"};

// Collects the filled cells column by column, so the result is already sorted by column and then
// row.
Cells cellsOf(const Spell* spell) {
    Cells cells;
    for (int col = 0; col < MAX_WIDTH; ++col) {
        for (int row = 0; row < MAX_HEIGHT; ++row) {
            if (spell->getCell(col, row) != kGemType_None) cells.push_back({col, row});
        }
    }
    return cells;
}

// The smallest of the eight orientations, moved to the corner: equal for shapes that are the same
// pattern turned or mirrored.
Cells canonical(Cells cells) {
    Cells best;
    for (int which = 0; which < 8; ++which) {
        Cells turned;
        for (auto [c, r] : cells) {
            // Each pass is a quarter turn that sends (c, r) to (r, -c). The values 0 to 3 of which
            // give the four turns, and 4 to 7 repeat them with the mirroring below. c and r are
            // copies, so cells stays as it was for the next orientation.
            for (int i = 0; i < which % 4; ++i) {
                int t = c;
                c = r;
                r = -t;
            }
            if (which >= 4) c = -c;
            turned.push_back({c, r});
        }
        // Turning and mirroring produce negative coordinates, so the shape is moved back until its
        // smallest column and row are 0.
        int minC = 99, minR = 99;
        for (auto [c, r] : turned) {
            minC = std::min(minC, c);
            minR = std::min(minR, r);
        }
        for (auto& cell : turned)
            cell = {cell.first - minC, cell.second - minR};
        // Sorting removes the influence of cell order, so two orientations can be compared as
        // plain lists. For example, (0,0) (1,0) turned once becomes (0,0) (0,-1), which shifts and
        // sorts to (0,0) (0,1). That is smaller than the unturned list, so a flat pair and an
        // upright pair share one result.
        std::sort(turned.begin(), turned.end());
        if (best.empty() || turned < best) best = turned;
    }
    return best;
}

// A path through every cell once, each step to one of the eight neighbours; empty when none exists.
Cells drawingPath(const Cells& cells) {
    // A depth-first search with backtracking. used runs parallel to cells and marks what is
    // already on the path.
    Cells path;
    std::vector<bool> used(cells.size(), false);
    // Held in a std::function because the lambda has to call itself by name.
    std::function<bool()> extend = [&]() {
        if (path.size() == cells.size()) return true;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (used[i]) continue;
            // The first cell has no predecessor, so each cell is tried in turn as the start of the
            // path.
            if (!path.empty()) {
                int dc = std::abs(cells[i].first - path.back().first);
                int dr = std::abs(cells[i].second - path.back().second);
                // The larger of the two distances must be 1. From (0,0), the diagonal (1,1) is
                // allowed, while (2,1) is too far.
                if (std::max(dc, dr) != 1) continue;
            }
            used[i] = true;
            path.push_back(cells[i]);
            if (extend()) return true;
            // No path continues from here, so the cell is released for use later in another order.
            path.pop_back();
            used[i] = false;
        }
        return false;
    };
    return extend() ? path : Cells{};
}

// Loads the shipped catalogues once for the whole suite. The tests only read them, so they can
// share the objects and run in any order.
class ShippedData : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        UseShippedResources();
        // One capture spans the loading of all four catalogues, so a complaint from any of them
        // ends up in loadOutput.
        CaptureStdout();
        SpellManager::get()->clear();
        SpellManager::get()->init();
        MonsterManager::get()->clear();
        MonsterManager::get()->init();
        Strings::get()->clear();
        Strings::get()->init();
        // A separate instance owned by the suite and deleted in TearDownTestSuite, unlike the
        // three shared managers, which are emptied instead.
        levels = new LevelManager("data/levels.json");
        loadOutput = new std::string(GetCapturedStdout());
    }
    static void TearDownTestSuite() {
        delete levels;
        delete loadOutput;
        SpellManager::get()->clear();
        MonsterManager::get()->clear();
        Strings::get()->clear();
    }
    static inline LevelManager* levels = nullptr;
    static inline std::string* loadOutput = nullptr;
};
} // namespace

TEST_F(ShippedData, CataloguesLoadWithoutComplaint) {
    EXPECT_EQ(*loadOutput, "");
}

// Comparing sorted lists rather than sets also catches an id that occurs twice.
TEST_F(ShippedData, EveryEffectHasOneSpell) {
    std::vector<std::string> names;
    for (Spell* spell : SpellManager::get()->getSpells())
        names.push_back(spell->name);
    std::vector<std::string> expected = kSpellIds;
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST_F(ShippedData, ShapesAreDrawableSmallCornerAlignedAndDistinct) {
    std::map<Cells, std::string> patterns;
    // Carries the tier of the previous spell, so the loop can check that getSpells() returns them
    // in rising order. Equal neighbours are fine.
    int lastTier = 0;
    for (Spell* spell : SpellManager::get()->getSpells()) {
        Cells cells = cellsOf(spell);
        EXPECT_GE(cells.size(), 3u) << spell->name;
        int minC = 9, minR = 9, maxC = -1, maxR = -1;
        for (auto [c, r] : cells) {
            minC = std::min(minC, c);
            minR = std::min(minR, r);
            maxC = std::max(maxC, c);
            maxR = std::max(maxR, r);
        }
        // A shape has to touch column 0 and row 0, so its position in the grid carries no meaning.
        EXPECT_EQ(minC, 0) << spell->name;
        EXPECT_EQ(minR, 0) << spell->name;
        // With indexes starting at 0, a limit of 3 keeps each shape within 4 by 4 cells.
        EXPECT_LE(maxC, 3) << spell->name;
        EXPECT_LE(maxR, 3) << spell->name;
        EXPECT_GE(spell->tier, lastTier) << spell->name << ": tiers run from weakest to strongest";
        lastTier = spell->tier;

        Cells path = drawingPath(cells);
        // Stops the test here, because the chain below can only be built from a complete path.
        ASSERT_EQ(path.size(), cells.size()) << spell->name << " cannot be drawn in one stroke";
        // Drawn along that path, shifted and with its own gems, the chain casts exactly this spell;
        // drawn in gold it still casts only this one.
        for (bool gold : {false, true}) {
            std::vector<ChainCell> chainCells;
            for (auto [c, r] : path)
                chainCells.push_back({c + 1, r + 1, gold ? kGemType_Gold : spell->getCell(c, r)});
            ChainBuilder chain(chainCells);
            for (Spell* other : SpellManager::get()->getSpells()) {
                // Compares the chain with the whole catalogue: it must match its own spell and no
                // other. In the gold round the gem types no longer tell spells apart, so the
                // shapes have to do it alone.
                EXPECT_EQ(*other == chain.head(), other == spell) << spell->name << " vs " << other->name;
            }
        }
        // emplace leaves an existing entry alone, so on a clash the iterator still points to the
        // earlier spell, which the message names. This is stricter than the chain check, since
        // turned and mirrored shapes count as the same.
        auto [it, fresh] = patterns.emplace(canonical(cells), spell->name);
        EXPECT_TRUE(fresh) << spell->name << " has the same pattern as " << it->second;
    }
}

// Ties together three things that are edited separately: the gems of the tutorial square, the
// shape of fireball and the reward of the first level.
TEST_F(ShippedData, FireballIsCastFromTheSecondTutorialSquare) {
    Spell* fireball = SpellManager::get()->getByName("fireball");
    ASSERT_NE(fireball, nullptr);
    // Three fire and one air in the board's 2 x 2 square, drawn around the square.
    ChainBuilder chain(
        {{2, 2, kGemType_Fire}, {3, 2, kGemType_Fire}, {3, 3, kGemType_Air}, {2, 3, kGemType_Fire}});
    EXPECT_TRUE(*fireball == chain.head());
    ASSERT_FALSE(levels->levels.empty());
    EXPECT_EQ(levels->levels[0]->name, "1");
    EXPECT_EQ(levels->levels[0]->rewards, (std::vector<std::string>{"fireball"}));
}

TEST_F(ShippedData, MonstersCoverTheArenaTheLevelsAndTheSpecialSkeletons) {
    // A set, because the same monster can appear in many waves and in the arena list too.
    std::set<std::string> needed(kArenaIds.begin(), kArenaIds.end());
    needed.insert("goblin_king");
    for (const RoundDef* level : levels->levels) {
        for (const auto& wave : level->monsters)
            needed.insert(wave.begin(), wave.end());
    }
    for (const std::string& id : needed)
        EXPECT_TRUE(MonsterManager::get()->has(id)) << id;
    std::set<std::string> skeletons;
    for (const auto& entry : MonsterManager::get()->getMonsters()) {
        const Monster* m = entry.second;
        skeletons.insert(m->skeletonName);
        // The choice of attack draws modulo this sum, which leaves no valid draw when it is 0.
        EXPECT_GT(m->totalRatio, 0) << m->name;
        EXPECT_GT(m->health, 0) << m->name;
        EXPECT_GE(m->attackFrequency, 0) << m->name;
        for (const Attack* a : m->attacks)
            EXPECT_FALSE(a->animation.empty()) << m->name;
    }
    // These skeleton names must each be used by at least one monster, whatever that monster's own
    // id is.
    for (const char* name : {"dog", "shaman", "goblin_king"})
        EXPECT_TRUE(skeletons.count(name)) << name;
    EXPECT_GE(skeletons.size(), 8u);
    // The 13 arena ids and goblin_king make 14 distinct monsters before any others from the levels
    // are counted.
    EXPECT_GE(MonsterManager::get()->size(), 14u);
}

TEST_F(ShippedData, CampaignIsOrderedLinkedAndTeachesEverySpell) {
    ASSERT_GE(levels->levels.size(), 20u);
    std::set<std::string> earlier, taught;
    for (size_t i = 0; i < levels->levels.size(); ++i) {
        const RoundDef* level = levels->levels[i];
        // Level names are the numbers from 1 upwards in array order, so inserting a level means
        // renaming those after it.
        EXPECT_EQ(level->name, std::to_string(i + 1));
        if (i == 0) {
            EXPECT_EQ(level->depends, "");
        } else {
            // Since a level may depend only on one listed before it, the links cannot form a loop
            // and lead back to level 1.
            EXPECT_TRUE(earlier.count(level->depends)) << level->name << " depends on " << level->depends;
        }
        for (const std::string& reward : level->rewards) {
            EXPECT_NE(SpellManager::get()->getByName(reward), nullptr)
                << level->name << " rewards " << reward;
            // insert() reports false in second when the reward is already in the set, which means
            // an earlier level gave it.
            EXPECT_TRUE(taught.insert(reward).second) << reward << " is taught twice";
        }
        EXPECT_FALSE(level->monsters.empty()) << level->name;
        EXPECT_GE(level->x, 0.0f);
        EXPECT_LE(level->x, 602.0f);
        EXPECT_GE(level->y, 0.0f);
        EXPECT_LE(level->y, 3000.0f);
        // Added at the end of the round, so a level that depends on itself fails the check above.
        earlier.insert(level->name);
    }
    // Rewards are known spells and none is counted twice, so equal counts mean that no spell is
    // left untaught. This rests on EveryEffectHasOneSpell, which ties the catalogue to kSpellIds.
    EXPECT_EQ(taught.size(), kSpellIds.size());
    ASSERT_NE(levels->getByName("10"), nullptr);
    ASSERT_NE(levels->getByName("2"), nullptr);
    EXPECT_EQ(levels->getByName("2")->depends, "1");
}

TEST_F(ShippedData, EveryKeyTheGameLooksUpHasAText) {
    std::vector<std::string> keys = kFixedKeys;
    // Winning and losing have five texts each, numbered 0 to 4.
    for (int i = 0; i < 5; ++i) {
        keys.push_back("level_end.win." + std::to_string(i));
        keys.push_back("level_end.lose." + std::to_string(i));
    }
    for (const RoundDef* level : levels->levels) {
        // Adding a level, monster or spell to the data therefore calls for new texts as well,
        // under the keys built here.
        keys.push_back("level_name." + level->name);
        keys.push_back("level_desc." + level->name);
    }
    for (const auto& entry : MonsterManager::get()->getMonsters())
        keys.push_back("monster." + entry.first);
    for (const std::string& id : kSpellIds) {
        keys.push_back("spell." + id + ".name");
        keys.push_back("spell." + id + ".description");
    }
    for (const std::string& key : keys)
        EXPECT_TRUE(Strings::get()->has(key)) << key;
    // The names are fetched for their side effect and the results dropped: anything printed during
    // the lookups fails the test.
    CaptureStdout();
    for (Spell* spell : SpellManager::get()->getSpells())
        spell->getName();
    for (const auto& entry : MonsterManager::get()->getMonsters())
        entry.second->getName();
    EXPECT_EQ(GetCapturedStdout(), "");
    // The wave texts take their two numbers.
    EXPECT_NE(Strings::translate("level.WAVE_HEADING", {"2", "3"}).find('3'), std::string::npos);
    // Placeholders count from 1, so {1} must be gone once the first argument has been filled in.
    EXPECT_EQ(Strings::translate("level.PREVIOUS_BEST", {"17"}).find("{1}"), std::string::npos);
}
