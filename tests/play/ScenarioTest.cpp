// Runs every script of tests/scenarios against the real game binary. A script speaks of what a
// player sees: element names from the dump, the screen, the open dialog, the saved settings.
//   tap NAME | drag NAME NAME | wait S | settle       act (positions looked up in a fresh dump; a
//                                                     tapped NAME of several words is the rest of the line)
//   tap X Y                                           a tap at a point in design points
//   play win | play lose                              draw chains until the battle ends that way
//   play win taps | move taps | taps COL ROW ...      the same by tapping each cell, then the head
//                                                     (the tap-to-chain option)
//   play stage                                        draw chains until the arena offers its spells
//   move                                              one chain, as play win would draw it
//   chain COL ROW COL ROW ...                         a chain through those cells of the board
//   arena                                             the navigation bar's arena button
//   start LEVEL                                       the level's play button
//   restart                                           quit and start the game again on the same data
//   remember NAME | expect same NAME                  keep the battle's state, compare with it later
//   expect stage N                                    the arena stage of the battle
//   expect screen NAME | expect dialog CLASS|none     check the dump
//   expect element NAME | expect no-element NAME
//   expect setting KEY [VALUE] | expect no-setting KEY
//   screenshot NAME                                   only when LUMIVEX_SCREENSHOTS names a folder:
//                                                     NAME-<size>.png there, drawn at LUMIVEX_SCREENSHOT_SIZE
#include "Battler.h"
#include "Player.h"

#include <gtest/gtest.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "tests/support/TempDir.h"
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr long kSeed = 20261223;
constexpr int kMaxTurns = 300;

// The diagnostics that name a missing or broken piece of content, which shipped content played by
// the rules never has, one a line.
std::string contentFaults(const Player& player) {
    static const char* const words[] = {"missing",   "not found",         "No sprite frame",    "Could not",
                                        "kipping",   "unknown",           "Unrecognised",       "no skeleton",
                                        "No screen", "No equipment slot", "No spell definition"};
    std::string faults;
    for (const std::string& line : player.diagnostics)
        for (const char* word : words)
            if (line.find(word) != std::string::npos) {
                faults += line + "\n";
                break;
            }
    return faults;
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

std::string num(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

class Scenario {
  public:
    Scenario(std::unique_ptr<Player>& p, std::function<std::unique_ptr<Player>()> relaunch,
             std::string shotsDir, std::string shotSize)
        : holder(p), player(p.get()), launch(std::move(relaunch)), shots(std::move(shotsDir)),
          size(std::move(shotSize)) {}

    // Runs one line; false with `failure` set when it does not hold.
    bool run(const std::vector<std::string>& w) {
        const std::string& verb = w[0];
        if (verb == "wait" || verb == "settle") return command(join(w));
        if (verb == "tap" && w.size() == 3) return command(join(w));
        if (verb == "taps" && w.size() >= 3 && w.size() % 2 == 1) {
            Cells cells;
            for (size_t i = 1; i + 1 < w.size(); i += 2)
                cells.push_back({std::stoi(w[i]), std::stoi(w[i + 1])});
            return tapChain(cells);
        }
        if (verb == "tap" && w.size() != 3) {
            // A name may hold spaces ("button:Go to map"): it is the rest of the line.
            ElementBox e;
            if (!locate(join({w.begin() + 1, w.end()}), e)) return false;
            return command("tap " + num(e.x) + " " + num(e.y));
        }
        if (verb == "drag" && w.size() == 3) {
            ElementBox a, b;
            if (!locate(w[1], a) || !locate(w[2], b)) return false;
            return command("drag " + num(a.x) + " " + num(a.y) + " " + num(b.x) + " " + num(b.y));
        }
        if (verb == "play" && w.size() == 2 && (w[1] == "win" || w[1] == "lose")) return play(w[1] == "win");
        if (verb == "play" && w.size() == 3 && w[1] == "win" && w[2] == "taps") return play(true, true);
        if (verb == "move" && w.size() == 2 && w[1] == "taps") return move(true);
        if (verb == "play" && w.size() == 2 && w[1] == "stage") return playStage();
        if (verb == "move" && w.size() == 1) return move();
        if ((verb == "chain" && w.size() >= 5 && w.size() % 2 == 1) || (verb == "arena" && w.size() == 1) ||
            (verb == "start" && w.size() == 2))
            return command(join(w));
        if (verb == "restart" && w.size() == 1) {
            if (player->quit() != 0) return fail("the game did not end cleanly");
            if (std::string faults = contentFaults(*player); !faults.empty())
                return fail("diagnostics:\n" + faults);
            holder = launch();
            player = holder.get();
            return player->error.empty() || fail("runner: " + player->error);
        }
        if (verb == "remember" && w.size() == 2) {
            if (!player->dump()) return fail("runner: " + player->error);
            remembered[w[1]] = battleState();
            return !remembered[w[1]].empty() || fail("no battle to remember");
        }
        if (verb == "expect" && w.size() >= 2) return expect(w);
        if (verb == "screenshot" && w.size() == 2)
            return shots.empty() || command("screenshot " + shots + "/" + w[1] + "-" + size + ".png");
        return fail("malformed line");
    }

    std::string failure;

  private:
    static std::string join(const std::vector<std::string>& w) {
        std::string s;
        for (const std::string& x : w)
            s += (s.empty() ? "" : " ") + x;
        return s;
    }
    bool fail(const std::string& why) {
        failure = why;
        return false;
    }
    bool command(const std::string& line) {
        if (!player->send(line) || !player->dump()) return fail("runner: " + player->error);
        return true;
    }
    bool locate(const std::string& name, ElementBox& e) {
        if (!player->dump()) return fail("runner: " + player->error);
        if (!player->findElement(name, e))
            return fail("no element " + name + " on screen " + player->screen());
        return true;
    }
    bool hasSetting(const std::string& key, std::string& value) {
        const auto& doc = player->state();
        if (!doc.HasMember("settings") || !doc["settings"].HasMember(key.c_str())) return false;
        const auto& v = doc["settings"][key.c_str()];
        value = v.IsString() ? v.GetString() : v.IsInt() ? std::to_string(v.GetInt()) : "?";
        return true;
    }
    bool expect(const std::vector<std::string>& w) {
        if (!player->dump()) return fail("runner: " + player->error);
        const std::string& what = w[1];
        ElementBox e;
        std::string value;
        if (what == "screen" && w.size() == 3)
            return player->screen() == w[2] || fail("screen is " + player->screen());
        if (what == "dialog" && w.size() == 3) {
            std::string top = player->topDialog();
            return top == (w[2] == "none" ? "" : w[2]) || fail("newest dialog is '" + top + "'");
        }
        if (what == "element" && w.size() == 3)
            return player->findElement(w[2], e) || fail("missing " + w[2]);
        if (what == "no-element" && w.size() == 3)
            return !player->findElement(w[2], e) || fail("present " + w[2]);
        if (what == "setting" && w.size() == 4)
            return (hasSetting(w[2], value) && value == w[3]) || fail(w[2] + " is '" + value + "'");
        if (what == "setting" && w.size() == 3) return hasSetting(w[2], value) || fail(w[2] + " is not set");
        if (what == "no-setting" && w.size() == 3) return !hasSetting(w[2], value) || fail(w[2] + " is set");
        if (what == "stage" && w.size() == 3) {
            const auto& doc = player->state();
            if (!doc.HasMember("battle") || !doc["battle"].IsObject()) return fail("no battle in the dump");
            int stage = doc["battle"]["stage"].GetInt();
            return std::to_string(stage) == w[2] || fail("stage is " + std::to_string(stage));
        }
        if (what == "same" && w.size() == 3) {
            std::string now = battleState();
            return now == remembered[w[2]] ||
                   fail("the battle was\n  " + remembered[w[2]] + "\nand is now\n  " + now);
        }
        return fail("malformed expectation");
    }

    // What stays the same across leaving and coming back: stage, wizard, enemies, board and offers.
    // (The move count starts again on every return.)
    std::string battleState() {
        const auto& doc = player->state();
        if (!doc.HasMember("battle") || !doc["battle"].IsObject()) return "";
        std::string out;
        for (const char* key : {"stage", "wizard", "enemies", "board", "spellpool"}) {
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            doc["battle"][key].Accept(writer);
            out += std::string(key) + "=" + buffer.GetString() + " ";
        }
        return out;
    }

    // One chain on the player's turn, picked from the board the dump shows.
    bool move(bool taps = false) {
        if (!command("settle")) return false;
        const auto& doc = player->state();
        if (!doc.HasMember("battle") || !doc["battle"].IsObject()) return fail("no battle in the dump");
        return drawChain(true, taps);
    }
    // Taps each cell in turn, then the head again to cast.
    bool tapChain(const Cells& cells) {
        if (!player->dump()) return fail("runner: " + player->error);
        std::vector<std::string> taps;
        for (auto [c, r] : cells) {
            ElementBox e;
            std::string name = "cell:" + std::to_string(c) + "," + std::to_string(r);
            if (!player->findElement(name, e)) return fail("no element " + name);
            taps.push_back("tap " + num(e.x) + " " + num(e.y));
        }
        taps.push_back(taps.back());
        for (const std::string& tap : taps)
            if (!player->send(tap)) return fail("runner: " + player->error);
        return command("wait 0");
    }
    bool drawChain(bool longest, bool taps = false) {
        const auto& battle = player->state()["battle"];
        Cells chain = pickChain(boardOf(battle), longest);
        if (chain.empty()) return fail("no chain of one colour on the board");
        if (taps) return tapChain(chain);
        return command(chainCommand(chain));
    }

    // Draws chains until the arena offers its two spells after a won stage.
    bool playStage() {
        ElementBox e;
        for (int turn = 0; turn < kMaxTurns; ++turn) {
            if (!command("settle")) return false;
            if (player->findElement("offer:0", e)) return true;
            if (player->findElement("button:ui.RETURN_TO_MAP", e))
                return fail("the wizard died in the arena");
            const auto& doc = player->state();
            if (!doc.HasMember("battle") || !doc["battle"].IsObject()) return fail("no battle in the dump");
            if (doc["battle"]["state"].GetInt() != 0) continue;
            if (!drawChain(true)) return false;
        }
        return fail("the stage did not end");
    }

    // Draws chains on the player's turns until the post-level panel (win) or the game-over popup
    // (lose) appears.
    bool play(bool win, bool taps = false) {
        ElementBox e;
        for (int turn = 0; turn < kMaxTurns; ++turn) {
            if (!command("settle")) return false;
            bool won = player->findElement("button:ui.SPELLBOOK", e) ||
                       (player->screen() == "game" && player->findElement("button:ui.RETURN_TO_MAP", e) &&
                        !player->findElement("button:ui.RETRY_LEVEL", e));
            bool lost = player->findElement("button:ui.RETRY_LEVEL", e);
            if (won || lost) return won == win || fail(win ? "the battle was lost" : "the battle was won");
            const auto& doc = player->state();
            if (!doc.HasMember("battle")) return fail("no battle in the dump");
            const auto& battle = doc["battle"];
            if (battle["state"].GetInt() != 0) continue;
            if (!drawChain(win, taps)) return false;
        }
        return fail("the battle did not end");
    }

    std::unique_ptr<Player>& holder;
    Player* player;
    std::function<std::unique_ptr<Player>()> launch;
    std::string shots, size;
    std::map<std::string, std::string> remembered;
};

std::string env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

std::vector<std::string> scenarioFiles() {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(fs::path(LUMIVEX_SOURCE_DIR) / "tests" / "scenarios"))
        if (entry.path().extension() == ".txt") files.push_back(entry.path().stem().string());
    std::sort(files.begin(), files.end());
    return files;
}

class ScenarioTest : public ::testing::TestWithParam<std::string> {};

} // namespace

TEST_P(ScenarioTest, PlaysThrough) {
    fs::path script = fs::path(LUMIVEX_SOURCE_DIR) / "tests" / "scenarios" / (GetParam() + ".txt");
    fs::path dataDir = makeTempDir("lumivex-scenario-" + GetParam() + "-");
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    std::string shots = env("LUMIVEX_SCREENSHOTS", "");
    std::string size = env("LUMIVEX_SCREENSHOT_SIZE", "640x1136");
    long seed = kSeed;
    auto launch = [&seed, &dataDir, &shots, &size] {
        // A new launch draws other random numbers, as a real restart does.
        return std::make_unique<Player>(seed++, dataDir.string(), shots.empty() ? "" : size);
    };
    std::unique_ptr<Player> player = launch();
    ASSERT_TRUE(player->error.empty()) << player->error;
    Scenario scenario(player, launch, shots, size);

    std::ifstream in(script);
    ASSERT_TRUE(in) << script;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string code = line.substr(0, line.find('#'));
        std::vector<std::string> w = words(code);
        if (w.empty()) continue;
        ASSERT_TRUE(scenario.run(w)) << script.filename().string() << ":" << number << ": " << line << "\n  "
                                     << scenario.failure;
    }
    EXPECT_EQ(player->quit(), 0);
    EXPECT_EQ(contentFaults(*player), "");
    fs::remove_all(dataDir);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioTest, ::testing::ValuesIn(scenarioFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
