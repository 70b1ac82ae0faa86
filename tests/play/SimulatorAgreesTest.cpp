// The simulator plays the game's own battles: what it plays with a seed, the game launched with that
// seed and that progress plays too. The simulator's script mode draws naive chains and says which;
// the same chains (and arena spell choices) go into the real game binary as a player's drags, and the
// battle ends in the same state in both: health, clocks, buffs, board and outcome.
#include "Player.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Feeds the script through a file redirected to the simulator's standard input and returns its
// output lines without their newlines. Standard error is dropped. If the pipe can't be opened the
// result is empty, which the caller's check for an empty list turns into a failure.
std::vector<std::string> runSimulator(const std::string& script, const fs::path& scratch) {
    fs::path in = scratch / "sim.txt";
    std::ofstream(in) << script;
    std::string command = std::string(LUMIVEX_SIM_BINARY) + " --script - <" + in.string() + " 2>/dev/null";
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return lines;
    // One fgets call takes at most 65535 characters, so a longer output line would arrive as two
    // entries.
    char buf[1 << 16];
    while (fgets(buf, sizeof buf, pipe)) {
        std::string line(buf);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        lines.push_back(line);
    }
    // pclose waits for the simulator to exit. A bad status fails the test, but the lines read so
    // far are still returned.
    EXPECT_EQ(pclose(pipe), 0) << "the simulator failed on:\n" << script;
    return lines;
}

// Compact JSON text, used to compare values of any shape. Member order and number form count: 1
// and 1.0 give different texts.
std::string text(const rapidjson::Value& v) {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buf);
    v.Accept(writer);
    return buf.GetString();
}

// Filled through a reference, because gtest's ASSERT macros need the function that uses them to
// return void.
struct Agreement {
    int chains = 0;
    rapidjson::Document battle; // as both ended it
};

// Plays the simulator's script, then its chains and choices into the game; compares the battles.
void expectSameBattle(const std::string& script, long seed, Agreement& seen) {
    fs::path scratch = makeTempDir("lumivex-sim-agrees-");
    std::vector<std::string> sim = runSimulator(script, scratch);
    ASSERT_FALSE(sim.empty());

    fs::path data = scratch / "data";
    fs::create_directories(data);
    // The settings must be on disk before the game is launched below. The 9 skips "settings " and
    // leaves the JSON.
    for (const std::string& line : sim)
        if (line.rfind("settings ", 0) == 0) std::ofstream(data / "settings.json") << line.substr(9) << "\n";
    Player game(seed, data.string());
    ASSERT_TRUE(game.error.empty()) << game.error;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("start ", 0) == 0) {
            // The game got its seed at launch, so the last word is cut: "start 3 42" is sent as
            // "start 3".
            ASSERT_TRUE(game.send(line.substr(0, line.rfind(' '))));
        } else if (line.rfind("arena ", 0) == 0) {
            ASSERT_TRUE(game.send("arena"));
        }
    }
    ASSERT_TRUE(game.send("settle"));

    std::string simBattle;
    for (const std::string& line : sim) {
        if (line.rfind("chain ", 0) == 0) {
            ++seen.chains;
            // Settling after each chain lets the turn play out before the next command.
            ASSERT_TRUE(game.send(line) && game.send("settle")) << game.error;
        } else if (line.rfind("pick ", 0) == 0) {
            int offer = 0, slot = 0;
            ASSERT_EQ(std::sscanf(line.c_str(), "pick %d %d", &offer, &slot), 2);
            ElementBox from, to;
            // Element positions come from the latest dump, so a fresh one is needed once the
            // choice is on screen.
            ASSERT_TRUE(game.dump());
            ASSERT_TRUE(game.findElement("offer:" + std::to_string(offer), from) &&
                        game.findElement("slot:" + std::to_string(slot), to))
                << "no spell choice in the game where the simulator had one";
            ASSERT_TRUE(game.send("drag " + std::to_string(from.x) + " " + std::to_string(from.y) + " " +
                                  std::to_string(to.x) + " " + std::to_string(to.y)) &&
                        game.send("settle"));
        } else if (line.rfind("battle ", 0) == 0) {
            // A later battle line replaces an earlier one, so the last one is compared.
            simBattle = line.substr(7);
        }
    }
    ASSERT_TRUE(game.dump()) << game.error;
    ASSERT_TRUE(game.state().HasMember("battle"));
    rapidjson::Document& want = seen.battle;
    // Without a battle line the text is empty, which does not parse, so the test stops here.
    ASSERT_FALSE(want.Parse(simBattle.c_str()).HasParseError()) << simBattle;
    const rapidjson::Value& got = game.state()["battle"];
    // Goes by the simulator's members: each must exist in the game's dump with the same text,
    // while extra members of the game's are ignored.
    for (auto m = want.MemberBegin(); m != want.MemberEnd(); ++m) {
        ASSERT_TRUE(got.HasMember(m->name)) << m->name.GetString();
        EXPECT_EQ(text(m->value), text(got[m->name])) << "battle." << m->name.GetString();
    }
    EXPECT_EQ(game.quit(), 0);
    fs::remove_all(scratch);
}

} // namespace

TEST(SimulatorAgrees, OnALevelWon) {
    Agreement seen;
    // The seed stands twice, in the script for the simulator and as the argument for the game, and
    // both must match.
    expectSameBattle("progress 3\nsettings\nstart 3 42\nplay\ndump\n", 42, seen);
    EXPECT_GT(seen.chains, 3);
    EXPECT_GT(seen.battle["wizard"]["health"].GetInt(), 0);
    for (const auto& e : seen.battle["enemies"].GetArray())
        EXPECT_LE(e["health"].GetInt(), 0);
}

TEST(SimulatorAgrees, OnALevelLost) {
    Agreement seen;
    expectSameBattle("progress 13\nsettings\nstart 13 7\nplay\ndump\n", 7, seen);
    EXPECT_GT(seen.chains, 3);
    EXPECT_LE(seen.battle["wizard"]["health"].GetInt(), 0);
}

TEST(SimulatorAgrees, OnThreeArenaStagesWithTwoSpellChoices) {
    Agreement seen;
    expectSameBattle("new-player\nsettings\narena 11\nplay\npick 0\nplay\npick 1\nplay\ndump\n", 11, seen);
    EXPECT_GT(seen.chains, 3);
    // Stages count from 0, so the third one played is stage 2.
    EXPECT_EQ(seen.battle["stage"].GetInt(), 2);
    EXPECT_GT(seen.battle["wizard"]["health"].GetInt(), 0);
}
