// The director owns the running scene, the design resolution and the clock. Time is an input:
// the platform calls tick() once per 1/60 s step; nothing in the engine reads a clock.
//
// The platform hands touches to the TouchDispatcher between ticks, so an action a touch handler starts
// takes its first step in the next tick. One tick, in order: scheduled node updates run (in scheduling
// order); actions step (in the order they were started; an action started during this tick takes its
// first step on the next one); the scene is drawn when a renderer is set, animation is on and the
// scene would look different from the last drawn frame (see frameDrawn); the autorelease pool is
// drained; user settings changed during the tick are written; finished voices of the audio module are
// freed; the end-of-frame hook runs.
//
// The display clock (nodes marked with Node::setFollowsDisplaySpeed) can run faster than the plain
// one: at speed N a tick makes N passes of updates and actions for those nodes (the first pass steps
// the plain clock too), so they see exactly the ticks they would see at x1, in the same order, only
// N of them per drawn frame. "Instant" makes passes until those nodes are idle or one of them asks to
// be seen (showResult), at most kInstantMaxPasses. Paused displays make no passes at all.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/Types.h"
#include "engine/render/Batch.h"

#include <memory>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace lx {

class QuadRecorder;
class Renderer;
class Scheduler;
class ActionManager;
class TouchDispatcher;

class Director {
  public:
    static Director* get();

    static constexpr double kTickSeconds = 1.0 / 60.0;

    // Fixed-width policy: the visible area is design width points wide and
    // width * frameHeight / frameWidth points tall; the visible origin is (0, 0).
    void setDesignResolution(Size design);
    Size getDesignResolution() const { return design_; }
    void setFrameSize(Size pixels); // set by the platform
    Size getFrameSize() const { return frame_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    Size getWinSize() const { return getVisibleSize(); }
    // Pixels per point of the loaded art (1 base atlas, 2 hd atlas); sizes of frames in points are
    // their pixel sizes divided by this.
    void setContentScaleFactor(float f) { contentScale_ = f; }
    float getContentScaleFactor() const { return contentScale_; }
    // Frame pixels per design point (frame width / design width): what the renderer scales by.
    float getFramePixelsPerPoint() const;

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { stats_ = on; }
    // While stopped, ticks still advance time but nothing is drawn.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // Display speed: passes of the display clock per tick, 1 (as the plain clock), 2, 4 or kSpeedInstant.
    static constexpr int kSpeedInstant = 0;
    static constexpr int kInstantMaxPasses = 600;
    void setDisplaySpeed(int passes) { displaySpeed_ = passes < 0 ? 1 : passes; }
    int getDisplaySpeed() const { return displaySpeed_; }
    // Counted: every pause needs its resume (an open dialog and a window out of focus may overlap).
    void pauseDisplays() { ++displayPauses_; }
    void resumeDisplays() {
        if (displayPauses_ > 0) --displayPauses_;
    }
    bool areDisplaysPaused() const { return displayPauses_ > 0; }
    // A display whose result the player must see (a number, a death) ends an instant tick's passes,
    // so the frame drawn next shows it.
    void showResult() { resultShown_ = true; }

    void runWithScene(Scene* scene); // retains it
    Scene* getRunningScene() const { return scene_; }

    // Advances one fixed step of kTickSeconds (see the order above).
    void tick();
    uint64_t getTickCount() const { return ticks_; }
    // Called last in every tick (the executable folds repeated output lines frame by frame).
    void setEndOfFrameHook(std::function<void()> hook) { endOfFrame_ = std::move(hook); }
    // Start-up work the first frame need not wait for (what it does not show): it runs once, when the
    // platform next reports a presented frame, in the order asked.
    void afterFramePresented(std::function<void()> work);
    // The platform has put a frame on screen and handles no input before this returns; the headless
    // backend, which shows nothing, calls it after every tick.
    void framePresented();
    // Draws the running scene once with the current renderer (used by screenshots).
    void drawScene();
    // Whether the last tick drew a frame. A tick records the scene's quads and draws them only when
    // they differ from the last drawn frame's (another quad, texture, program state, blend mode or
    // scissor), when a texture's pixels or a uniform changed (RenderVersion.h), or after
    // invalidateFrame: a still screen costs no GL work, and the platform presents nothing new.
    bool frameDrawn() const { return frameDrawn_; }
    // Ticks that drew a frame since the start: what a still screen costs shows here.
    uint64_t getDrawnFrameCount() const { return drawnFrames_; }
    // The next tick draws whatever the scene holds (a new target, a resized window).
    void invalidateFrame() { frameValid_ = false; }
    // With no one to see the frames (the runner without GL) ticks draw nothing, and frameStats draws
    // the scene when asked, so that its figures are those of the scene as it stands.
    void setDrawOnDemand(bool on) { drawOnDemand_ = on; }
    // Draw calls and quads of the scene at the last tick.
    FrameStats frameStats();

    void setRenderer(Renderer* renderer) {
        renderer_ = renderer;
        frameValid_ = false;
    }
    Renderer* getRenderer() const { return renderer_; }
    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    TouchDispatcher* getTouchDispatcher() const;

    // Tears the scene down (tests call this between cases).
    void reset();

  private:
    Size design_{320, 568};
    Size frame_{360, 640};
    float contentScale_ = 1;
    double interval_ = 1.0 / 60.0;
    bool stats_ = false;
    bool animating_ = true;
    Scene* scene_ = nullptr;
    uint64_t ticks_ = 0, drawnFrames_ = 0;
    Renderer* renderer_ = nullptr;
    std::function<void()> endOfFrame_;
    std::vector<std::function<void()>> afterPresent_;
    std::unique_ptr<QuadRecorder> recording_, drawn_; // this tick's scene, the last drawn frame
    unsigned drawnVersion_ = 0;
    uint64_t statsTick_ = ~uint64_t(0);
    bool frameDrawn_ = false, frameValid_ = false, drawOnDemand_ = false;
    int displaySpeed_ = 1;
    int displayPauses_ = 0;
    bool resultShown_ = false;

    void stepClocks();
    bool drawIfChanged();
};

} // namespace lx
