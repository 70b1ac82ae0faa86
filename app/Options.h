// The command line of `lumivex`.
#pragma once

#include "engine/platform/Platform.h"

#include <string>

struct AppOptions {
    lx::RunOptions run;
    bool demo = false; // the engine demonstration scene instead of the game
    bool help = false;
};

// False with `error` set on a bad command line.
bool parseOptions(int argc, char** argv, AppOptions& out, std::string& error);
const char* usageText();
// LUMIVEX_RESOURCES when set, else "resources" beside the executable or one folder up (the build tree).
std::string defaultResourceRoot();
