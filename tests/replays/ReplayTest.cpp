// Recorded games played back through the real binary. Each NAME.replay of this folder ends in the state
// its recording ended in, kept as NAME.dump.json: the members the rules decide (`screen`, `dialogs`,
// `battle`, `settings`) must match, so a changed damage formula, clock or refill names the first member
// that differs. `frame` and `elements` change with drawing and art and are not compared.
// tools/replays/record makes the recordings again from the scenario scripts of the same names.
#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "tests/support/ProcessRun.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kReplays = fs::path(LUMIVEX_SOURCE_DIR) / "tests" / "replays";

using GameRun = ProcessRun;

// Runs the binary through the shell and waits for it. Standard output comes back through the pipe
// and standard error through a file in `scratch`, which keeps the two apart. The shell splits
// `args` at spaces. If the pipe cannot be opened, the default GameRun is returned.
GameRun runGame(const std::string& args, const fs::path& scratch) {
    fs::path err = scratch / "stderr.txt";
    std::string command = std::string(LUMIVEX_BINARY) + " " + args + " 2>" + err.string();
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    // Reads to the end of output before pclose, so the game cannot stall on a full pipe; the byte
    // count is used because the buffer has no terminator.
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;)
        run.out.append(buf, n);
    int status = pclose(pipe);
    // An end other than a normal exit becomes -1, which no expected status matches.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after pclose, when the process has finished writing.
    run.err = slurp(err.string());
    return run;
}

// The last dump a run printed.
bool lastDump(const std::string& out, rapidjson::Document& doc) {
    // A dump is taken to be one line beginning with '{'; other output is passed over and later
    // dumps replace earlier ones. Without a dump, or with one that is not a JSON object, the
    // result is false.
    std::istringstream lines(out);
    std::string line, last;
    while (std::getline(lines, line))
        if (!line.empty() && line[0] == '{') last = line;
    return !last.empty() && !doc.Parse(last.c_str()).HasParseError() && doc.IsObject();
}

// Compact JSON without spaces, so an empty array is exactly "[]".
std::string text(const rapidjson::Value& v) {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buf);
    v.Accept(writer);
    return buf.GetString();
}

// The path of the first place where the two differ, with both values; "" when they are the same.
std::string firstDifference(const rapidjson::Value& want, const rapidjson::Value& got,
                            const std::string& path) {
    // Members are matched by name, so their order does not matter. Under the path "battle",
    // {"a":[1,2]} against {"a":[1,3]} gives "battle.a[1]: recorded 2, replayed 3".
    if (want.IsObject() && got.IsObject()) {
        for (auto m = want.MemberBegin(); m != want.MemberEnd(); ++m) {
            std::string at = path + "." + m->name.GetString();
            if (!got.HasMember(m->name)) return at + ": missing from the replay";
            if (std::string d = firstDifference(m->value, got[m->name], at); !d.empty()) return d;
        }
        // The first loop sees only recorded members; this one finds those that the replay added.
        for (auto m = got.MemberBegin(); m != got.MemberEnd(); ++m)
            if (!want.HasMember(m->name)) return path + "." + m->name.GetString() + ": not in the recording";
        return "";
    }
    // Arrays of different lengths skip this branch and are reported whole below, since their
    // elements may no longer correspond.
    if (want.IsArray() && got.IsArray() && want.Size() == got.Size()) {
        for (rapidjson::SizeType i = 0; i < want.Size(); ++i)
            if (std::string d = firstDifference(want[i], got[i], path + "[" + std::to_string(i) + "]");
                !d.empty())
                return d;
        return "";
    }
    if (want == got) return "";
    return path + ": recorded " + text(want) + ", replayed " + text(got);
}

// Names without their extension. The directory is listed in no particular order, so sorting keeps
// the order of the tests steady.
std::vector<std::string> recordings() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kReplays))
        if (entry.path().extension() == ".replay") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The parameter is a recording's name without its extension.
class RecordedGame : public ::testing::TestWithParam<std::string> {};

} // namespace

TEST_P(RecordedGame, EndsAsItWasRecorded) {
    fs::path scratch = makeTempDir("lumivex-replay-test-");
    GameRun run =
        runGame("--replay " + (kReplays / (GetParam() + ".replay")).string() + " --no-render", scratch);
    // An ASSERT that fails leaves the test at once, so the scratch folder with the game's error
    // output stays on disk.
    ASSERT_EQ(run.status, 0) << run.err;

    rapidjson::Document want, got;
    ASSERT_FALSE(
        want.Parse(slurp((kReplays / (GetParam() + ".dump.json")).string()).c_str()).HasParseError());
    ASSERT_TRUE(lastDump(run.out, got)) << "no dump in:\n" << run.out;
    for (const char* member : {"screen", "dialogs", "battle", "settings"}) {
        // Presence is compared first, because a missing member must not be looked up with []. A
        // member absent from both sides counts as equal.
        ASSERT_EQ(want.HasMember(member), got.HasMember(member)) << member;
        if (want.HasMember(member)) {
            EXPECT_EQ(firstDifference(want[member], got[member], member), "");
        }
    }
    fs::remove_all(scratch);
}

// Each test is named after its recording, so file names may hold only letters, digits and
// underscores for GoogleTest to accept them.
INSTANTIATE_TEST_SUITE_P(Replays, RecordedGame, ::testing::ValuesIn(recordings()),
                         [](const auto& info) { return info.param; });

TEST(Replay, AScriptedGameRecordedThenReplayedEndsTheSameAndLeavesTheDataAlone) {
    fs::path scratch = makeTempDir("lumivex-replay-test-");
    fs::path data = scratch / "data", script = scratch / "play.txt", recording = scratch / "game.replay";
    fs::create_directories(data);
    // Into the arena, one chain by the runner's command and one dragged by hand, then the map button.
    std::ofstream(script) << "arena\nsettle\nchain 0 0 1 1 2 2\nsettle\ndrag 100 200 140 240\nsettle\n"
                             "dump -\n";
    GameRun recorded = runGame("--headless --no-render --seed 77 --data-dir " + data.string() + " --record " +
                                   recording.string() + " --script " + script.string(),
                               scratch);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    // Kept before the replay starts, to be compared with the same file after it.
    std::string saved = slurp((data / "settings.json").string());

    // No data folder or seed is passed here: the recording has to supply what the game needs to
    // end the same.
    GameRun replayed = runGame("--replay " + recording.string() + " --no-render", scratch);
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    rapidjson::Document want, got;
    ASSERT_TRUE(lastDump(recorded.out, want));
    ASSERT_TRUE(lastDump(replayed.out, got));
    for (const char* member : {"screen", "dialogs", "battle", "settings"})
        EXPECT_EQ(firstDifference(want[member], got[member], member), "");
    EXPECT_EQ(slurp((data / "settings.json").string()), saved) << "a replay plays in a folder of its own";
    fs::remove_all(scratch);
}

TEST(Replay, RefusesARecordingItCannotPlayWithOneLine) {
    fs::path scratch = makeTempDir("lumivex-replay-test-");
    const std::pair<const char*, const char*> cases[] = {
        {"lumivex-replay 2\nseed 1\nsize 360x640\nsettings {}\n0 end\n", "version 2"},
        {"lumivex-replay 1\nseed 1\nsize 360x640\nsettings {}\n5 down 0 1 2\n3 up 0 1 2\n", "line 6"},
        {"lumivex-replay 1\nseed 1\nsize 360x640\nsettings {}\n0 run screenshot /tmp/x.png\n",
         "not a game command"},
        {"seed 1\n", "line 1"},
    };
    for (const auto& [recording, said] : cases) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the game opens it; each case overwrites the one before.
        std::ofstream(scratch / "bad.replay") << recording;
        GameRun run = runGame("--replay " + (scratch / "bad.replay").string() + " --no-render", scratch);
        EXPECT_EQ(run.status, 2) << recording;
        EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
        // Exactly one newline means one line of error and nothing after it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    fs::remove_all(scratch);
}

TEST(Replay, PlaysTheWindowsKeysAndVisibilityAsRecorded) {
    fs::path scratch = makeTempDir("lumivex-replay-test-");
    // Level 1's node opens its dialog; the window goes out of sight and back; Escape closes the dialog.
    const std::string opening = "lumivex-replay 1\nseed 9\nsize 360x640\nsettings {}\n10 down 0 160 136\n"
                                "11 up 0 160 136\n40 background\n70 foreground\n";
    // The cases differ only in the Escape key. The second shows that the dialog did open and
    // outlived the trip to the background, so the empty list in the first is the key's doing.
    const std::pair<std::string, const char*> cases[] = {
        {opening + "80 key escape\n120 end\n", "[]"},
        {opening + "120 end\n", "PreLevelDialog"},
    };
    for (const auto& [recording, dialogs] : cases) {
        std::ofstream(scratch / "window.replay") << recording;
        GameRun run = runGame("--replay " + (scratch / "window.replay").string() + " --no-render", scratch);
        ASSERT_EQ(run.status, 0) << run.err;
        rapidjson::Document got;
        ASSERT_TRUE(lastDump(run.out, got));
        EXPECT_NE(text(got["dialogs"]).find(dialogs), std::string::npos) << recording << text(got["dialogs"]);
    }
    fs::remove_all(scratch);
}
