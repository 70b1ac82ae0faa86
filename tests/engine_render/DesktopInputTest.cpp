// The desktop loop in this process, in a window of SDL's offscreen video driver: SDL events pushed
// between ticks must reach the game as touches (the mouse as touch 0, fingers as 1, 2, ...), in world
// points through the letterbox, and as life-cycle calls; closing the window ends the run.
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/platform/Platform.h"
#include "engine/platform/headless/OffscreenGL.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace lx {
namespace {

struct SeenTouch {
    char phase; // b, m, e
    int id;
    Vec2 at;
};

class RecordingApp : public AppDelegate {
  public:
    bool onLaunched() override {
        Director::get()->runWithScene(Scene::create());
        listener = TouchListener::create();
        listener->retain();
        listener->onBegan = [this](Touch* t) {
            seen.push_back({'b', t->getId(), t->getLocation()});
            return true;
        };
        listener->onMoved = [this](Touch* t) { seen.push_back({'m', t->getId(), t->getLocation()}); };
        listener->onEnded = [this](Touch* t) { seen.push_back({'e', t->getId(), t->getLocation()}); };
        Director::get()->getTouchDispatcher()->addFixedPriorityListener(listener, -1);
        return true;
    }
    void onEnterBackground() override { ++backgrounds; }
    void onEnterForeground() override { ++foregrounds; }
    ~RecordingApp() override {
        if (listener) listener->release();
    }

    TouchListener* listener = nullptr;
    std::vector<SeenTouch> seen;
    int backgrounds = 0, foregrounds = 0;
};

void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

void pushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

TEST(DesktopInput, EventsBecomeTouchesAndLifeCycleCalls) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // SDL unloads the GL driver when it quits, and the leak checker then reports the driver's own
    // globals from an unknown module; the offscreen context keeps the driver loaded, as the other
    // drawing tests of this program do.
    std::string error;
    ASSERT_NE(createOffscreenGLRenderer(1, 1, error), nullptr) << error;
    RunOptions options;
    options.width = 360;
    options.height = 640;
    options.fast = true;
    options.resourceRoot = LUMIVEX_RESOURCES;
    // A folder of its own: the shared temporary folder may hold another run's remembered window, or be
    // held by another game.
    char dataDir[] = "/tmp/lumivex-desktop-input-XXXXXX";
    ASSERT_NE(mkdtemp(dataDir), nullptr);
    options.dataDir = dataDir;
    RecordingApp app;
    bool closed = false;
    Size visible;
    options.runner = [&](const std::function<bool(int)>& advance) {
        visible = Director::get()->getVisibleSize();
        pushMouse(SDL_MOUSEBUTTONDOWN, 180, 320); // the window's centre
        pushMouse(SDL_MOUSEMOTION, 90, 160);
        pushMouse(SDL_MOUSEBUTTONUP, 90, 160);
        pushFinger(SDL_FINGERDOWN, 501, 0.25f, 0.75f);
        pushFinger(SDL_FINGERDOWN, 502, 0.75f, 0.25f);
        pushFinger(SDL_FINGERUP, 501, 0.25f, 0.75f);
        pushFinger(SDL_FINGERUP, 502, 0.75f, 0.25f);
        EXPECT_TRUE(advance(1));
        pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED); // a second one changes nothing
        EXPECT_TRUE(advance(1));
        pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        EXPECT_TRUE(advance(1));
        // Twice as wide: the frame is letterboxed with 180-pixel bars on both sides.
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 720, 640);
        pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
        EXPECT_TRUE(advance(1));
        pushMouse(SDL_MOUSEBUTTONDOWN, 180 + 90, 320);
        pushMouse(SDL_MOUSEBUTTONUP, 180 + 90, 320);
        EXPECT_TRUE(advance(1));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        closed = !advance(1);
        return 0;
    };
    ASSERT_EQ(runDesktop(app, options), 0);
    EXPECT_TRUE(closed) << "closing the window ends the run";
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);

    const float w = visible.width, h = visible.height;
    auto near = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 1 && std::abs(a.y - b.y) < 1; };
    ASSERT_EQ(app.seen.size(), 9u);
    const SeenTouch expected[] = {
        {'b', 0, {w / 2, h / 2}},         {'m', 0, {w / 4, h * 3 / 4}},     {'e', 0, {w / 4, h * 3 / 4}},
        {'b', 1, {w / 4, h / 4}},         {'b', 2, {w * 3 / 4, h * 3 / 4}}, {'e', 1, {w / 4, h / 4}},
        {'e', 2, {w * 3 / 4, h * 3 / 4}}, {'b', 0, {w / 4, h / 2}},         {'e', 0, {w / 4, h / 2}}};
    for (size_t i = 0; i < app.seen.size(); ++i) {
        const SeenTouch& s = app.seen[i];
        EXPECT_EQ(s.phase, expected[i].phase) << i;
        EXPECT_EQ(s.id, expected[i].id) << i;
        EXPECT_TRUE(near(s.at, expected[i].at)) << i << ": " << s.at.x << "," << s.at.y;
    }
    std::system(("rm -rf '" + std::string(dataDir) + "'").c_str());
}

} // namespace
} // namespace lx
