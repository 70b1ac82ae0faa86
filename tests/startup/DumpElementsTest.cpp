// The dump's elements are what a tap at their centre reaches now: a map node beyond the edge of the
// scroll's window is drawn clipped away and is not listed.
#include "GameRun.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> levelNames() {
    std::ifstream in(std::string(LUMIVEX_RESOURCES) + "/data/levels.json");
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    std::vector<std::string> names;
    if (doc.IsObject())
        for (const auto& m : doc.GetObject())
            names.push_back(m.name.GetString());
    return names;
}

} // namespace

TEST(DumpElements, MapNodesBeyondTheScrollWindowAreNotListedAndTheListedOnesOpen) {
    std::vector<std::string> levels = levelNames();
    ASSERT_GT(levels.size(), 5u);
    // Every level won: every node is open and shown on the scroll, most of it beyond the window.
    std::string settings = "{\"version\":\"1\"";
    for (const std::string& name : levels)
        settings += ",\"level-moves-" + name + "\":3";
    settings += "}";
    const std::string options = "--no-render --seed 3 --size 360x640";
    ProcessRun run = runGame(options, "settle\ndump -\n", settings);
    ASSERT_EQ(run.status, 0) << run.out;
    rapidjson::Document doc;
    ASSERT_TRUE(lastDump(run, doc)) << run.out;
    // The listed nodes by height: each with the tap that should reach it.
    std::map<double, std::string> listed;
    for (const auto& e : doc["elements"].GetArray()) {
        std::string name = e["name"].GetString();
        if (name.rfind("level:", 0) != 0) continue;
        std::ostringstream tap;
        tap << "tap " << e["x"].GetDouble() << " " << e["y"].GetDouble();
        listed[e["y"].GetDouble()] = tap.str();
    }
    ASSERT_FALSE(listed.empty()) << run.out;
    EXPECT_LT(listed.size(), levels.size()) << run.out;

    // The lowest and the highest listed, nearest the window's two edges, both open a level's dialog.
    for (const std::string& tap : {listed.begin()->second, listed.rbegin()->second}) {
        ProcessRun tapped = runGame(options, "settle\n" + tap + "\nsettle\ndump -\n", settings);
        ASSERT_TRUE(lastDump(tapped, doc)) << tapped.out;
        ASSERT_EQ(doc["dialogs"].Size(), 1u) << tap;
        EXPECT_STREQ(doc["dialogs"][0]["class"].GetString(), "PreLevelDialog");
    }
}
