// The automation runner: reads commands one a line and plays them into the running game through the
// headless (or desktop) backend's tick function. Commands the game adds (chain, start, arena) come
// from lx::Automation.
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <vector>

class ScriptRunner {
  public:
    enum Status { kOk = 0, kMalformed = 2, kSettleFailed = 3, kCommandFailed = 4 };
    static constexpr int kSettleLimitTicks = 60 * 60;

    explicit ScriptRunner(std::function<bool(int)> advance);
    ~ScriptRunner();
    // Runs every line as it arrives; returns the exit status.
    int run(std::istream& in);
    // One line (without its newline); `lineNumber` only names it in diagnostics.
    int runLine(const std::string& line, int lineNumber);
    bool quitRequested() const { return quit_; }

    // Told when one of the game's own commands starts (`running`) and when it has ended: a recording
    // keeps the command, not the touches it makes.
    static std::function<void(const std::vector<std::string>& words, bool running)> gameCommandObserver;

  private:
    enum Outcome { kDone, kQuit, kBadLine, kFailed, kUnsettled };
    Outcome execute(const std::vector<std::string>& words, std::string& error);
    Outcome settle(std::string& error);
    std::vector<std::string> stillRunning() const;
    // Whether anything stillRunning would name runs, without describing it.
    bool anythingRunning() const;
    bool tick(int n);

    std::function<bool(int)> advance_;
    bool quit_ = false;
    bool ended_ = false; // the backend asked to stop (window closed)
};
