// The display speed changes time only: the same fixed-seed level played with the same chains at x1,
// x4 and instant ends in the same rules' state, and x4 shows it in at most a third of the ticks. The
// ticks counted are those the game runs on its own (the runner's settle after every chain); the ticks
// a chain takes to draw are the player's and the same at every speed.
#include "Battler.h"
#include "Player.h"

#include <gtest/gtest.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "tests/support/TempDir.h"
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr long kSeed = 4242;
constexpr int kMaxTurns = 100;

struct Outcome {
    std::string rules;  // wave, moves, wizard, enemies and board of the last dump
    uint64_t ticks = 0; // spent settling
    int chains = 0;
    std::string error;
};

std::string text(const rapidjson::Value& v) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    v.Accept(writer);
    return buffer.GetString();
}

bool ended(const rapidjson::Document& doc) {
    for (const auto& e : doc["elements"].GetArray()) {
        std::string name = e["name"].GetString();
        if (name == "button:ui.SPELLBOOK" || name == "button:ui.RETRY_LEVEL" ||
            name == "button:ui.RETURN_TO_MAP")
            return true;
    }
    return false;
}

// Plays level 3 from a fresh save holding these settings, with the longest one-colour chain each turn.
Outcome play(const std::string& settings) {
    Outcome out;
    fs::path dir = makeTempDir("lumivex-speed-");
    std::ofstream(dir / "settings.json") << settings;
    {
        Player player(kSeed, dir.string());
        if (!player.send("start 3") || !player.dump()) out.error = player.error;
        for (int turn = 0; out.error.empty() && turn < kMaxTurns; ++turn) {
            uint64_t before = player.state()["ticks"].GetUint64();
            if (!player.send("settle") || !player.dump()) {
                out.error = player.error;
                break;
            }
            const auto& doc = player.state();
            out.ticks += doc["ticks"].GetUint64() - before;
            if (ended(doc)) break;
            const auto& battle = doc["battle"];
            if (battle["state"].GetInt() != 0) continue;
            if (!player.send(chainCommand(pickChain(boardOf(battle), true))) || !player.dump())
                out.error = player.error;
            ++out.chains;
        }
        if (out.error.empty() && player.dump()) {
            const auto& battle = player.state()["battle"];
            for (const char* key : {"wave", "moves", "wizard", "enemies", "board"})
                out.rules += std::string(key) + "=" + text(battle[key]) + "\n";
        }
        if (player.quit() != 0 && out.error.empty()) out.error = "the runner failed";
    }
    fs::remove_all(dir);
    return out;
}

} // namespace

TEST(DisplaySpeedPlayTest, ALevelEndsTheSameAtEverySpeedAndX4TakesAtMostAThirdOfTheTime) {
    Outcome normal = play("{}");
    ASSERT_EQ(normal.error, "");
    ASSERT_GT(normal.chains, 2);
    for (int speed : {4, 0}) {
        Outcome fast = play("{\"option-speed\":" + std::to_string(speed) + "}");
        ASSERT_EQ(fast.error, "") << "speed " << speed;
        EXPECT_EQ(fast.chains, normal.chains) << "speed " << speed;
        EXPECT_EQ(fast.rules, normal.rules) << "speed " << speed;
        EXPECT_LE(fast.ticks * 3, normal.ticks)
            << "speed " << speed << ": " << fast.ticks << " against " << normal.ticks;
    }
}

TEST(DisplaySpeedPlayTest, ReducedMotionChangesNeitherTheRulesNorTheTime) {
    Outcome normal = play("{}");
    Outcome calm = play("{\"option-reduced-motion\":1}");
    ASSERT_EQ(normal.error, "");
    ASSERT_EQ(calm.error, "");
    EXPECT_EQ(calm.rules, normal.rules);
    EXPECT_EQ(calm.ticks, normal.ticks);
}
