/*
 * Checks how the director fits a frame to the design width, in what order one tick runs updates
 * and actions, and what a stopped animation still does. The tests drive the director through the
 * fixture's ticks, then read the outcome from its getters, from a shared log of names or from the
 * null renderer's statistics of the last frame. The renderer a test installs is a local, so it has
 * to be detached before the test body ends.
 */
#include "EngineFixture.h"

#include "engine/actions/Action.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <string>
#include <vector>

using namespace lx;

namespace {
class DirectorTest : public EngineTest {
  protected:
    // The null renderer counts untextured quads against the cached white texel, which lives as long
    // as the process; make it before the leak check's baseline.
    static void SetUpTestSuite() { TextureCache::get()->white(); }
};
} // namespace

TEST_F(DirectorTest, FixedWidthPolicyKeepsTheDesignWidth) {
    struct Case {
        Size frame;
        float visibleHeight, pixelsPerPoint;
    };
    // The scale comes from the width alone: a 640x960 frame gives 640 / 320 = 2 pixels a point and
    // 960 / 2 = 480 points of height, while 360x640 gives 360 / 320 = 1.125 and 640 / 1.125 =
    // 568.8889.
    const Case cases[] = {
        {{320, 568}, 568, 1}, {{640, 1136}, 568, 2}, {{640, 960}, 480, 2}, {{360, 640}, 568.8889f, 1.125f}};
    Director* d = Director::get();
    d->setDesignResolution({320, 568});
    for (const Case& c : cases) {
        d->setFrameSize(c.frame);
        EXPECT_EQ(d->getVisibleSize().width, 320);
        EXPECT_NEAR(d->getVisibleSize().height, c.visibleHeight, 1e-3);
        EXPECT_FLOAT_EQ(d->getFramePixelsPerPoint(), c.pixelsPerPoint);
        EXPECT_EQ(d->getVisibleOrigin(), Vec2(0, 0));
    }
}

TEST_F(DirectorTest, UpdatesRunInSchedulingOrderBeforeActionsAndMayUnscheduleEachOther) {
    std::vector<std::string> log;
    struct Logger : Node {
        std::vector<std::string>* log = nullptr;
        Node* victim = nullptr;
        void update(float dt) override {
            EXPECT_FLOAT_EQ(dt, 1.0f / 60);
            log->push_back(getName());
            // The victim is stopped from inside the update pass, so the scheduler has to cope with
            // its list changing while it is being walked.
            if (victim) victim->unscheduleUpdate();
        }
    };
    auto make = [&](const std::string& name) {
        Logger* n = new Logger();
        n->autorelease();
        n->setName(name);
        n->log = &log;
        scene_->addChild(n);
        return n;
    };
    // The scheduling order b, a, c is not alphabetical, so the expected log cannot come from
    // sorting by name.
    Logger* b = make("b");
    Logger* a = make("a");
    Logger* c = make("c");
    b->scheduleUpdate();
    a->scheduleUpdate();
    c->scheduleUpdate();
    a->victim = c; // a runs before c and stops it in the same pass
    a->runAction(act::call([&] { log.push_back("action"); }));
    ticks(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "action"}));
    // In the second tick the call action is already finished and c stays unscheduled, which leaves
    // only the two updates.
    log.clear();
    ticks(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
}

TEST_F(DirectorTest, StoppedAnimationAdvancesTimeButDrawsNothing) {
    NullRenderer renderer;
    struct Quadly : Node {
        void draw(const DrawContext& ctx) override {
            Quad q{};
            ctx.renderer->submit(q, nullptr, nullptr, BlendMode::Normal);
        }
    };
    Quadly* n = new Quadly();
    n->autorelease();
    scene_->addChild(n);
    Director::get()->setRenderer(&renderer);
    ticks(1);
    EXPECT_EQ(renderer.lastFrame().quads, 1u);
    Director::get()->stopAnimation();
    // 0.1 s is six ticks of 1/60 s, so the move ends exactly with the ticks(6) below.
    n->runAction(act::moveTo(0.1, {5, 5}));
    // A second quad joins the tree while drawing is stopped: the count stays 1 until a frame is
    // drawn again, then becomes 2.
    n->addChild([] {
        Quadly* extra = new Quadly();
        extra->autorelease();
        return extra;
    }());
    ticks(6);
    EXPECT_EQ(renderer.lastFrame().quads, 1u) << "nothing drawn while stopped";
    EXPECT_EQ(n->getPosition(), Vec2(5, 5)) << "time still runs";
    Director::get()->startAnimation();
    ticks(1);
    EXPECT_EQ(renderer.lastFrame().quads, 2u);
    // The fixture's TearDown runs after this body, when the local renderer is gone, so the
    // director must let go of the pointer here.
    Director::get()->setRenderer(nullptr);
}
