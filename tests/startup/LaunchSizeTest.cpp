// The first frame at any window shape: a landscape or square window shows the game in an upright
// column, laid out as a resize to that shape would show it, so the map's first level can be tapped.
#include "GameRun.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <sstream>
#include <string>

namespace {

// Takes the first element with that name. When there is none it returns false and leaves x and y
// as they were.
bool findElement(const rapidjson::Document& doc, const std::string& name, double& x, double& y) {
    for (const auto& e : doc["elements"].GetArray())
        if (name == e["name"].GetString()) {
            x = e["x"].GetDouble();
            y = e["y"].GetDouble();
            return true;
        }
    return false;
}

} // namespace

TEST(LaunchSize, TheFirstLevelIsOnScreenAndTappableAtEveryWindowShape) {
    const char* const sizes[] = {"360x640", "600x800", "800x800", "1000x700", "1536x2048"};
    const char* const backends[] = {"--no-render", "--fast"};
    for (const char* backend : backends)
        for (const char* size : sizes) {
            std::string options = std::string(backend) + " --seed 3 --size " + size;
            SCOPED_TRACE(options);
            // Each combination starts the game twice: this run finds where the level is, and a
            // second one taps there. The position carries over because both runs use the same
            // options, seed and size included.
            ProcessRun map = runGame(options, "settle\ndump -\n");
            ASSERT_EQ(map.status, 0) << map.out;
            rapidjson::Document doc;
            ASSERT_TRUE(lastDump(map, doc)) << map.out;
            double x = 0, y = 0;
            ASSERT_TRUE(findElement(doc, "level:1", x, y)) << map.out;

            std::ostringstream tap;
            tap << "settle\ntap " << x << " " << y << "\nsettle\ndump -\n";
            ProcessRun tapped = runGame(options, tap.str());
            ASSERT_EQ(tapped.status, 0) << tapped.out;
            ASSERT_TRUE(lastDump(tapped, doc)) << tapped.out;
            // Exactly one dialog must be open, which also makes index 0 valid in the next check.
            ASSERT_EQ(doc["dialogs"].Size(), 1u) << tapped.out;
            EXPECT_STREQ(doc["dialogs"][0]["class"].GetString(), "PreLevelDialog");
        }
}

TEST(LaunchSize, ALandscapeOrSquareWindowIsLaidOutAsAnUprightColumn) {
    // A landscape or square window keeps its height and takes 9/16 of it as width: 700 x 9 / 16 =
    // 393.75, printed as 394, and 800 x 9 / 16 = 450. A window of 600 x 800 is already upright and
    // keeps its full width, though it is wider than 9:16. The newline in each text makes the
    // height match to its last digit.
    const std::pair<const char*, const char*> cases[] = {{"1000x700", "Frame size: 394 x 700\n"},
                                                         {"800x800", "Frame size: 450 x 800\n"},
                                                         {"600x800", "Frame size: 600 x 800\n"}};
    for (const auto& c : cases) {
        ProcessRun run = runGame(std::string("--no-render --size ") + c.first, "quit\n");
        EXPECT_NE(run.out.find(c.second), std::string::npos) << c.first << ":\n" << run.out;
    }
}
