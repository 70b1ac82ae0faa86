// Drives the real `lumivex` executable through its automation runner, with the engine demonstration
// scene (`--demo`), over standard input.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <stb_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/ProcessRun.h"

namespace {

using RunResult = ProcessRun;

// Runs the program as a separate process in a temporary directory of the test's own. Script,
// captured output and saved data all live there, so tests do not see each other's settings, while
// several runs within one test share them.
class ScriptRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
        char tmpl[] = "/tmp/lumivex-runner-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    // The script goes in through standard input (`--script -`).
    RunResult run(const std::string& script, const std::string& extraArgs = "--no-render",
                  const std::string& env = "") {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the command starts.
        std::ofstream(dir_ + "/script.txt") << script;
        // The change of directory makes relative names in a script, such as state.json, land in
        // `dir_`. `env` stands right before the program, so a NAME=value there applies to that one
        // command.
        std::string cmd = std::string("cd '") + dir_ + "' && " + env + " '" LUMIVEX_BINARY "' --demo " +
                          extraArgs + " --data-dir '" + dir_ +
                          "/data' --script - < script.txt > out.txt 2> err.txt";
        RunResult r;
        int raw = std::system(cmd.c_str());
        // system() returns a wait status, not an exit code. -1 stands for a shell that did not
        // exit normally and cannot equal a real exit code.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(dir_ + "/out.txt");
        r.err = slurp(dir_ + "/err.txt");
        return r;
    }
    std::string dir_;
};

// The last line of standard output, parsed.
bool lastJsonLine(const std::string& out, rapidjson::Document& doc) {
    std::string text = out;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    // With no newline left the whole text is the last line. Empty output gives an empty string,
    // which fails to parse, so the caller gets false.
    std::string last = text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    doc.Parse(last.c_str());
    return !doc.HasParseError() && doc.IsObject();
}

} // namespace

TEST_F(ScriptRunnerTest, TapsReachTheListenerAndDumpShowsTheResult) {
    RunResult r = run("# two taps on the button, one beside it\n"
                      "tap 160 200\n"
                      "tap 20 20\n"
                      "drag 60 190 160 200 250 210\n" // begins outside the button: not a tap on it
                      "tap 215 225\n"                 // inside the button's corner
                      "settle\n"
                      "dump -\n"
                      "quit\n"
                      "tap 160 200\n"); // after quit: never runs
    ASSERT_EQ(r.status, 0) << r.err;
    rapidjson::Document doc;
    ASSERT_TRUE(lastJsonLine(r.out, doc)) << r.out;
    EXPECT_STREQ(doc["screen"].GetString(), "demo");
    // Asked first because looking up a key that is absent trips an assertion inside rapidjson.
    ASSERT_TRUE(doc["settings"].HasMember("demo-taps"));
    // The button covers x 100 to 220 and y 170 to 230, so (160, 200) and (215, 225) count, while
    // (20, 20) and the drag that starts at (60, 190) do not.
    EXPECT_EQ(doc["settings"]["demo-taps"].GetInt(), 2);
    const auto& elements = doc["elements"];
    ASSERT_EQ(elements.Size(), 1u);
    EXPECT_STREQ(elements[0]["name"].GetString(), "button:demo");
    // The dump gives an element's centre, not its corner, along with its full width and height.
    EXPECT_EQ(elements[0]["x"].GetDouble(), 160);
    EXPECT_EQ(elements[0]["y"].GetDouble(), 200);
    EXPECT_EQ(elements[0]["w"].GetDouble(), 120);
    EXPECT_EQ(elements[0]["h"].GetDouble(), 60);
    EXPECT_GT(doc["frame"]["quads"].GetInt(), 0) << "the null renderer counts the demo's quads";
    // The taps were written to the settings file at the end of their frame.
    EXPECT_NE(slurp(dir_ + "/data/settings.json").find("\"demo-taps\":2"), std::string::npos);
}

TEST_F(ScriptRunnerTest, DumpToAFileAndRawTouches) {
    // Finger 3 goes down and up inside the button with a move of 2 points each way, which must
    // still count as a tap. There is no quit: the end of the input ends the run, with status 0.
    RunResult r = run("down 3 150 190\nmove 3 152 192\nup 3 152 192\nwait 0.5\ndump state.json\n");
    ASSERT_EQ(r.status, 0) << r.err;
    rapidjson::Document doc;
    std::string text = slurp(dir_ + "/state.json");
    doc.Parse(text.c_str());
    ASSERT_FALSE(doc.HasParseError()) << text;
    EXPECT_EQ(doc["settings"]["demo-taps"].GetInt(), 1);
}

TEST_F(ScriptRunnerTest, BadLinesFailWithTheirLineNumber) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"wait soon", "'soon' is not a number"},
        {"wait -1", "cannot be negative"},
        {"tap 10", "'tap' takes X Y"},
        {"drag 1 2 3", "at least two points"},
        {"down one 1 2", "is not an integer"},
        {"chain 1 2 3 4", "unknown command 'chain'"}, // the battle registers it; the demo does not
        {"frobnicate", "unknown command 'frobnicate'"},
        {"screenshot shot.png", "null renderer"},
    };
    for (const Case& c : cases) {
        // Blank lines and comments count towards the line number, so the bad line is the fourth.
        RunResult r = run(std::string("wait 0.1\n\n# a comment\n") + c.line + "\ndump -\n");
        EXPECT_NE(r.status, 0) << c.line;
        EXPECT_NE(r.err.find("script line 4: "), std::string::npos) << c.line << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.line << "\n" << r.err;
        // The dump after the bad line would print a JSON object, so a brace in the output means
        // the script went on.
        EXPECT_EQ(r.out.find('{'), std::string::npos) << "nothing after the bad line runs: " << c.line;
    }
}

TEST_F(ScriptRunnerTest, NumbersBeyondWhatAFingerOrAClockDoesAreMalformed) {
    struct Case {
        // A std::string rather than a plain pointer, because two of the cases contain a NUL
        // character. They pass their length explicitly, 7 and 9, or the text would end at the NUL.
        std::string line;
        const char* message;
    };
    // The last case travels 10000, 20000 and 20000 points, which at 4 points a step makes 2500 +
    // 5000 + 5000 = 12500 steps. 1e400 is there because it is too large for a double.
    const Case cases[] = {
        {std::string("tap \0 5", 7), "'\\x00' is not a number: tap \\x00 5"},
        {std::string("tap 5\0x 5", 9), "'5\\x00x' is not a number"},
        {"tap nan 5", "is not a number"},
        {"move 0 inf 5", "is not a number"},
        {"tap 1e400 5", "is not a number"},
        {"tap 10000.5 5", "coordinate '10000.5' is beyond 10000 points"},
        {"drag 0 0 -1e30 0", "coordinate '-1e30' is beyond"},
        {"wait 1e9", "a wait cannot be longer than 3600 s"},
        {"drag 0 0 10000 0 -10000 0 10000 0", "a drag takes at most 10000 steps of 4 points, this one 12500"},
    };
    for (const Case& c : cases) {
        RunResult r = run("wait 0.1\n" + c.line + "\ndump -\n");
        // Exit codes tell failures apart: 2 for a malformed script or command line, 3 for a settle
        // that gave up, 4 for a screenshot that could not be written.
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_NE(r.err.find("script line 2: "), std::string::npos) << c.line << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.line << "\n" << r.err;
        EXPECT_EQ(r.out.find('{'), std::string::npos) << "nothing after the bad line runs: " << c.line;
    }
    // This drag goes out to the largest coordinate and back, 20000 points or 5000 steps.
    RunResult edge = run("wait 3600\ntap -10000 10000\ndrag 0 0 10000 0 0 0\ndump -\n");
    EXPECT_EQ(edge.status, 0) << "the limits themselves are allowed\n" << edge.err;
}

TEST_F(ScriptRunnerTest, BadCommandLineIsRefused) {
    // Extra arguments replace the default ones, so --no-render has to be repeated here.
    RunResult r = run("quit\n", "--no-render --size 12by9");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--size"), std::string::npos) << r.err;
}

TEST_F(ScriptRunnerTest, WithoutASoundDeviceTheGameRunsSilentAfterOneLine) {
    // ALSOFT_DRIVERS picks the backends OpenAL Soft may use; a name it does not know leaves it
    // none to open.
    RunResult r = run("tap 160 200\nwait 1\ndump -\n", "--no-render", "ALSOFT_DRIVERS=no-such-driver");
    EXPECT_EQ(r.status, 0) << r.err;
    // Compared whole, so a second line or a repeated warning fails the test as well.
    EXPECT_EQ(r.err, "audio: no OpenAL device could be opened; the game plays silent\n");
    rapidjson::Document doc;
    ASSERT_TRUE(lastJsonLine(r.out, doc)) << r.out;
    EXPECT_EQ(doc["settings"]["demo-taps"].GetInt(), 1);
}

TEST_F(ScriptRunnerTest, SettleWaitsForFiniteActionsAndGivesUpAfterSixtySeconds) {
    // 59.5 s ends just inside the 60 s that settle allows; the 61 s below ends just outside it.
    RunResult r = run("hold 59.5\nsettle\ndump -\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"screen\":\"demo\""), std::string::npos)
        << "the forever-repeating actions do not count";

    r = run("tap 160 200\nhold 61\nsettle\ndump -\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("script line 3: settle: still running after 60 s:"), std::string::npos) << r.err;
    // The message names the action, its node and the ticks waited: 60 s at 60 ticks a second is
    // 3600.
    EXPECT_NE(r.err.find("delay 61.00s on node 'demo-button' after 3600 ticks"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find('{'), std::string::npos);

    r = run("hold soon\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("script line 1: 'hold' takes one duration in seconds"), std::string::npos) << r.err;
}

TEST_F(ScriptRunnerTest, ScreenshotDrawsTheSceneOffscreen) {
    // Uses --headless in place of --no-render, because the null renderer refuses screenshots.
    RunResult r = run("wait 0.1\nscreenshot shot.png\n", "--headless --size 360x640");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string png = slurp(dir_ + "/shot.png");
    int w = 0, h = 0, n = 0;
    // The final 4 asks for four channels whatever the file holds, which the pixel arithmetic in
    // `at` relies on.
    unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                              int(png.size()), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << "not a PNG";
    EXPECT_EQ(w, 360);
    EXPECT_EQ(h, 640);
    auto at = [&](int x, int y) { return px + (size_t(y) * size_t(w) + size_t(x)) * 4; };
    // The button's centre, (160, 200) in points, is (180, 640 - 225) in top-down pixels.
    const unsigned char* button = at(180, 415);
    // A point is 1.125 pixels here, so 160 becomes 180 and 200 becomes 225 up from the bottom.
    EXPECT_NEAR(button[0], 200, 2);
    EXPECT_NEAR(button[1], 140, 2);
    EXPECT_NEAR(button[2], 40, 2);
    const unsigned char* backdrop = at(5, 5);
    EXPECT_NEAR(backdrop[0], 24, 2);
    EXPECT_NEAR(backdrop[2], 48, 2);
    stbi_image_free(px);
}

TEST_F(ScriptRunnerTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    // /dev/full takes the file open and refuses every write, as a full disk does.
    RunResult r = run("wait 0.1\nscreenshot /dev/full\n", "--headless --size 360x640");
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_NE(r.err.find("/dev/full"), std::string::npos) << r.err;
}

namespace {
// Reads one line from `fd`, waiting at most `seconds`; false on timeout or end of file.
bool readLine(int fd, std::string& line, double seconds) {
    line.clear();
    // One deadline for the whole line, on a clock that does not jump when the system time is
    // changed.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    char c = 0;
    while (true) {
        // Worked out again for each character, so a slow trickle of output cannot stretch the wait
        // beyond `seconds`.
        int left = int(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count());
        pollfd p{fd, POLLIN, 0};
        // The check on `left` comes first because poll takes a negative timeout as waiting
        // forever.
        if (left <= 0 || poll(&p, 1, left) <= 0) return false;
        // Reads a single byte at a time so that nothing past the newline is taken; the next line
        // stays in the pipe for the next call. At end of file read returns 0, and a partial line
        // counts as a failure.
        if (read(fd, &c, 1) != 1) return false;
        if (c == '\n') return true;
        line += c;
    }
}
} // namespace

// A bot talks to the runner over pipes: it reads each dump before deciding what to send next.
TEST_F(ScriptRunnerTest, CommandsFromStandardInputRunAsTheyArrive) {
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    // Built before the fork, so the child has nothing to allocate between fork and exec.
    const std::string dataDir = dir_ + "/data";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        // The child must not keep the writing end of its own input, or it would not see end of
        // file when the test closes its end.
        close(toChild[1]);
        close(fromChild[0]);
        execl(LUMIVEX_BINARY, LUMIVEX_BINARY, "--demo", "--no-render", "--data-dir", dataDir.c_str(),
              "--script", "-", static_cast<char*>(nullptr));
        // Reached only if exec fails. _exit skips the exit handlers and the buffered output
        // inherited from the test process.
        _exit(127);
    }
    // With the child's ends closed here, a child that dies shows up as end of file in readLine
    // instead of a full timeout.
    close(toChild[0]);
    close(fromChild[1]);
    auto send = [&](const std::string& s) {
        return write(toChild[1], s.data(), s.size()) == ssize_t(s.size());
    };

    ASSERT_TRUE(send("dump -\n"));
    std::string line;
    // The input is still open, so this passes only if the runner executes a line as it comes and
    // flushes the dump without waiting for the rest.
    ASSERT_TRUE(readLine(fromChild[0], line, 20))
        << "the first dump did not arrive while the script stayed open";
    rapidjson::Document doc;
    doc.Parse(line.c_str());
    ASSERT_FALSE(doc.HasParseError()) << line;
    ASSERT_EQ(doc["elements"].Size(), 1u);
    double x = doc["elements"][0]["x"].GetDouble(), y = doc["elements"][0]["y"].GetDouble();

    // The tap goes where the first dump says the button is, so the reply really depends on what
    // was read.
    ASSERT_TRUE(send("tap " + std::to_string(x) + " " + std::to_string(y) + "\ndump -\n"));
    ASSERT_TRUE(readLine(fromChild[0], line, 20));
    doc.Parse(line.c_str());
    ASSERT_FALSE(doc.HasParseError()) << line;
    EXPECT_EQ(doc["settings"]["demo-taps"].GetInt(), 1);

    ASSERT_TRUE(send("quit\n"));
    close(toChild[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Closed only after the child has been waited for, so output it writes while quitting does not
    // meet a broken pipe.
    close(fromChild[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
