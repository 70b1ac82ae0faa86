// What a player meets when particular content is broken, each played through the real game.
#include "ContentRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

// Level, won levels and length of play keep Route's defaults: level 3 with 1 and 2 won, two
// chains. A size is set because an empty one selects the null renderer, which would draw no
// pictures.
Route drawnLevel3() {
    Route route;
    route.size = "360x640";
    return route;
}

// Runs the game with one shipped file replaced by these bytes.
Outcome playWith(const std::string& file, const std::string& bytes) {
    // The bytes are written as given. mirrorWith only asks whether the damage is Missing, so any
    // other kind would serve here.
    fs::path root = mirrorWith(shippedResources(), {{file, bytes}}, Damage::WrongKinds);
    Outcome run = play(root, drawnLevel3());
    // Play has already quit the game, so nothing reads the mirror any more. Removing it deletes
    // the links, not the shipped files they point to.
    fs::remove_all(root);
    return run;
}

size_t linesWith(const Outcome& run, const std::string& text) {
    return size_t(std::count_if(run.lines.begin(), run.lines.end(),
                                [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

TEST(ContentFaultsTest, ALevelWhoseMonstersAreAllUnknownDoesNotStartAndIsNeverRecordedAsWon) {
    // An empty array is still valid JSON, so the catalogue parses but knows none of the monsters
    // that level 3 names.
    Outcome run = playWith("data/monsters.json", "[]");
    ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << joined(run.lines);
    // play also returns an empty failure when the map doesn't offer the level. Without this check
    // the two expectations below would hold without play having been tapped.
    ASSERT_TRUE(run.levelOffered) << joined(run.lines);
    EXPECT_FALSE(run.levelStarted) << joined(run.lines);
    EXPECT_FALSE(run.recorded) << joined(run.lines);
    EXPECT_EQ(linesWith(run, "Level 3 (data/levels.json) does not start: wave 1 has no monster"), 1u)
        << joined(run.lines);
    EXPECT_EQ(run.status, 0);
}

TEST(ContentFaultsTest, AMissingAtlasShowsAPlainMessageInsteadOfBlankScreens) {
    // With Missing, only the file's name counts: it is neither linked nor written, and the empty
    // text goes unused.
    fs::path root = mirrorWith(shippedResources(), {{"atli/spritesheet-hd.atlas", ""}}, Damage::Missing);
    Outcome run = play(root, drawnLevel3());
    fs::remove_all(root);
    EXPECT_TRUE(run.started) << run.failure << "\n" << joined(run.lines);
    EXPECT_EQ(run.firstScreen, "message") << joined(run.lines);
    EXPECT_EQ(linesWith(run, "Could not build"), 0u) << joined(run.lines);
    EXPECT_EQ(linesWith(run, "spritesheet-hd.atlas) are missing or damaged"), 1u) << joined(run.lines);
    EXPECT_EQ(run.status, 0);
}

// Every level's node on the map asks for the same missing picture while the map is built.
TEST(ContentFaultsTest, ALineRepeatedWithinAFramePrintsOnceFollowedByItsCount) {
    std::string atlas = readAll(shippedResources() / "atli/spritesheet-hd.atlas");
    // The newlines on both sides make this match a whole line, not a longer name that contains it.
    size_t at = atlas.find("\nmap/node_red\n");
    ASSERT_NE(at, std::string::npos);
    // 14 is the length of the searched text: 12 letters and signs plus two newlines.
    atlas.replace(at, 14, "\nmap/node_gone\n");
    Outcome run = playWith("atli/spritesheet-hd.atlas", atlas);
    const std::string line = "Sprite: no sprite frame named map/node_red.png";
    // This compares whole lines, so the notice with its count is not counted as a second copy.
    EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), line), 1) << joined(run.lines);
    // The dot of ".png" becomes "[.]" to match only a dot, and the count can't begin with 0.
    std::regex notice(std::regex_replace(line, std::regex("[.]"), "[.]") +
                      R"( \(repeated [1-9][0-9]* times\))");
    size_t notices = size_t(std::count_if(run.lines.begin(), run.lines.end(),
                                          [&](const std::string& l) { return std::regex_match(l, notice); }));
    EXPECT_GE(notices, 1u) << joined(run.lines);
    // The notice follows the line it counts.
    auto first = std::find(run.lines.begin(), run.lines.end(), line);
    auto counted = std::find_if(run.lines.begin(), run.lines.end(),
                                [&](const std::string& l) { return std::regex_match(l, notice); });
    // Without a notice, counted would be the end and this would still pass, so it relies on the
    // count checked above.
    EXPECT_LT(first, counted);
}

TEST(ContentFaultsTest, AnImageNameLeavingTheResourcesIsReportedAsRefused) {
    std::string levels = readAll(shippedResources() / "data/levels.json");
    // The search starts at the first "3" in quotes, so it finds the background key that follows
    // it. If either text is absent, the result is npos.
    size_t at = levels.find("\"bg\"", levels.find("\"3\""));
    ASSERT_NE(at, std::string::npos);
    // The key with its quotes takes 4 characters, so the next quote opens the value and the one
    // after closes it. Only the text between them is replaced.
    size_t open = levels.find('"', at + 4), close = levels.find('"', open + 1);
    levels.replace(open + 1, close - open - 1, "../../../../etc/hostname");
    Outcome run = playWith("data/levels.json", levels);
    EXPECT_TRUE(run.levelStarted) << joined(run.lines);
    EXPECT_EQ(linesWith(run, "refused image bg_../../../../etc/hostname.png"), 1u) << joined(run.lines);
    EXPECT_EQ(linesWith(run, "cannot find image"), 0u) << joined(run.lines);
}

} // namespace
