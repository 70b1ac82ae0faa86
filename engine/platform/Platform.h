// What a platform backend offers the application: one entry point that creates the view (window,
// offscreen GL or none), feeds ticks and input to the Director and calls the application's life-cycle
// hooks. Exactly one interactive backend is built (sdl2 on the desktop, web in the browser); headless
// is always built for the automation runner and the tests.
#pragma once

#include <string>

namespace lx {

struct GLAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class AppDelegate {
  public:
    virtual ~AppDelegate() = default;
    virtual void glContextAttributes(GLAttributes& attrs) { (void)attrs; }
    virtual bool onLaunched() = 0;          // the view exists; build the game
    virtual void onEnterBackground() = 0;
    virtual void onEnterForeground() = 0;
};

struct RunOptions {
    bool headless = false;    // no window; offscreen GL
    bool noRender = false;    // no GL at all: the null renderer
    bool fast = false;        // with a window: never sleep
    int width = 360, height = 640;
    bool hasSeed = false;
    long seed = 0;
    std::string dataDir;      // empty = default user data directory
    std::string script;       // "" = none, "-" = standard input
    std::string resourceRoot; // empty = next to the executable
};

// Implemented by each backend. Returns the process exit status.
int runDesktop(AppDelegate& app, const RunOptions& options);    // sdl2/
int runHeadless(AppDelegate& app, const RunOptions& options);   // headless/

} // namespace lx
