// Recorded games: `--record FILE` writes what a launch started from and every touch with its tick
// (ReplayFile.h has the format); `--replay FILE` plays a recording back from the settings document it
// started with, in a folder of its own so the player's progress is never touched, and prints the final
// dump as `dump -` does.
#pragma once

#include "Options.h"
#include "ReplayFile.h"

#include <cstdio>
#include <istream>
#include <memory>
#include <string>
#include <vector>

// Sits between the platform and the game while a launch is recorded.
class ReplayRecorder : public lx::AppDelegate {
  public:
    ReplayRecorder(lx::AppDelegate& game, FILE* file, const lx::RunOptions& run);
    ~ReplayRecorder() override;
    // Opens FILE (appending a session to it with `append`); null with a diagnostic on failure.
    static std::unique_ptr<ReplayRecorder> open(lx::AppDelegate& game, const std::string& path, bool append,
                                                lx::RunOptions& run);

    void glContextAttributes(lx::GLAttributes& attrs) override { game_.glContextAttributes(attrs); }
    bool onLaunched() override;
    void onEnterBackground() override;
    void onEnterForeground() override;

  private:
    void recordPlatform(const char* what);
    lx::AppDelegate& game_;
    FILE* file_;
    long seed_;
    int width_, height_;
    unsigned long long lastTick_ = 0;
    bool inCommand_ = false; // a runner command's own touches are not recorded
};

// Gives a launch that will record a seed of its own when none was asked for: both seeding points
// must draw the same one, and the recording must know it.
void chooseRecordedSeed(lx::RunOptions& run);

class ReplayPlayer {
  public:
    // Reads the recording of `options.replay`; false after a diagnostic (exit status 2).
    bool load(const AppOptions& options);
    // The seed of the session this process plays (the game is seeded as it is constructed).
    long seed() const;
    // Plays it with `game`; returns the exit status. `script` (may be null) is read after the last
    // session, as --script would be.
    int play(lx::AppDelegate& game, std::istream* script);

  private:
    AppOptions options_;
    std::vector<ReplaySession> sessions_;
};
