// Runs the real executable headless from its entry point and reads what start-up prints.
#include "GameRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {
ProcessRun runAtSize(const std::string& size, long seed, const std::string& script = "wait 0.5\nquit\n") {
    return runGame("--no-render --size " + size + " --seed " + std::to_string(seed), script);
}
} // namespace

TEST(Startup, PrintsTheFrameThenTheScaleAndFindsEveryText) {
    ProcessRun run = runAtSize("360x640", 42);
    ASSERT_EQ(run.status, 0) << run.out;
    size_t frame = run.out.find("Frame size: 360 x 640\n");
    size_t scale = run.out.find("Content scale factor: 2\n");
    ASSERT_NE(frame, std::string::npos) << run.out;
    ASSERT_NE(scale, std::string::npos) << run.out;
    EXPECT_LT(frame, scale);
    EXPECT_EQ(run.out.find("Translation missing"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Could not parse JSON!"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Monster not found"), std::string::npos) << run.out;
}

TEST(Startup, FramesTallerThanTheDesignHeightTakeTheHdArt) {
    // 640 x 1136 is two pixels a point: it gets the hd atlas too.
    const std::pair<const char*, const char*> cases[] = {{"320x568", "Content scale factor: 1\n"},
                                                         {"320x480", "Content scale factor: 1\n"},
                                                         {"640x1136", "Content scale factor: 2\n"},
                                                         {"720x1280", "Content scale factor: 2\n"},
                                                         {"1536x2048", "Content scale factor: 2\n"}};
    for (const auto& c : cases) {
        ProcessRun run = runAtSize(c.first, 7);
        EXPECT_EQ(run.status, 0) << c.first;
        EXPECT_NE(run.out.find(c.second), std::string::npos) << c.first << ":\n" << run.out;
    }
}

TEST(Startup, TheArenaCommandDuringABattleFailsTheScriptWithOneLine) {
    ProcessRun run = runAtSize("360x640", 5, "start 1\nsettle\narena\nsettle\n");
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err,
              "script line 3: arena: a battle is running; leave it through its map button first: arena\n");
}

TEST(Startup, SettleReturnsWhileTheOptionsPanelHoldsABattlesDisplays) {
    // A chain's displays are under way when the gear opens the panel, which pauses them: the battle now
    // waits for the player, and settle must say so instead of waiting out its minute.
    const std::string progress =
        "{\"level-moves-1\":4,\"level-moves-2\":3,\"spell-inventory\":\"fireball,heal\","
        "\"spell-equipped-0\":\"fireball\",\"spell-equipped-1\":\"heal\",\"version\":\"1\"}";
    ProcessRun run =
        runGame("--no-render --size 360x640 --seed 5",
                "start 3\nsettle\nchain 4 1 4 2 4 3\nwait 0.1\ntap 298.6 547.5\nsettle\ndump -\n", progress);
    ASSERT_EQ(run.status, 0) << run.err;
    rapidjson::Document dump;
    ASSERT_TRUE(lastDump(run, dump));
    ASSERT_EQ(dump["dialogs"].Size(), 1u);
    EXPECT_STREQ(dump["dialogs"][0]["class"].GetString(), "OptionsDialog");
    EXPECT_GT(dump["battle"]["pending"].GetInt(), 0) << "the chain's displays were held by the open panel";
}
