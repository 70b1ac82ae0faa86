/*
 * Drives the running scene one fixed step at a time: stepClocks() advances the scheduler and the
 * actions, then drawIfChanged() records the scene as quads and sends them to the renderer only if
 * they differ from the last drawn frame. The scheduler, action manager and touch dispatcher live
 * in one process-wide object, apart from the director's own state. Work queued for after a frame
 * waits until the platform calls framePresented(), and frameStats() can draw by itself when ticks
 * do not.
 */
#include "engine/core/Director.h"

#include "engine/actions/Action.h"
#include "engine/audio/Audio.h"
#include "engine/core/Elements.h"
#include "engine/core/Scheduler.h"
#include "engine/input/Touch.h"
#include "engine/render/QuadRecorder.h"
#include "engine/render/RenderVersion.h"
#include "engine/render/Renderer.h"
#include "engine/storage/UserSettings.h"

#include <algorithm>

namespace lx {

namespace {
// Process-wide and never destroyed, so nodes released at exit still find their managers.
struct Systems {
    Scheduler scheduler;
    ActionManager actions;
    TouchDispatcher touches;
};
Systems& systems() {
    static Systems* s = new Systems();
    return *s;
}
} // namespace

Director* Director::get() {
    static Director* d = new Director();
    return d;
}

void Director::setDesignResolution(Size design) {
    design_ = design;
}
void Director::setFrameSize(Size pixels) {
    frame_ = pixels;
}

Size Director::getVisibleSize() const {
    if (frame_.width <= 0 || frame_.height <= 0) return design_;
    // With a 320 point wide design and a 360 x 640 frame this gives 320 * 640 / 360, about 568.9
    // points of height.
    return {design_.width, design_.width * frame_.height / frame_.width};
}

float Director::getFramePixelsPerPoint() const {
    return design_.width > 0 ? frame_.width / design_.width : 1.0f;
}

void Director::runWithScene(Scene* scene) {
    if (scene == scene_) return;
    // Retained before the old scene is released, so a new scene that only the old one kept alive
    // survives the switch.
    if (scene) scene->retain();
    if (scene_) {
        // Touches are cancelled while the old scene's nodes still exist, since its release may
        // destroy them.
        getTouchDispatcher()->cancelAll();
        if (scene_->isRunning()) scene_->onExit();
        scene_->cleanup();
        scene_->release();
    }
    scene_ = scene;
    if (scene_) {
        scene_->setContentSize(getVisibleSize());
        scene_->onEnter();
    }
}

void Director::tick() {
    // Touches the platform delivered since the last tick have already been dispatched.
    stepClocks();
    // The conditions short-circuit, so nothing is recorded while animation is stopped or frames
    // are drawn on demand, and frameDrawn_ is then false.
    frameDrawn_ = renderer_ && animating_ && scene_ && !drawOnDemand_ && drawIfChanged();
    if (frameDrawn_) ++drawnFrames_;
    AutoreleasePool::drain();
    UserSettings::get()->endOfFrame();
    Audio::get()->update();
    ++ticks_;
    if (endOfFrame_) endOfFrame_();
}

void Director::stepClocks() {
    const float dt = float(kTickSeconds);
    if (displaySpeed_ == 1 && displayPauses_ == 0) {
        getScheduler()->update(dt);
        getActionManager()->tick();
        return;
    }
    const bool instant = displaySpeed_ == kSpeedInstant;
    // A pause wins over any speed, instant included.
    int passes = displayPauses_ > 0 ? 0 : instant ? kInstantMaxPasses : displaySpeed_;
    resultShown_ = false;
    // At least one pass runs even when displays are paused, because the plain clock must still
    // advance.
    for (int k = 0; k < std::max(passes, 1); ++k) {
        // The first flag steps the plain clock, the second the display clock. Speed 4 gives {true,
        // true} and then three times {false, true}; a pause gives a single {true, false}.
        ClockPass pass{k == 0, k < passes};
        getScheduler()->update(dt, pass);
        getActionManager()->tick(pass);
        if (instant) {
            ClockPass display{false, true};
            // Only display work is asked about: plain actions cannot advance in the further
            // passes, so waiting for them would use up every pass.
            bool busy = getActionManager()->anyFiniteRunning(display) || getScheduler()->anyBusy(display);
            if (resultShown_ || !busy) break;
        }
    }
}

bool Director::drawIfChanged() {
    if (!recording_) {
        recording_ = std::make_unique<QuadRecorder>();
        drawn_ = std::make_unique<QuadRecorder>();
    }
    resetDrawOrderSerial();
    recording_->clear();
    scene_->visit(recording_.get(), Affine::identity(), Color4B(255, 255, 255, 255), false, false);
    // Taken after the visit: a label that rasterised new glyphs on the way changed a page.
    unsigned version = renderVersion();
    // On this return drawn_ keeps the last frame really drawn, so slow changes are compared with
    // what was drawn and not with the previous tick.
    if (frameValid_ && version == drawnVersion_ && recording_->sameAs(*drawn_)) return false;
    renderer_->beginFrame(Color4B(0, 0, 0, 255));
    recording_->replay(renderer_);
    renderer_->endFrame();
    // Swapping keeps both recorders in use without a copy; the older recording is cleared at the
    // start of the next call.
    drawn_->swap(*recording_);
    drawnVersion_ = version;
    frameValid_ = true;
    return true;
}

void Director::afterFramePresented(std::function<void()> work) {
    afterPresent_.push_back(std::move(work));
}

void Director::framePresented() {
    // Taken out first: the work may ask for more, which waits for the next frame.
    std::vector<std::function<void()>> due;
    due.swap(afterPresent_);
    for (std::function<void()>& work : due)
        work();
}

FrameStats Director::frameStats() {
    if (!renderer_) return {};
    // Draws at most once per tick, so repeated calls within a tick return the figures of the same
    // drawing.
    if (drawOnDemand_ && statsTick_ != ticks_) {
        drawScene();
        statsTick_ = ticks_;
    }
    return renderer_->lastFrame();
}

void Director::drawScene() {
    if (!renderer_) return;
    resetDrawOrderSerial();
    renderer_->beginFrame(Color4B(0, 0, 0, 255));
    if (scene_) scene_->visit(renderer_, Affine::identity(), Color4B(255, 255, 255, 255), false, false);
    renderer_->endFrame();
}

Scheduler* Director::getScheduler() const {
    return &systems().scheduler;
}
ActionManager* Director::getActionManager() const {
    return &systems().actions;
}
TouchDispatcher* Director::getTouchDispatcher() const {
    return &systems().touches;
}

void Director::reset() {
    // The scene leaves first, while the managers still hold their entries for its nodes; the pool
    // is drained once they have been cleared.
    runWithScene(nullptr);
    // Work still waiting for a presented frame is dropped without being run.
    afterPresent_.clear();
    getTouchDispatcher()->clear();
    getActionManager()->clear();
    getScheduler()->clear();
    Elements::clear();
    AutoreleasePool::drain();
    design_ = Size(320, 568);
    frame_ = Size(360, 640);
    contentScale_ = 1;
    interval_ = 1.0 / 60.0;
    animating_ = true;
    ticks_ = 0;
    frameValid_ = false;
    // The largest value matches no real tick count, so the first frameStats() on demand draws even
    // at tick 0.
    statsTick_ = ~uint64_t(0);
    displaySpeed_ = 1;
    displayPauses_ = 0;
}

} // namespace lx
