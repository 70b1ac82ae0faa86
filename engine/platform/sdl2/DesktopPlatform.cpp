// The desktop backend: an SDL2 window with a GL ES 2 context. The game is laid out once for the
// window's first size (the frame size); a later resize letterboxes that frame into the window rather
// than laying the game out again. Time advances in fixed 1/60 s ticks paced by the clock (never
// sleeping with --fast); the mouse is touch 0 and SDL's finger events are touches 1, 2, ...
// Keys: Escape and M go to the game (engine/input/Keys.h); F11 or Alt+Enter toggles fullscreen. Losing
// focus is treated as being minimised. The window's size and position are kept in the user settings
// (window-x, window-y, window-w, window-h) and used at the next start unless --size is given.
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/input/Keys.h"
#include "engine/input/Touch.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Platform.h"
#include "engine/platform/TouchIds.h"
#include "engine/platform/sdl2/DesktopWindow.h"
#include "engine/render/GL.h"
#include "engine/render/GLRenderer.h"
#include "engine/storage/UserSettings.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <time.h>

namespace lx {

namespace {

class DesktopLoop {
  public:
    DesktopLoop(AppDelegate& app, const RunOptions& options) : app_(app), options_(options) {}
    int run();

  private:
    // One tick: events, the tick itself, the presented frame, and (unless --fast) the wait for the
    // next tick's time. False once the window has been closed.
    bool step();
    void handle(const SDL_Event& e);
    void updateViewport();
    Vec2 toWorld(float windowX, float windowY) const;
    void enterBackground();
    void enterForeground();
    void toggleFullscreen();
    void rememberWindow();
    void handleKey(const SDL_KeyboardEvent& key);

    AppDelegate& app_;
    const RunOptions& options_;
    DesktopWindow window_;
    GLRenderer renderer_;
    TouchIds fingers_;
    bool running_ = true, background_ = false, mouseDown_ = false;
    bool quitAfterFirstFrame_ = false;
    std::chrono::steady_clock::time_point next_;
};

void DesktopLoop::updateViewport() {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_.window(), &dw, &dh);
    Size frame = Director::get()->getFrameSize();
    renderer_.setTarget(0, dw, dh, letterbox(frame, dw, dh));
    Director::get()->invalidateFrame();
}

Vec2 DesktopLoop::toWorld(float windowX, float windowY) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_.window(), &ww, &wh);
    SDL_GL_GetDrawableSize(window_.window(), &dw, &dh);
    float px = ww > 0 ? windowX * dw / ww : windowX;
    float py = wh > 0 ? (wh - windowY) * dh / wh : windowY; // GL's y runs up
    Rect vp = renderer_.getViewport();
    Size visible = Director::get()->getVisibleSize();
    return {(px - vp.origin.x) * visible.width / vp.size.width,
            (py - vp.origin.y) * visible.height / vp.size.height};
}

void DesktopLoop::enterBackground() {
    if (background_) return;
    background_ = true;
    Director::get()->getTouchDispatcher()->cancelAll();
    // Nothing the player is not watching goes on: the battle's displays wait with the drawing.
    Director::get()->pauseDisplays();
    app_.onEnterBackground();
}

void DesktopLoop::enterForeground() {
    if (!background_) return;
    background_ = false;
    Director::get()->resumeDisplays();
    app_.onEnterForeground();
}

// The remembered geometry: a size too small to play in or a value that is not a number is ignored.
constexpr int kMinWindowSide = 100, kMaxWindowSide = 16384, kMaxWindowOffset = 100000;
const char* const kWindowKeys[] = {"window-x", "window-y", "window-w", "window-h"};

void DesktopLoop::rememberWindow() {
    if (!options_.rememberWindow) return;
    if (SDL_GetWindowFlags(window_.window()) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) return;
    int v[4] = {};
    SDL_GetWindowPosition(window_.window(), &v[0], &v[1]);
    SDL_GetWindowSize(window_.window(), &v[2], &v[3]);
    for (int i = 0; i < 4; ++i)
        UserSettings::get()->setInteger(kWindowKeys[i], v[i]);
}

void DesktopLoop::toggleFullscreen() {
    bool full = SDL_GetWindowFlags(window_.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_.window(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    updateViewport();
}

void DesktopLoop::handleKey(const SDL_KeyboardEvent& key) {
    if (key.repeat) return;
    SDL_Keycode code = key.keysym.sym;
    if (code == SDLK_F11 || (code == SDLK_RETURN && (key.keysym.mod & KMOD_ALT)))
        toggleFullscreen();
    else if (code == SDLK_ESCAPE)
        Keys::press(Key::Escape);
    else if (code == SDLK_m)
        Keys::press(Key::M);
}

void DesktopLoop::handle(const SDL_Event& e) {
    TouchDispatcher* touches = Director::get()->getTouchDispatcher();
    switch (e.type) {
    case SDL_QUIT:
        running_ = false;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        enterBackground();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        enterForeground();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) enterBackground();
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) enterForeground();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) enterBackground();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) enterForeground();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateViewport();
        // The window system lost what was shown: the next tick draws it again.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) Director::get()->invalidateFrame();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED)
            rememberWindow();
        break;
    case SDL_KEYDOWN:
        handleKey(e.key);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Touches arrive as finger events too; their synthesised mouse copies are ignored.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseDown_ = true;
        touches->touchBegan(0, toWorld(float(e.button.x), float(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        touches->touchMoved(0, toWorld(float(e.motion.x), float(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        touches->touchEnded(0, toWorld(float(e.button.x), float(e.button.y)));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_.window(), &ww, &wh);
        Vec2 at = toWorld(e.tfinger.x * ww, e.tfinger.y * wh);
        if (e.type == SDL_FINGERDOWN) {
            touches->touchBegan(fingers_.begin(e.tfinger.fingerId), at);
        } else if (int id = fingers_.find(e.tfinger.fingerId); id >= 0) {
            if (e.type == SDL_FINGERMOTION) {
                touches->touchMoved(id, at);
            } else {
                touches->touchEnded(id, at);
                fingers_.end(e.tfinger.fingerId);
            }
        }
        break;
    }
    default:
        break;
    }
}

bool DesktopLoop::step() {
    using Clock = std::chrono::steady_clock;
    static const auto kStep =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(Director::kTickSeconds));
    if (!options_.fast) {
        auto now = Clock::now();
        // After a long stall (a dragged window, a debugger) the clock restarts instead of racing.
        if (now - next_ > kStep * 15) next_ = now;
        // Nothing the player sees can change before the tick, so the loop sleeps until it is due and
        // then takes the input that came meanwhile. Waiting in SDL's event queue instead would, where a
        // video driver cannot wait for events (the offscreen one), wake the loop every millisecond.
        if (now < next_) SDL_Delay(Uint32(std::chrono::ceil<std::chrono::milliseconds>(next_ - now).count()));
        next_ += kStep;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(e);
    if (!running_) return false;
    Director* director = Director::get();
    director->tick();
    // A tick that drew nothing new leaves the last frame on screen.
    if (director->frameDrawn()) {
        window_.present();
        Audio::get()->openInBackground();
        if (quitAfterFirstFrame_) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::fprintf(stderr, "lumivex: first frame presented at %.6f s (monotonic clock)\n",
                         double(now.tv_sec) + now.tv_nsec * 1e-9);
            running_ = false;
        }
        // Before the next step reads the player's input.
        director->framePresented();
    }
    return running_;
}

int DesktopLoop::run() {
    if (!prepareEngine(options_)) return 1;
    GLAttributes attributes;
    app_.glContextAttributes(attributes);
    std::string error;
    UserSettings* settings = UserSettings::get();
    auto side = [](int v) { return v >= kMinWindowSide && v <= kMaxWindowSide; };
    auto offset = [](int v) { return v > -kMaxWindowOffset && v < kMaxWindowOffset; };
    int width = options_.width, height = options_.height;
    if (options_.rememberWindow) {
        width = settings->getCheckedInteger("window-w", width, side);
        height = settings->getCheckedInteger("window-h", height, side);
    }
    // The game is laid out for the window's first size, held upright as a resize would show it.
    Director::get()->setFrameSize(uprightFrame(width, height));
    app_.onStarting();
    if (!window_.open("Lumivex", width, height, attributes, !options_.fast, error)) {
        std::fprintf(stderr, "lumivex: %s\n", error.c_str());
        shutdownEngine();
        return 1;
    }
    if (options_.rememberWindow) {
        int x = settings->getCheckedInteger("window-x", kMaxWindowOffset, offset);
        int y = settings->getCheckedInteger("window-y", kMaxWindowOffset, offset);
        if (x != kMaxWindowOffset && y != kMaxWindowOffset) SDL_SetWindowPosition(window_.window(), x, y);
    }
    window_.setIcon("icon.png");
    gl::setAvailable(true);
    if (!renderer_.init(error)) {
        std::fprintf(stderr, "lumivex: GL renderer: %s\n", error.c_str());
        shutdownEngine();
        return 1;
    }
    Director* director = Director::get();
    updateViewport();
    director->setRenderer(&renderer_);
    int status = 0;
    if (!app_.onLaunched()) {
        std::fprintf(stderr, "lumivex: the application failed to launch\n");
        status = 1;
    } else {
        updateViewport();
        // A measurement hook for the start-up benchmark: report the first presented frame's time and
        // leave.
        quitAfterFirstFrame_ = std::getenv("LUMIVEX_QUIT_AFTER_FIRST_FRAME") != nullptr;
        next_ = std::chrono::steady_clock::now();
        if (options_.runner) {
            status = options_.runner([this](int ticks) {
                for (int i = 0; i < ticks; ++i) {
                    if (!step()) return false;
                }
                return true;
            });
        } else {
            while (step()) {
            }
        }
    }
    shutdownEngine();
    director->setRenderer(nullptr);
    return status;
}

} // namespace

int runDesktop(AppDelegate& app, const RunOptions& options) {
    DesktopLoop loop(app, options);
    return loop.run();
}

} // namespace lx
