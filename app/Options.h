// The command line of `lumivex`.
#pragma once

#include "engine/platform/Platform.h"

#include <string>

struct AppOptions {
    lx::RunOptions run;
    bool demo = false; // the engine demonstration scene instead of the game
    bool help = false;
    std::string record; // --record FILE (--record-append FILE adds a session after a restart)
    bool recordAppend = false;
    std::string replay;     // --replay FILE
    bool watch = false;     // a replay in a window at normal speed instead of headless
    int replaySession = -1; // internal: the one earlier session of a replay this process plays
    bool version = false;
};

// False with `error` set on a bad command line.
bool parseOptions(int argc, char** argv, AppOptions& out, std::string& error);
const char* usageLine(); // the short form, printed after a bad command line
const char* helpText();  // --help: every option, and where progress is saved
// LUMIVEX_RESOURCES when set, else the install layout's share/lumivex found from the executable, else
// "resources" beside the executable or one folder up (the build tree).
std::string defaultResourceRoot();
