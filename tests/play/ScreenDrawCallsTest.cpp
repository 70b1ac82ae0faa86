// The menus batch as the battle does: the map and a spellbook of several pages take at most six draw
// calls a frame, and a dialog or panel over the battle adds at most three to the battle's frame. The
// real game counts them through the runner's dump at the phone and the tablet frame, laid out at that
// size and counted by the null renderer, which batches as the GL one does.
#include "Battler.h"
#include "Player.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr long kSeed = 777;
constexpr int kMaxTurns = 200;
constexpr unsigned kScreenBudget = 6;
constexpr unsigned kDialogBudget = 3;

// Twenty learnt spells fill two pages on the phone and three on the tablet.
const char* const kTwentySpells =
    "fireball,firewisp,heal,chill,poison_dart,purify,cleanse,mud_shield,ice_bolt,forest_breeze,charge_bolt,"
    "drain_life,evaporate,forest_fire,fertilise,lightning_bolt,healstrike,smelt,ice_shard,zap";

class ScreenDrawCallsTest : public testing::TestWithParam<const char*> {
  protected:
    // A game on a fresh data folder holding `settings`.
    void launch(const std::string& settings) {
        dir = makeTempDir("lumivex-drawcalls-");
        std::ofstream(dir / "settings.json") << settings;
        player = std::make_unique<Player>(kSeed, dir.string(), GetParam(), false, true);
    }
    void TearDown() override {
        if (player) {
            EXPECT_EQ(player->quit(), 0) << "the runner failed";
        }
        player.reset();
        if (!dir.empty()) fs::remove_all(dir);
    }
    // Runs a command and the settle after it, and dumps.
    bool act(const std::string& line) {
        bool ok = player->send(line) && player->send("settle") && player->dump();
        EXPECT_TRUE(ok) << line << ": " << player->error;
        return ok;
    }
    bool tap(const std::string& element) {
        ElementBox e;
        if (!player->findElement(element, e)) {
            ADD_FAILURE() << "no element " << element;
            return false;
        }
        return act("tap " + std::to_string(e.x) + " " + std::to_string(e.y));
    }
    unsigned drawCalls() const { return player->state()["frame"]["draw_calls"].GetUint(); }
    bool has(const std::string& element) const {
        ElementBox e;
        return player->findElement(element, e);
    }
    // Draws chains until `done` holds; longest chains win, the shortest lose.
    template <class Done> bool playUntil(Done done, bool longest) {
        for (int turn = 0; turn < kMaxTurns; ++turn) {
            if (!act("settle")) return false;
            if (done()) return true;
            const auto& battle = player->state()["battle"];
            if (!battle.IsObject()) return false;
            if (battle["state"].GetInt() != 0) continue;
            if (!player->send(chainCommand(pickChain(boardOf(battle), longest)))) return false;
        }
        return false;
    }

    fs::path dir;
    std::unique_ptr<Player> player;
};

TEST_P(ScreenDrawCallsTest, TheMapTakesAtMostSix) {
    launch(R"({"version":"1","spell-inventory":"fireball","level-moves-1":3,"level-moves-2":4})");
    ASSERT_TRUE(act("settle"));
    ASSERT_EQ(player->screen(), "map");
    EXPECT_LE(drawCalls(), kScreenBudget);
}

TEST_P(ScreenDrawCallsTest, EveryPageOfASpellbookOfSeveralPagesTakesAtMostSix) {
    launch(
        std::string(
            R"({"version":"1","spell-equipped-0":"fireball","spell-equipped-4":"heal","spell-inventory":")") +
        kTwentySpells + "\"}");
    ASSERT_TRUE(act("settle"));
    ASSERT_TRUE(tap("nav:spellbook"));
    ASSERT_EQ(player->screen(), "spellbook");
    ASSERT_TRUE(has("button:next")) << "the spellbook has one page";
    EXPECT_LE(drawCalls(), kScreenBudget) << "first page";
    ASSERT_TRUE(tap("button:next"));
    ASSERT_FALSE(has("tile:fireball")) << "the page did not turn";
    EXPECT_LE(drawCalls(), kScreenBudget) << "second page";
}

TEST_P(ScreenDrawCallsTest, APanelOverTheBattleAddsAtMostThree) {
    // Levels 1 to 4 won, so that no lesson of the tutorial comes in between; the shortest chains lose
    // level 5.
    launch(R"({"version":"1","spell-inventory":"fireball","spell-equipped-0":"fireball","level-moves-1":3,)"
           R"("level-moves-2":3,"level-moves-3":3,"level-moves-4":3})");
    ASSERT_TRUE(act("start 5"));
    unsigned battle = drawCalls();
    ASSERT_TRUE(tap("button:options"));
    ASSERT_EQ(player->topDialog(), "OptionsDialog");
    EXPECT_LE(drawCalls(), battle + kDialogBudget) << "the options panel over a battle of " << battle;
    ASSERT_TRUE(act("key escape"));
    ASSERT_TRUE(tap("tile:fireball"));
    ASSERT_EQ(player->topDialog(), "SpellInfoDialog");
    EXPECT_LE(drawCalls(), battle + kDialogBudget) << "the spell's page over a battle of " << battle;
    ASSERT_TRUE(act("key escape"));

    ASSERT_TRUE(playUntil([&] { return has("button:ui.RETRY_LEVEL"); }, false)) << "the wizard did not die";
    EXPECT_LE(drawCalls(), battle + kDialogBudget) << "the game-over popup over a battle of " << battle;
    ASSERT_TRUE(tap("button:ui.RETRY_LEVEL"));
    ASSERT_TRUE(playUntil([&] { return has("button:ui.RETURN_TO_MAP") || has("button:ui.SPELLBOOK"); }, true))
        << "the level was not won";
    EXPECT_LE(drawCalls(), battle + kDialogBudget) << "the won level's panel over a battle of " << battle;
}

TEST_P(ScreenDrawCallsTest, TheArenaSpellChoiceAddsAtMostThree) {
    launch(R"({"version":"1","spell-inventory":"fireball","level-moves-10":3})");
    ASSERT_TRUE(act("arena"));
    unsigned battle = drawCalls();
    ASSERT_TRUE(playUntil([&] { return has("offer:0"); }, true)) << "the stage offered no spells";
    EXPECT_LE(drawCalls(), battle + kDialogBudget) << "the spell choice over a battle of " << battle;
}

INSTANTIATE_TEST_SUITE_P(Frames, ScreenDrawCallsTest, testing::Values("640x1136", "1536x2048"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
