#include "engine/platform/Platform.h"

#include <cstdio>

namespace lx {

// Scaffolding until the SDL2 window lands: the desktop build can only run headless.
int runDesktop(AppDelegate&, const RunOptions&) {
    std::fprintf(stderr, "lumivex: the desktop window is not part of this build yet; use --headless\n");
    return 1;
}

} // namespace lx
