// Hostile or unexpected settings documents and a second game on the same data folder: progress is
// never lost without a copy, and one bad value costs only that value.
#include "StorageTestSupport.h"

#include "engine/storage/UserSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

using namespace lx;

namespace {

// Picks the names that start with the prefix: rfind with position 0 can match only at the very
// start, so settings.json itself does not count.
std::vector<std::string> keptCopies(const TempDir& dir) {
    std::vector<std::string> kept;
    for (const std::string& name : dir.files())
        if (name.rfind("settings.json.broken-", 0) == 0) kept.push_back(name);
    return kept;
}

// The status stays -1 unless the game exits by itself, so a crash by signal cannot pass for an
// exit code.
struct GameRun {
    int status = -1;
    std::string output; // standard output and error together
};

// The real game, headless, on `dataDir`, quitting at once.
GameRun runGame(const std::string& dataDir) {
    // The shell reports the status of the last command in a pipeline, here the game and not echo.
    // The redirection also belongs to the game, which puts its diagnostics into the same pipe as
    // its output.
    std::string cmd = std::string("echo quit | '" LUMIVEX_BINARY "' --headless --no-render --data-dir '") +
                      dataDir + "' --script - 2>&1";
    GameRun run;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    size_t n;
    // Reads to the end of the output before pclose, so the game is never stuck on a full pipe nor
    // cut off while still writing.
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        run.output.append(buf, n);
    int raw = pclose(p);
    // pclose gives a wait status, not an exit code: a game that exits with 1 comes back as 256 on
    // Linux, and WEXITSTATUS turns that into 1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

class SettingsSafetyTest : public SettingsFixture {};

} // namespace

TEST_F(SettingsSafetyTest, AFileNestedTooDeepIsKeptAsideLikeAnyUnreadableOne) {
    TempDir dir;
    // The brackets balance, 200000 opened and 200000 closed, so the text is well-formed JSON and
    // its depth alone makes it unreadable.
    const size_t depth = 200000;
    const std::string nested = "{\"version\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
    std::ofstream(dir.path + "/settings.json") << nested;
    testing::internal::CaptureStderr();
    // Opening still succeeds: an unreadable document costs its contents, not the use of the
    // folder.
    EXPECT_TRUE(settings()->open(dir.path));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(settings()->all().empty());
    std::vector<std::string> kept = keptCopies(dir);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(slurp(dir.path + "/" + kept[0]), nested);
}

TEST_F(SettingsSafetyTest, AValueTooLargeToReadDropsOnlyThatValue) {
    TempDir dir;
    // 1e400 and -2e999999 are valid JSON numbers but lie beyond a double, which ends near 1.8e308.
    // Good values stand before, between and after them, so a reader that stopped at the first bad
    // one would lose level-moves-a and name.
    std::ofstream(dir.path + "/settings.json")
        << R"({"version": "1", "inf-score": 1e400, "level-moves-a": 5, "gold": -2e999999, "name": "x"})";
    testing::internal::CaptureStderr();
    settings()->open(dir.path);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(settings()->getString("version"), "1");
    EXPECT_EQ(settings()->getInteger("level-moves-a"), 5);
    EXPECT_EQ(settings()->getString("name"), "x");
    EXPECT_FALSE(settings()->has("inf-score"));
    EXPECT_FALSE(settings()->has("gold"));
    EXPECT_NE(err.find("\"inf-score\""), std::string::npos) << err;
    EXPECT_TRUE(keptCopies(dir).empty()) << "the file as a whole was readable";
}

TEST_F(SettingsSafetyTest, AnotherWritersDocumentIsTakenInUnderThisProcesssOwnChanges) {
    settings()->setInteger("level-moves-a", 3); // this tab won level a
    settings()->setString("spell-inventory", "heal");
    // The flush divides the changes in two: level-moves-a and the inventory are now written, while
    // level-moves-b and the removal below are still pending when the other document arrives.
    settings()->flush();
    settings()->setInteger("level-moves-b", 9); // ... and then b, not yet written
    settings()->remove("spell-inventory");

    std::map<std::string, UserSettings::Value> theirs;
    theirs["level-moves-a"].isInteger = true; // another tab won a and c
    theirs["level-moves-a"].integer = 4;
    theirs["level-moves-c"].isInteger = true;
    theirs["level-moves-c"].integer = 7;
    theirs["spell-inventory"].text = "heal,fireball";
    settings()->adoptStored(theirs);

    EXPECT_EQ(settings()->getInteger("level-moves-a"), 4) << "their newer result, this one was written";
    // A pending change outlives a document that lacks its key, and a key known only to the other
    // writer is added, so neither side's progress is lost.
    EXPECT_EQ(settings()->getInteger("level-moves-b"), 9);
    EXPECT_EQ(settings()->getInteger("level-moves-c"), 7);
    EXPECT_FALSE(settings()->has("spell-inventory")) << "this process's own unwritten removal stands";
}

TEST_F(SettingsSafetyTest, ASecondGameOnTheSameDataFolderSaysSoAndLeavesAtOnce) {
    TempDir dir;
    const std::string document = R"({"level-moves-1":6,"version":"1"})";
    std::ofstream(dir.path + "/settings.json") << document;
    // The folder stays held by this process until close() below, which is what the game started
    // next runs into.
    ASSERT_TRUE(settings()->open(dir.path)); // this test is the first game

    GameRun second = runGame(dir.path);
    EXPECT_EQ(second.status, 1);
    // Compares the whole output, so the refusal must be the only thing the second game prints.
    EXPECT_EQ(second.output,
              "lumivex: the data folder " + dir.path + " is in use by another Lumivex process\n");
    EXPECT_EQ(slurp(dir.path + "/settings.json"), document);

    settings()->close();
    EXPECT_EQ(runGame(dir.path).status, 0) << "the folder is free once the first game lets it go";
}

TEST_F(SettingsSafetyTest, ProgressWipedForAnUnknownVersionIsKeptBesideTheNewDocument) {
    TempDir dir;
    // The version is the integer 1 here, where the document in the test above has the text "1".
    // This process does not open the folder itself, so the game is free to take it.
    const std::string document = R"({"level-moves-1":6,"spell-inventory":"heal","version":1})";
    std::ofstream(dir.path + "/settings.json") << document;
    GameRun run = runGame(dir.path);
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<std::string> kept = keptCopies(dir);
    ASSERT_EQ(kept.size(), 1u) << run.output;
    EXPECT_EQ(slurp(dir.path + "/" + kept[0]), document);
    // The output must name the kept copy, so a player can find the old progress.
    EXPECT_NE(run.output.find(kept[0]), std::string::npos) << run.output;
    EXPECT_EQ(slurp(dir.path + "/settings.json").find("level-moves-1"), std::string::npos)
        << "the progress itself is still wiped: version 1 is not the text \"1\"";
}
