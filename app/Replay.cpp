/*
 * Records a launch as lines of text and plays such a recording back. While recording,
 * ReplayRecorder stands in front of the game, writes a header at launch, then an event line with
 * the current tick for what its observers and callbacks see, and an end line when destroyed. For
 * playback, ReplayPlayer::load reads the sessions and play writes the first one's settings into a
 * temporary folder. Earlier sessions run in child processes that share that folder, and the last
 * runs in this one. sessionRunner drives them by advancing the director to each event's tick and
 * then delivering the event.
 */
#include "Replay.h"

#include "ReplayFile.h"
#include "ScriptRunner.h"

#include "engine/core/Automation.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/input/Keys.h"
#include "engine/storage/SettingsDocument.h"
#include "engine/storage/UserSettings.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The recorder's header and SessionCheck both use this form, so the two sides can be compared as
// text.
std::string settingsNow() {
    return lx::serialiseSettingsDocument(lx::UserSettings::get()->all());
}

int runOn(lx::AppDelegate& app, const lx::RunOptions& run) {
    if (run.headless || run.noRender) return lx::runHeadless(app, run);
    return lx::runDesktop(app, run);
}

// What the desktop does when its window goes out of sight, and back.
void platformEvent(const std::string& what, lx::AppDelegate& app) {
    if (what == "key escape" || what == "key m") {
        lx::Keys::press(what == "key m" ? lx::Key::M : lx::Key::Escape);
    } else if (what == "background") {
        lx::Director::get()->pauseDisplays();
        app.onEnterBackground();
    } else {
        // Anything that is neither a key nor "background" is treated as a return to the
        // foreground.
        lx::Director::get()->resumeDisplays();
        app.onEnterForeground();
    }
}

// Plays one session's input at its ticks into `app`, then `after` (the rest of the run).
lx::AutomationRunner sessionRunner(const ReplaySession& session, lx::AppDelegate& app,
                                   std::function<int(ScriptRunner&)> after) {
    // The session and the app are held by reference and must outlive the run; `after` is copied.
    return [&session, &app, after](const std::function<bool(int)>& advance) {
        lx::Director* director = lx::Director::get();
        lx::TouchDispatcher* touches = director->getTouchDispatcher();
        // Advances only by what is missing: at tick 100, an event for tick 130 asks for 30 more. A
        // tick already passed, perhaps because a command used up ticks of its own, needs no
        // advance, so its event is delivered at once.
        auto until = [&](uint64_t tick) {
            uint64_t now = director->getTickCount();
            return tick <= now || advance(int(tick - now));
        };
        using Event = lx::TouchDispatcher::Event;
        // The game's commands run as the runner runs them, ticks and touches of their own included.
        ScriptRunner commands(advance);
        for (const ReplayEvent& e : session.events) {
            // When advance refuses, the run is over. That counts as a normal end, but `after` is
            // skipped, so no final dump is printed.
            if (!until(e.tick)) return 0;
            if (!e.platform.empty()) {
                platformEvent(e.platform, app);
                continue;
            }
            if (!e.command.empty()) {
                // Checked before running, because runLine is the script runner's own entry and the
                // recording may name only commands the game has registered.
                if (!lx::Automation::findCommand(e.command[0])) {
                    std::fprintf(stderr, "lumivex: the recording runs '%s', which is not a game command\n",
                                 e.command[0].c_str());
                    return 2;
                }
                std::string line;
                for (const std::string& w : e.command)
                    line += w + " ";
                // A command that fails ends the session with its status, and the remaining events
                // are not played.
                if (int status = commands.runLine(line, 0)) return status;
                continue;
            }
            lx::Vec2 at(e.x, e.y);
            switch (e.event) {
            case Event::kBegan:
                touches->touchBegan(e.id, at);
                break;
            case Event::kMoved:
                touches->touchMoved(e.id, at);
                break;
            case Event::kEnded:
                touches->touchEnded(e.id, at);
                break;
            case Event::kCancelled:
                touches->touchCancelled(e.id);
                break;
            case Event::kCancelledAll:
                touches->cancelAll();
                break;
            }
        }
        // Lets the game run on after its last input for as long as the recorded session did.
        if (!until(session.endTick)) return 0;
        return after ? after(commands) : 0;
    };
}

// A session after the first starts from what the one before it saved; it should be what the recording
// found at that launch, or the saved progress did not survive the restart as it did then.
class SessionCheck : public lx::AppDelegate {
  public:
    SessionCheck(lx::AppDelegate& game, const std::string& expected, size_t number)
        : game_(game), expected_(expected), number_(number) {}
    void glContextAttributes(lx::GLAttributes& attrs) override { game_.glContextAttributes(attrs); }
    bool onLaunched() override {
        std::map<std::string, lx::UserSettings::Value> recorded;
        // The recorded text is parsed and written out again first, so a difference in layout alone
        // is not reported. A real difference is only printed, and the session still plays.
        if (!lx::parseSettingsDocument(expected_, "the recording", recorded) ||
            lx::serialiseSettingsDocument(recorded) != settingsNow())
            std::printf("replay: session %zu starts from saved progress that differs from the recording's\n",
                        number_ + 1);
        return game_.onLaunched();
    }
    void onEnterBackground() override { game_.onEnterBackground(); }
    void onEnterForeground() override { game_.onEnterForeground(); }

  private:
    lx::AppDelegate& game_;
    const std::string& expected_;
    size_t number_;
};

// Keeps the user's options except where the recording decides: size and seed come from the
// session, and the data folder is the one passed in. The script is cleared because the runner set
// by the caller takes its place.
lx::RunOptions sessionOptions(const AppOptions& options, const ReplaySession& s, const std::string& dataDir) {
    lx::RunOptions run = options.run;
    // --no-render wins over --watch; without either, the replay is headless.
    run.headless = !options.watch && !run.noRender;
    run.fast = false;
    run.width = s.width;
    run.height = s.height;
    run.hasSeed = true;
    run.seed = s.seed;
    run.dataDir = dataDir;
    run.script.clear();
    run.runner = nullptr;
    return run;
}

// Every session but the last runs in a process of its own, as the game was started again then.
int runEarlierSession(const AppOptions& options, size_t index, const std::string& dataDir) {
    pid_t pid = fork();
    if (pid < 0) {
        std::perror("lumivex: fork");
        return 1;
    }
    if (pid == 0) {
        std::string session = std::to_string(index);
        // The child gets the whole recording and the index of its session. It takes the branch in
        // play() that handles a single session, so it starts no further children.
        std::vector<std::string> args = {"/proc/self/exe", "--replay",   options.replay, "--replay-session",
                                         session,          "--data-dir", dataDir};
        if (options.run.noRender) args.push_back("--no-render");
        if (options.watch) args.push_back("--watch");
        // Set in the child only, so this process keeps its own environment.
        if (!options.run.resourceRoot.empty())
            setenv("LUMIVEX_RESOURCES", options.run.resourceRoot.c_str(), 1);
        // execv wants mutable pointers and a closing null. The pointers lead into `args`, which
        // must not change after this.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails, since on success it does not return.
        std::perror("lumivex: exec");
        // _exit skips the exit handlers and stream buffers copied from the parent by fork, which
        // would otherwise run or be written twice.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and counts as 1, which stops the replay.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

ReplayRecorder::ReplayRecorder(lx::AppDelegate& game, FILE* file, const lx::RunOptions& run)
    : game_(game), file_(file), seed_(run.seed), width_(run.width), height_(run.height) {}

// The observers hold the file and the address of inCommand_, so they are removed before the file
// is closed and the object goes away.
ReplayRecorder::~ReplayRecorder() {
    lx::Director::get()->getTouchDispatcher()->setObserver(nullptr);
    lx::Keys::setObserver(nullptr);
    ScriptRunner::gameCommandObserver = nullptr;
    std::fputs(replayEndLine(lastTick_).c_str(), file_);
    std::fclose(file_);
}

std::unique_ptr<ReplayRecorder> ReplayRecorder::open(lx::AppDelegate& game, const std::string& path,
                                                     bool append, lx::RunOptions& run) {
    // "w" empties an existing file, while "a" keeps the sessions already in it and adds this one
    // behind them.
    FILE* file = std::fopen(path.c_str(), append ? "a" : "w");
    if (!file) {
        std::fprintf(stderr, "lumivex: cannot write the recording %s\n", path.c_str());
        return nullptr;
    }
    // Must come before the recorder is made, because its constructor copies the seed that goes
    // into the header.
    chooseRecordedSeed(run);
    auto recorder = std::make_unique<ReplayRecorder>(game, file, run);
    ReplayRecorder* self = recorder.get();
    // The end line holds the last tick the run reached, taken before the engine shuts down.
    lx::AutomationRunner inner = run.runner;
    // Wraps the runner already set, or for a window without one supplies a loop that advances a
    // tick at a time until told to stop. The wrapper keeps a plain pointer to the recorder, which
    // therefore has to stay alive until the run ends.
    if (inner || !(run.headless || run.noRender))
        run.runner = [self, inner](const std::function<bool(int)>& advance) {
            int status = 0;
            if (inner)
                status = inner(advance);
            else
                while (advance(1)) {
                }
            self->lastTick_ = lx::Director::get()->getTickCount();
            return status;
        };
    return recorder;
}

void ReplayRecorder::recordPlatform(const char* what) {
    // An event caused by a running command comes again when that command is replayed, so writing
    // it as well would play it twice.
    if (inCommand_) return;
    ReplayEvent e;
    e.tick = lx::Director::get()->getTickCount();
    e.platform = what;
    std::fputs(replayEventLine(e).c_str(), file_);
}

void ReplayRecorder::onEnterBackground() {
    recordPlatform("background");
    game_.onEnterBackground();
}

void ReplayRecorder::onEnterForeground() {
    recordPlatform("foreground");
    game_.onEnterForeground();
}

// The header is written before the game launches, so it holds the settings as they were found and
// not as the game's own start may change them.
bool ReplayRecorder::onLaunched() {
    std::fputs(replayHeader(seed_, width_, height_, settingsNow()).c_str(), file_);
    // Puts the header on its way to the file at once, so it is not lost with the buffer if the
    // process dies later.
    std::fflush(file_);
    FILE* file = file_;
    bool* inCommand = &inCommand_;
    // The lambda captures the file and a pointer to the flag, so it sees changes made by the
    // command observer below.
    lx::Director::get()->getTouchDispatcher()->setObserver(
        [file, inCommand](lx::TouchDispatcher::Event event, int id, lx::Vec2 at) {
            if (*inCommand) return;
            ReplayEvent e{lx::Director::get()->getTickCount(), event, id, at.x, at.y, {}, {}};
            std::fputs(replayEventLine(e).c_str(), file);
        });
    ScriptRunner::gameCommandObserver = [file, inCommand](const std::vector<std::string>& words,
                                                          bool running) {
        *inCommand = running;
        // Called at both ends of a command: the start sets the flag and writes the line with its
        // tick, the end only clears the flag.
        if (!running) return;
        ReplayEvent e;
        e.tick = lx::Director::get()->getTickCount();
        e.command = words;
        std::fputs(replayEventLine(e).c_str(), file);
    };
    return game_.onLaunched();
}

// A seed that was asked for is kept; otherwise the current time in seconds is used and marked as
// given.
void chooseRecordedSeed(lx::RunOptions& run) {
    if (run.hasSeed) return;
    run.hasSeed = true;
    run.seed = long(std::time(nullptr));
}

bool ReplayPlayer::load(const AppOptions& options) {
    options_ = options;
    std::ifstream in(options.replay);
    std::string error;
    if (!in) error = "cannot be read";
    if (!in || !readReplay(in, sessions_, error)) {
        std::fprintf(stderr, "lumivex: the recording %s: %s\n", options.replay.c_str(), error.c_str());
        return false;
    }
    // With no session chosen the value is -1, which passes. The cast keeps the comparison signed;
    // against an unsigned size, -1 would turn into a huge number.
    if (options.replaySession >= int(sessions_.size())) {
        std::fprintf(stderr, "lumivex: the recording %s has no session %d\n", options.replay.c_str(),
                     options.replaySession);
        return false;
    }
    return true;
}

// Call after a successful load(), which has checked the session index.
long ReplayPlayer::seed() const {
    return options_.replaySession >= 0 ? sessions_[size_t(options_.replaySession)].seed
                                       : sessions_.back().seed;
}

int ReplayPlayer::play(lx::AppDelegate& game, std::istream* script) {
    const std::vector<ReplaySession>& sessions = sessions_;
    const AppOptions& options = options_;
    if (options.replaySession >= 0) {
        // One earlier session, in the folder the first one prepared.
        const ReplaySession& s = sessions[size_t(options.replaySession)];
        lx::RunOptions run = sessionOptions(options, s, options.run.dataDir);
        SessionCheck check(game, s.settings, size_t(options.replaySession));
        // The first session starts from the settings file written from the recording itself, so
        // only later ones are checked against what their predecessor saved.
        lx::AppDelegate& played = options.replaySession == 0 ? game : check;
        run.runner = sessionRunner(s, played, nullptr);
        return runOn(played, run);
    }

    std::string folder = (std::filesystem::temp_directory_path() / "lumivex-replay-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `folder` names the new directory from here on.
    if (!mkdtemp(folder.data())) {
        std::perror("lumivex: mkdtemp");
        return 1;
    }
    int status = 0;
    {
        // The block closes the stream, so the settings are on disk before any session reads them.
        std::ofstream first(folder + "/settings.json");
        first << sessions[0].settings << '\n';
    }
    // With three sessions, children play 0 and 1 in turn and this process plays 2. Each must
    // finish before the next starts, as it leaves its saved progress in the folder; a failure
    // skips the rest.
    for (size_t i = 0; i + 1 < sessions.size() && status == 0; ++i)
        status = runEarlierSession(options, i, folder);
    if (status == 0) {
        const ReplaySession& last = sessions.back();
        lx::RunOptions run = sessionOptions(options, last, folder);
        SessionCheck check(game, last.settings, sessions.size() - 1);
        lx::AppDelegate& played = sessions.size() == 1 ? game : check;
        // Runs once the session has reached its end tick. The script is read only if the dump
        // succeeded, and its result then becomes the exit status.
        run.runner = sessionRunner(last, played, [script](ScriptRunner& runner) {
            int result = runner.runLine("dump -", 0);
            if (result == ScriptRunner::kOk && script) result = runner.run(*script);
            return result;
        });
        status = runOn(played, run);
    }
    // This form of remove_all reports through the code instead of throwing, so a failed clean-up
    // does not change the replay's status.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}
