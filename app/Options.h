// The command line of `lumivex`.
#pragma once

#include "engine/platform/Platform.h"

#include <string>

struct AppOptions {
    lx::RunOptions run;
    bool demo = false; // the engine demonstration scene instead of the game
    bool help = false;
    std::string record;       // --record FILE (--record-append FILE adds a session after a restart)
    bool recordAppend = false;
    std::string replay;       // --replay FILE
    bool watch = false;       // a replay in a window at normal speed instead of headless
    int replaySession = -1;   // internal: the one earlier session of a replay this process plays
};

// False with `error` set on a bad command line.
bool parseOptions(int argc, char** argv, AppOptions& out, std::string& error);
const char* usageText();
// LUMIVEX_RESOURCES when set, else "resources" beside the executable or one folder up (the build tree).
std::string defaultResourceRoot();
