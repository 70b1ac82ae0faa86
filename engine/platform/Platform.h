// What a platform backend offers the application: one entry point that creates the view (window,
// offscreen GL or none), feeds ticks and input to the Director and calls the application's life-cycle
// hooks. Exactly one interactive backend is built (sdl2 on the desktop, web in the browser); headless
// is always built for the automation runner and the tests.
#pragma once

#include <functional>
#include <string>

namespace lx {

struct GLAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class AppDelegate {
  public:
    virtual ~AppDelegate() = default;
    virtual void glContextAttributes(GLAttributes& attrs) { (void)attrs; }
    // The desktop and headless backends are about to create the view with GL, which takes a while:
    // start what needs no GL yet (decoding the pictures the first frame shows). Not called without GL.
    virtual void onStarting() {}
    virtual bool onLaunched() = 0; // the view exists; build the game
    virtual void onEnterBackground() = 0;
    virtual void onEnterForeground() = 0;
};

// The automation runner: called once the application has launched, with a function that advances the
// game by a number of ticks (false when the run must end, for example the window was closed). It
// returns the exit status of the run.
using AutomationRunner = std::function<int(const std::function<bool(int ticks)>& advance)>;

struct RunOptions {
    bool headless = false; // no window; offscreen GL
    bool noRender = false; // no GL at all: the null renderer
    bool fast = false;     // with a window: never sleep
    int width = 360, height = 640;
    // The desktop game without --size: the window opens where and as large as it was last time, and
    // its moves and resizes are kept (window-x, window-y, window-w, window-h in the user settings).
    bool rememberWindow = false;
    bool hasSeed = false;
    long seed = 0;
    std::string dataDir;      // empty = default user data directory
    std::string script;       // "" = none, "-" = standard input
    std::string resourceRoot; // empty = next to the executable
    AutomationRunner runner;  // set when a script is given; without one a headless run ends at once
};

// The start-up every backend shares: resource root, seed, user settings and audio. Returns false
// (after a diagnostic) when the resource root does not exist or another process holds the data folder.
bool prepareEngine(const RunOptions& options);
// The matching tear-down: the scene goes, settings are written, audio closes.
void shutdownEngine();

// Implemented by each backend. Returns the process exit status. A backend calls prepareEngine first,
// sets the Director's frame size and renderer, calls onLaunched, then either hands control to
// options.runner (when set) or runs its own loop, delivering touches to the TouchDispatcher between
// Director ticks; it ends with shutdownEngine.
int runDesktop(AppDelegate& app, const RunOptions& options);  // sdl2/
int runHeadless(AppDelegate& app, const RunOptions& options); // headless/
// The browser's loop outlives the call: it returns once the page's frames are scheduled, and `app` must
// stay alive after it.
int runWeb(AppDelegate& app, const RunOptions& options); // web/

} // namespace lx
