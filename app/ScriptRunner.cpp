/*
 * Plays a text script into the running game: each line is split into words, checked, and turned
 * into touches, ticks or output. runLine strips the comment and turns the Outcome of execute into
 * an exit status, reporting failures on stderr. The runner's time passes through tick, which calls
 * the advance function and sets ended_ for good once that returns false. While a runner lives,
 * lx::Automation holds its touch and tick functions, so that the game's own commands can drive the
 * same game.
 */
#include "ScriptRunner.h"

#include "Screenshot.h"
#include "StateDump.h"
#include "StdoutTracker.h"

#include "engine/actions/Action.h"
#include "engine/core/Automation.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// A script's numbers stay where a finger and a clock can go: beyond these a line is malformed, so
// no command turns into hours of ticks or a float too large for an int.
constexpr double kMostPoints = 10000;
// At 60 ticks a second this caps one wait at 216000 ticks.
constexpr double kLongestWaitSeconds = 3600;
// The limit on coordinates alone does not bound a drag, which may name many points; this caps its
// ticks.
constexpr int kMostDragSteps = 10000;

// The whole word must be the number: strtod stops at an embedded NUL as happily as at the end.
bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // The finite test is needed because strtod also accepts 'inf' and 'nan', and turns '1e999'
    // into infinity.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Goes through double, so '3.0' and '3e2' (300) count as integers while '3.5' does not. The 1e9
// limit keeps the cast within a 32-bit int.
bool parseInt(const std::string& text, int& out) {
    double v = 0;
    if (!parseNumber(text, v) || v != std::floor(v) || std::fabs(v) > 1e9) return false;
    out = int(v);
    return true;
}

// A word as a diagnostic can show it: a control byte such as NUL would cut the line short.
std::string printable(const std::string& text) {
    std::string out;
    // Unsigned, so bytes from 0x80 up, as in UTF-8 text, compare above 0x20 and pass unchanged;
    // byte 7 becomes \x07.
    for (unsigned char c : text) {
        if (c >= 0x20 && c != 0x7f) {
            out += char(c);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        }
    }
    return out;
}

// Script points are design points from the bottom-left of the visible area; touches take world points.
lx::Vec2 toWorld(double x, double y) {
    lx::Vec2 origin = lx::Director::get()->getVisibleOrigin();
    return {float(x) + origin.x, float(y) + origin.y};
}

lx::TouchDispatcher* touches() {
    return lx::Director::get()->getTouchDispatcher();
}

// Depth first, stopping at the first busy node. A node the pass does not step is not counted
// itself, but its children are still searched. collectBusyNodes must keep the same test, or settle
// would wait for something its message does not name.
bool anyBusyNode(lx::Node* node, const lx::ClockPass& pass) {
    if (pass.steps(node) && node->isBusy()) return true;
    for (lx::Node* child : node->getChildren())
        if (anyBusyNode(child, pass)) return true;
    return false;
}

void collectBusyNodes(lx::Node* node, const lx::ClockPass& pass, std::vector<std::string>& out) {
    if (pass.steps(node) && node->isBusy())
        out.push_back("node '" + (node->getName().empty() ? std::string("unnamed") : node->getName()) +
                      "' animates in its update");
    for (lx::Node* child : node->getChildren())
        collectBusyNodes(child, pass, out);
}

// tap and drag share this id, so a script that holds a finger down across them should give that
// finger another id.
constexpr int kScriptTouchId = 0;
constexpr float kDragStep = 4.0f;

} // namespace

std::function<void(const std::vector<std::string>&, bool)> ScriptRunner::gameCommandObserver;

// These hooks are global and runTicks captures this, so only one runner should exist at a time:
// the destructor of either would clear the hooks of both. The touch hooks take script points, as
// the commands do, but pass no tick of their own.
ScriptRunner::ScriptRunner(std::function<bool(int)> advance) : advance_(std::move(advance)) {
    lx::Automation::touchDown = [](int id, float x, float y) { touches()->touchBegan(id, toWorld(x, y)); };
    lx::Automation::touchMove = [](int id, float x, float y) { touches()->touchMoved(id, toWorld(x, y)); };
    lx::Automation::touchUp = [](int id, float x, float y) { touches()->touchEnded(id, toWorld(x, y)); };
    lx::Automation::runTicks = [this](int n) { tick(n); };
}

ScriptRunner::~ScriptRunner() {
    lx::Automation::touchDown = nullptr;
    lx::Automation::touchMove = nullptr;
    lx::Automation::touchUp = nullptr;
    lx::Automation::runTicks = nullptr;
}

bool ScriptRunner::tick(int n) {
    if (ended_) return false;
    // Zero ticks never reach advance_, so a wait that rounds to nothing succeeds without a step.
    if (n > 0 && !advance_(n)) ended_ = true;
    return !ended_;
}

int ScriptRunner::run(std::istream& in) {
    std::string line;
    int number = 0;
    // The flags are tested before getline, so nothing more is read from the stream after quit or
    // once the backend has stopped. Both of these end with kOk, as the end of input does.
    while (!quit_ && !ended_ && std::getline(in, line)) {
        int status = runLine(line, ++number);
        if (status != kOk) return status;
    }
    return kOk;
}

int ScriptRunner::runLine(const std::string& rawLine, int lineNumber) {
    // A '#' starts a comment even inside a word, so a file name cannot contain one. Without it
    // find returns npos and substr keeps the whole line.
    std::string line = rawLine.substr(0, rawLine.find('#'));
    std::istringstream split(line);
    std::vector<std::string> words;
    for (std::string w; split >> w;)
        words.push_back(w);
    if (words.empty()) return kOk;

    std::string error;
    Outcome outcome = execute(words, error);
    switch (outcome) {
    case kDone:
        return kOk;
    case kQuit:
        quit_ = true;
        return kOk;
    case kBadLine:
        std::fprintf(stderr, "script line %d: %s: %s\n", lineNumber, error.c_str(),
                     printable(rawLine).c_str());
        return kMalformed;
    case kUnsettled:
        std::fprintf(stderr, "script line %d: %s\n", lineNumber, error.c_str());
        return kSettleFailed;
    case kFailed:
        std::fprintf(stderr, "script line %d: %s\n", lineNumber, error.c_str());
        return kCommandFailed;
    }
    return kOk;
}

ScriptRunner::Outcome ScriptRunner::execute(const std::vector<std::string>& words, std::string& error) {
    const std::string& cmd = words[0];
    size_t argc = words.size() - 1;
    // These helpers set error and return false, so calls chain with || and stop at the first
    // problem. wantArgs has to come first in a chain, because the others index words without a
    // bounds check.
    auto wantArgs = [&](size_t n, const char* shape) {
        if (argc == n) return true;
        error = "'" + cmd + "' takes " + shape;
        return false;
    };
    auto number = [&](size_t i, double& v) {
        if (parseNumber(words[i], v)) return true;
        error = "'" + printable(words[i]) + "' is not a number";
        return false;
    };
    auto coordinate = [&](size_t i, double& v) {
        if (!number(i, v)) return false;
        if (std::fabs(v) <= kMostPoints) return true;
        error = "coordinate '" + words[i] + "' is beyond 10000 points either way";
        return false;
    };
    auto touchId = [&](size_t i, int& v) {
        if (parseInt(words[i], v)) return true;
        error = "touch id '" + words[i] + "' is not an integer";
        return false;
    };

    if (cmd == "wait") {
        double s = 0;
        if (!wantArgs(1, "one duration in seconds") || !number(1, s)) return kBadLine;
        if (s < 0) {
            error = "a wait cannot be negative";
            return kBadLine;
        }
        if (s > kLongestWaitSeconds) {
            error = "a wait cannot be longer than 3600 s";
            return kBadLine;
        }
        // Rounded to the nearest tick: 0.5 s is 30 ticks, 0.01 s is 0.6 and becomes 1, 0.005 s is
        // 0.3 and becomes 0.
        tick(int(std::lround(s * 60.0)));
        return kDone;
    }
    if (cmd == "tap") {
        double x = 0, y = 0;
        if (!wantArgs(2, "X Y") || !coordinate(1, x) || !coordinate(2, y)) return kBadLine;
        touches()->touchBegan(kScriptTouchId, toWorld(x, y));
        // The finger stays down for one tick. No tick follows the release, so its effects show
        // only when a later command advances time.
        tick(1);
        touches()->touchEnded(kScriptTouchId, toWorld(x, y));
        return kDone;
    }
    if (cmd == "down" || cmd == "move" || cmd == "up") {
        int id = 0;
        double x = 0, y = 0;
        if (!wantArgs(3, "ID X Y") || !touchId(1, id) || !coordinate(2, x) || !coordinate(3, y))
            return kBadLine;
        if (cmd == "down")
            touches()->touchBegan(id, toWorld(x, y));
        else if (cmd == "move")
            touches()->touchMoved(id, toWorld(x, y));
        else
            touches()->touchEnded(id, toWorld(x, y));
        // Each of these touches costs a tick, so two fingers put down by two lines land one tick
        // apart.
        tick(1);
        return kDone;
    }
    if (cmd == "cancel") {
        int id = 0;
        if (!wantArgs(1, "ID") || !touchId(1, id)) return kBadLine;
        touches()->touchCancelled(id);
        tick(1);
        return kDone;
    }
    if (cmd == "drag") {
        if (argc < 4 || argc % 2 != 0) {
            error = "'drag' takes at least two points, X Y pairs";
            return kBadLine;
        }
        std::vector<lx::Vec2> points;
        for (size_t i = 1; i < words.size(); i += 2) {
            double x = 0, y = 0;
            if (!coordinate(i, x) || !coordinate(i + 1, y)) return kBadLine;
            points.push_back(toWorld(x, y));
        }
        // One step for each 4 points begun, and at least one: 100 points take 25 steps, 10 points
        // take 3, and a repeated point takes 1. The 1e-6 keeps a length that float rounding leaves
        // a hair above 8 at 2 steps instead of 3.
        auto stepsOf = [&](size_t i) {
            return std::max(1, int(std::ceil(points[i - 1].distance(points[i]) / kDragStep - 1e-6)));
        };
        long long allSteps = 0;
        for (size_t i = 1; i < points.size(); ++i)
            allSteps += stepsOf(i);
        // Checked before the first touch, so a refused drag leaves no finger down.
        if (allSteps > kMostDragSteps) {
            error = "a drag takes at most 10000 steps of 4 points, this one " + std::to_string(allSteps);
            return kBadLine;
        }
        touches()->touchBegan(kScriptTouchId, points[0]);
        tick(1);
        for (size_t i = 1; i < points.size(); ++i) {
            lx::Vec2 a = points[i - 1], b = points[i];
            int steps = stepsOf(i);
            for (int s = 1; s <= steps; ++s) {
                // Each point is worked out from the segment's start, so rounding does not pile up,
                // and the last step uses b itself to meet the corner exactly.
                lx::Vec2 p = s == steps ? b : a + (b - a) * (float(s) / float(steps));
                touches()->touchMoved(kScriptTouchId, p);
                tick(1);
            }
        }
        touches()->touchEnded(kScriptTouchId, points.back());
        return kDone;
    }
    if (cmd == "settle") {
        if (!wantArgs(0, "no arguments")) return kBadLine;
        return settle(error);
    }
    if (cmd == "screenshot") {
        if (!wantArgs(1, "one file name")) return kBadLine;
        return takeScreenshot(words[1], error) ? kDone : kFailed;
    }
    if (cmd == "dump") {
        if (!wantArgs(1, "one file name, or - for standard output")) return kBadLine;
        std::string json = dumpState();
        if (words[1] == "-") {
            writeStdoutLine(json);
            return kDone;
        }
        FILE* f = std::fopen(words[1].c_str(), "w");
        bool ok = f && std::fwrite(json.data(), 1, json.size(), f) == json.size();
        // The file calls stand left of ok here and in the next line, so the file is closed even
        // after a failed write. Buffered text may fail only at fclose, so its result counts too.
        ok = (f && std::fputc('\n', f) != EOF) && ok;
        if (f) ok = std::fclose(f) == 0 && ok;
        if (!ok) {
            error = "cannot write " + words[1];
            return kFailed;
        }
        return kDone;
    }
    if (cmd == "quit") {
        if (!wantArgs(0, "no arguments")) return kBadLine;
        return kQuit;
    }
    // Looked up last, so a built-in command wins over a game command of the same name. The
    // observer gets the command word as well, the command itself only its arguments, and the
    // second call comes even when the command failed.
    if (const lx::Automation::Command* game = lx::Automation::findCommand(cmd)) {
        std::vector<std::string> args(words.begin() + 1, words.end());
        if (gameCommandObserver) gameCommandObserver(words, true);
        bool done = (*game)(args, error);
        if (gameCommandObserver) gameCommandObserver(words, false);
        if (!done) {
            if (error.empty()) error = "'" + cmd + "' failed";
            return kBadLine;
        }
        return kDone;
    }
    error = "unknown command '" + cmd + "'";
    return kBadLine;
}

namespace {

// anythingRunning and stillRunning both take their pass from here, so they judge by the same
// clocks.
lx::ClockPass settlingPass() {
    // While a panel holds the battle's displays, the game waits for the player: only what still moves
    // on the plain clock keeps settle waiting.
    return lx::Director::get()->areDisplaysPaused() ? lx::ClockPass{true, false} : lx::ClockPass{};
}

} // namespace

bool ScriptRunner::anythingRunning() const {
    lx::Director* director = lx::Director::get();
    lx::ClockPass pass = settlingPass();
    if (director->getActionManager()->anyFiniteRunning(pass)) return true;
    if (lx::Scene* scene = director->getRunningScene(); scene && anyBusyNode(scene, pass)) return true;
    return !lx::Automation::busyReasons().empty();
}

std::vector<std::string> ScriptRunner::stillRunning() const {
    std::vector<std::string> out;
    lx::Director* director = lx::Director::get();
    lx::ActionManager* actions = director->getActionManager();
    lx::ClockPass pass = settlingPass();
    if (actions->anyFiniteRunning(pass))
        for (const std::string& s : actions->describeRunning())
            out.push_back("action " + s);
    if (lx::Scene* scene = director->getRunningScene()) collectBusyNodes(scene, pass, out);
    for (const std::string& s : lx::Automation::busyReasons())
        out.push_back(s);
    return out;
}

ScriptRunner::Outcome ScriptRunner::settle(std::string& error) {
    // Tested before ticking, so a game already at rest costs no time. The limit is 3600 ticks, and
    // the test after the last of them still counts.
    for (int ticks = 0;; ++ticks) {
        // What still runs is described only for the message: describing it every tick took more than
        // half of a headless level's play.
        if (!anythingRunning()) return kDone;
        if (ticks >= kSettleLimitTicks) {
            error = "settle: still running after 60 s:";
            for (const std::string& s : stillRunning())
                error += "\n  " + s;
            return kUnsettled;
        }
        // A backend that stops ends the wait without an error; run then leaves its loop because
        // ended_ is set.
        if (!tick(1)) return kDone;
    }
}
