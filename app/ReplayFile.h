// The text of a recorded game. One or more sessions, each a launch of the game; a session after the
// first is the game started again on the data the one before it left. Each session is
//   lumivex-replay 1               the format's version
//   seed N                         the seed both of the game's seeding points used
//   size WxH                       the frame size in pixels
//   settings {...}                 the settings document as the launch found it, on one line
//   TICK down|move|up ID X Y       a touch in world points, handed over after TICK ticks
//   TICK cancel ID | TICK cancel-all
//   TICK run WORDS...              one of the game's runner commands (chain, start, arena), with the
//                                  touches it makes its own
//   TICK key escape|m              a key the game hears
//   TICK background|foreground     the window minimised or out of focus, and back
//   TICK end                       the session's last tick
// A reader refuses a version newer than its own.
#pragma once

#include "engine/input/Touch.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

struct ReplayEvent {
    uint64_t tick = 0;
    lx::TouchDispatcher::Event event = lx::TouchDispatcher::Event::kBegan;
    int id = 0;
    float x = 0, y = 0;
    std::vector<std::string> command; // a runner command instead of a touch when not empty
    std::string platform;             // or "key escape", "key m", "background", "foreground"
};

struct ReplaySession {
    long seed = 0;
    int width = 360, height = 640;
    std::string settings; // the settings document's JSON text
    std::vector<ReplayEvent> events;
    uint64_t endTick = 0;
};

constexpr int kReplayVersion = 1;

// The session's opening lines, and one event or end line, each ending in a newline.
std::string replayHeader(long seed, int width, int height, const std::string& settings);
std::string replayEventLine(const ReplayEvent& e);
std::string replayEndLine(uint64_t tick);

// False with `error` naming the line when the text is not a recording this build can play.
bool readReplay(std::istream& in, std::vector<ReplaySession>& out, std::string& error);
