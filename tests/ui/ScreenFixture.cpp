/*
 * Launches the app once per process, then gives each test a cleared save, a reseeded random
 * sequence and a scene whose controller stands on the map. The game advances when the helpers tick
 * the director, so tests choose how much time passes. The touch helpers tick after every event
 * they send, letting the game react before the next one. Element lookups search the engine's
 * current list by name, so a screen has to be opened and settled before its positions are read.
 */
#include "ScreenFixture.h"

#include "FixtureArt.h"

#include "data/SaveData.h"
#include "shell/LumivexApp.h"
#include "ui/SpellBlob.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Elements.h"
#include "engine/input/Touch.h"
#include "engine/storage/FileReader.h"
#include "engine/storage/UserSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include "tests/support/TempDir.h"

void ScreenTest::SetUpTestSuite() {
    // GoogleTest calls this once per suite, so the flag keeps a second suite in the same process
    // from launching again.
    static bool launched = false;
    if (launched) return;
    launched = true;
    std::filesystem::path dir =
        makeTempDir("lumivex-ui-test-");
    // Every test runs in a process of its own: a folder left behind by each fills the disk.
    static struct Remover {
        std::filesystem::path path;
        // Static locals are destroyed in reverse order, so the folder outlives the app constructed
        // after it.
        ~Remover() { std::filesystem::remove_all(path); }
    } remover{dir};
    lx::FileReader::get()->setResourceRoot(buildFixtureArt((dir / "resources").string(), LUMIVEX_RESOURCES));
    lx::UserSettings::get()->open((dir / "settings").string());
    lx::Director::get()->setFrameSize(lx::Size(640, 1136));
    static LumivexApp app;
    ASSERT_TRUE(app.onLaunched());
}

void ScreenTest::SetUp() {
    SaveData::clear();
    srand48(7);
    scene = lx::Scene::create();
    ASSERT_TRUE(GameController::init(scene));
    lx::Director::get()->runWithScene(scene);
    controller()->setState(kState_Map);
    settle();
}

void ScreenTest::TearDown() {
    // A test that stopped at a failed assertion may leave a finger down, which would otherwise
    // reach into the next test.
    lx::Director::get()->getTouchDispatcher()->cancelAll();
    settle();
}

void ScreenTest::tick(int ticks) {
    for (int i = 0; i < ticks; ++i)
        lx::Director::get()->tick();
}

void ScreenTest::wait(double seconds) {
    tick(int(seconds * 60 + 0.5));
}

void ScreenTest::settle() {
    for (int i = 0; i < 3600 && lx::Director::get()->getActionManager()->anyFiniteRunning(); ++i)
        tick();
    tick();
}

void ScreenTest::tap(lx::Vec2 p) {
    lx::Director::get()->getTouchDispatcher()->touchBegan(0, p);
    tick();
    lx::Director::get()->getTouchDispatcher()->touchEnded(0, p);
    tick();
}

void ScreenTest::drag(const std::vector<lx::Vec2>& points) {
    lx::TouchDispatcher* touches = lx::Director::get()->getTouchDispatcher();
    touches->touchBegan(0, points.front());
    tick();
    lx::Vec2 at = points.front();
    for (size_t i = 1; i < points.size(); ++i) {
        lx::Vec2 to = points[i];
        // A 10 point segment gives ceil(2.5) = 3 steps. Two equal points still give one move,
        // which also keeps the division below from dividing by zero.
        int steps = std::max(1, int(std::ceil(at.distance(to) / 4)));
        lx::Vec2 from = at;
        for (int k = 1; k <= steps; ++k) {
            at = from + (to - from) * (float(k) / float(steps));
            touches->touchMoved(0, at);
            tick();
        }
    }
    touches->touchEnded(0, at);
    tick();
}

bool ScreenTest::hasElement(const std::string& name) {
    for (const lx::ElementInfo& info : lx::Elements::list())
        if (info.name == name) return true;
    return false;
}

lx::Vec2 ScreenTest::element(const std::string& name) {
    for (const lx::ElementInfo& info : lx::Elements::list())
        if (info.name == name) return info.centre;
    // This failure doesn't stop the test, so the caller goes on with a default position.
    ADD_FAILURE() << "no element " << name;
    return {};
}

bool ScreenTest::inScene(lx::Node* node) {
    for (lx::Node* n = node; n; n = n->getParent())
        if (n == lx::Director::get()->getRunningScene()) return true;
    return false;
}

std::vector<float> ScreenTest::tileXs(lx::Node* parent) {
    std::vector<float> xs;
    for (lx::Node* child : parent->getChildren())
        if (dynamic_cast<SpellBlob*>(child)) xs.push_back(child->getPositionX());
    std::sort(xs.begin(), xs.end());
    return xs;
}

lx::Size ScreenTest::visible() {
    return lx::Director::get()->getVisibleSize();
}
