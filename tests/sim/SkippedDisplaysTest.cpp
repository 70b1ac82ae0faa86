// The simulator skips the battle's displays instead of running them in no time. Skipping must not
// change the game: every level of the catalogue, and arena runs, played with the displays shown and
// with them skipped, pass through the same battles turn by turn (health, shown health, clocks, buffs,
// board, outcome), which holds only if every random draw comes in the same order. And a skipped play
// is one that shows nothing: no time passes for it and it makes no node.
#include "sim/Simulator.h"

#include "battle/BattleAutomation.h"
#include "battle/Game.h"
#include "data/LevelManager.h"
#include "data/SaveData.h"
#include "data/Spell.h"
#include "data/SpellManager.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class SkippedDisplaysTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const char* root = std::getenv("LUMIVEX_RESOURCES");
        opened = sim.open(root && *root ? root : LUMIVEX_RESOURCES, 1);
    }
    static void TearDownTestSuite() { sim.close(); }
    void SetUp() override { ASSERT_TRUE(opened) << "the game could not be started"; }

    static Simulator sim;
    static bool opened;
};
Simulator SkippedDisplaysTest::sim;
bool SkippedDisplaysTest::opened = false;

// The battle after the start and after every turn, until it is over or the bot has no move.
std::vector<std::string> battleTurnByTurn(Simulator& sim, BotKind bot, int arenaStages) {
    std::vector<std::string> seen;
    int firstStage = Game::get()->getStage();
    for (int turn = 0; turn < Simulator::kMaxTurns && sim.settle(); ++turn) {
        seen.push_back(battleStateJson(*Game::get()));
        if (sim.won() || sim.lost()) break;
        if (arenaStages > 0 && Game::get()->getStage() - firstStage >= arenaStages) break;
        if (sim.choosingSpell()) {
            if (!sim.pickSpell(turn % 2)) break;
            continue;
        }
        if (!sim.playersTurn()) break;
        Move move = chooseMove(bot, *Game::get());
        if (move.chain.empty()) break;
        sim.cast(move.chain, move.target);
    }
    return seen;
}

// spells: what the wizard carries instead of the rewards of the road (empty: those rewards).
std::vector<std::string> playLevel(Simulator& sim, const RoundDef& level, long seed, BotKind bot, bool shown,
                                   const std::vector<std::string>& spells = {}) {
    sim.showDisplays(shown);
    sim.prepareProgressFor(level);
    for (size_t slot = 0; slot < spells.size(); ++slot) {
        SaveData::addSpell(spells[slot]);
        SaveData::setEquippedSpellAt(static_cast<int>(slot), spells[slot]);
    }
    if (!sim.startLevel(level.name, seed)) return {};
    return battleTurnByTurn(sim, bot, 0);
}

std::vector<std::string> playArena(Simulator& sim, long seed, bool shown) {
    sim.showDisplays(shown);
    sim.prepareNewPlayer();
    if (!sim.startArena(seed)) return {};
    return battleTurnByTurn(sim, BotKind::kCareful, 4);
}

void expectSameBattles(const std::vector<std::string>& shown, const std::vector<std::string>& skipped,
                       const std::string& what) {
    ASSERT_FALSE(shown.empty()) << what;
    size_t n = std::min(shown.size(), skipped.size());
    for (size_t turn = 0; turn < n; ++turn)
        ASSERT_EQ(shown[turn], skipped[turn]) << what << ", after turn " << turn;
    EXPECT_EQ(shown.size(), skipped.size()) << what << ": the plays last a different number of turns";
}

size_t nodesUnder(const lx::Node* node) {
    size_t n = 1;
    for (const lx::Node* child : node->getChildren())
        n += nodesUnder(child);
    return n;
}

} // namespace

TEST_F(SkippedDisplaysTest, EveryLevelPlaysTheSameBattlesWhetherItsDisplaysAreShownOrSkipped) {
    for (RoundDef* level : LevelManager::get()->levels)
        for (long seed = 1; seed <= 4; ++seed)
            for (BotKind bot : {BotKind::kCareful, BotKind::kNaive}) {
                std::string what = "level " + level->name + ", seed " + std::to_string(seed) +
                                   (bot == BotKind::kCareful ? ", careful bot" : ", naive bot");
                std::vector<std::string> shown = playLevel(sim, *level, seed, bot, true);
                std::vector<std::string> skipped = playLevel(sim, *level, seed, bot, false);
                expectSameBattles(shown, skipped, what);
            }
}

// The campaign's roads equip only a few of the spells; here every spell of the catalogue is carried,
// six at a time, into battles of one, two and three monsters.
TEST_F(SkippedDisplaysTest, EverySpellPlaysTheSameBattlesWhetherItsDisplaysAreShownOrSkipped) {
    std::vector<std::string> catalogue;
    for (const Spell* spell : SpellManager::get()->getSpells())
        catalogue.push_back(spell->name);
    ASSERT_GE(catalogue.size(), 6u);
    for (size_t first = 0; first < catalogue.size(); first += 6) {
        std::vector<std::string> spells;
        for (size_t i = 0; i < 6; ++i)
            spells.push_back(catalogue[(first + i) % catalogue.size()]);
        for (const char* name : {"4", "12", "19", "23"})
            for (long seed = 1; seed <= 8; ++seed) {
                const RoundDef* level = LevelManager::get()->getByName(name);
                ASSERT_NE(level, nullptr) << name;
                std::string what = "level " + std::string(name) + ", seed " + std::to_string(seed) +
                                   ", spells from " + spells.front();
                std::vector<std::string> shown =
                    playLevel(sim, *level, seed, BotKind::kCareful, true, spells);
                std::vector<std::string> skipped =
                    playLevel(sim, *level, seed, BotKind::kCareful, false, spells);
                expectSameBattles(shown, skipped, what);
            }
    }
}

TEST_F(SkippedDisplaysTest, ArenaRunsPlayTheSameStagesWhetherTheirDisplaysAreShownOrSkipped) {
    for (long seed = 1; seed <= 6; ++seed) {
        std::vector<std::string> shown = playArena(sim, seed, true);
        std::vector<std::string> skipped = playArena(sim, seed, false);
        expectSameBattles(shown, skipped, "arena, seed " + std::to_string(seed));
    }
}

// Up to the last turn, which opens the post-level panel, every turn of a skipped play is over as soon as
// the chain is released: no tick, no action left running, and not one node more on the battle screen.
TEST_F(SkippedDisplaysTest, ASkippedLevelPlayPassesNoTimeAndMakesNoNodeTurnByTurn) {
    lx::Director* director = lx::Director::get();
    int turnsChecked = 0;
    for (const char* name : {"3", "9", "17"}) {
        const RoundDef* level = LevelManager::get()->getByName(name);
        ASSERT_NE(level, nullptr);
        sim.showDisplays(false);
        sim.prepareProgressFor(*level);
        ASSERT_TRUE(sim.startLevel(name, 7));
        ASSERT_TRUE(sim.settle());
        Game* game = Game::get();
        size_t nodes = nodesUnder(game);
        for (int turn = 0; turn < Simulator::kMaxTurns && sim.playersTurn(); ++turn) {
            Move move = chooseMove(BotKind::kCareful, *game);
            ASSERT_FALSE(move.chain.empty());
            uint64_t ticks = director->getTickCount();
            sim.cast(move.chain, move.target);
            game->finishSkippedDisplays();
            if (game->checkGameOver()) break;
            EXPECT_TRUE(game->isQueueIdle()) << "level " << name << ", turn " << turn;
            EXPECT_FALSE(director->getActionManager()->anyFiniteRunning())
                << "level " << name << ", turn " << turn;
            EXPECT_EQ(director->getTickCount(), ticks) << "level " << name << ", turn " << turn;
            EXPECT_LE(nodesUnder(game), nodes) << "level " << name << ", turn " << turn;
            ++turnsChecked;
        }
    }
    EXPECT_GT(turnsChecked, 10);
}
