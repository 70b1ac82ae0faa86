// Actions change a node over time. Built with the factory functions in namespace lx::act, run with
// Node::runAction. Timing rules (the determinism of the whole game rests on them):
//  - time advances in whole ticks of 1/60 s; after k ticks an action has elapsed exactly k/60 s,
//    computed in double precision from the tick count, so a 0.2 s action ends on its 12th tick
//    and is set exactly to its end value then;
//  - an action started during a tick takes its first step on the next tick;
//  - actions step in the order they were started; callbacks falling due in the same tick run in
//    that order; inside a sequence, an action that ends mid-tick hands the rest of that tick's time
//    to the next one, so instant actions (call, removeSelf) after a timed one run in the tick the
//    timed one ends.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Types.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

namespace lx {

class Node;
class SpriteFrame;

class Action : public Ref {
  public:
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    Node* getTarget() const { return target_; }
    // Seconds; 0 for instant actions, negative for actions that never end.
    virtual double getDuration() const = 0;
    bool isForever() const { return getDuration() < 0; }
    virtual bool isDone() const = 0;

    // Engine-internal protocol (ActionManager and composite actions).
    virtual void startWithTarget(Node* target) { target_ = target; }
    // Moves to `elapsed` seconds since start (composites pass on what each child needs).
    virtual void stepTo(double elapsed) = 0;
    // Ends the action early (removal, clean-up); a composite stops its children and steps no further.
    virtual void stop() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    virtual Action* clone() const = 0;
    // A short description for diagnostics, such as "moveTo 0.20s".
    virtual std::string describe() const { return "action"; }

  protected:
    Node* target_ = nullptr;
    int tag_ = -1;
    bool stopped_ = false;
};

namespace act {

// Every factory returns an autoreleased action.
Action* delay(double seconds);
Action* moveTo(double seconds, Vec2 to);
Action* moveBy(double seconds, Vec2 by);
Action* fadeIn(double seconds);  // to opacity 255
Action* fadeOut(double seconds); // to opacity 0
Action* fadeTo(double seconds, uint8_t opacity);
Action* tintTo(double seconds, Color3B color);
Action* scaleTo(double seconds, float scale);
Action* scaleTo(double seconds, float sx, float sy);
Action* rotateTo(double seconds, float degrees);
// Rate curves on another action's progress t: in t^rate, out t^(1/rate), in-out symmetric.
Action* easeIn(Action* inner, float rate);
Action* easeOut(Action* inner, float rate);
Action* easeInOut(Action* inner, float rate);
Action* sequence(std::initializer_list<Action*> actions);
Action* sequence(const std::vector<Action*>& actions);
Action* spawn(std::initializer_list<Action*> actions); // all together; lasts as long as the longest
Action* spawn(const std::vector<Action*>& actions);
Action* repeat(Action* inner, unsigned times);
Action* repeatForever(Action* inner);
Action* call(std::function<void()> fn);
Action* removeSelf(); // removes the target with clean-up
Action* show();
Action* hide();
Action* place(Vec2 position);
// Frame animation: shows each frame for `secondsPerFrame` through the target's FrameTarget
// interface (sprites implement it). With restoreOriginal the first frame returns at the end.
Action* animateFrames(const std::vector<SpriteFrame*>& frames, double secondsPerFrame,
                      bool restoreOriginal = false);

} // namespace act

// Nodes that frame animations can drive.
class FrameTarget {
  public:
    virtual ~FrameTarget() = default;
    virtual void setSpriteFrame(SpriteFrame* frame) = 0;
    virtual SpriteFrame* getSpriteFrame() const = 0;
};

// Runs actions in start order; owned by the Director.
class ActionManager {
  public:
    void add(Action* action, Node* target); // retains; first step on the next tick
    void remove(Action* action);
    void removeAllFromTarget(Node* target);
    void removeByTag(int tag, Node* target); // the first one with that tag
    void removeAllByTag(int tag, Node* target);
    Action* getByTag(int tag, const Node* target) const;
    size_t countForTarget(const Node* target) const;
    bool hasFiniteActions(const Node* target) const;
    // True when any finite action runs on a node that is in the running scene and that the pass steps
    // (every node for `settle`).
    bool anyFiniteRunning(ClockPass pass = {}) const;
    // Describes what still runs, for the runner's failure message.
    std::vector<std::string> describeRunning() const;
    // One pass of a tick: advances every action started before this pass whose target the pass steps
    // by kTickSeconds.
    void tick(ClockPass pass = {});
    void clear();

  private:
    struct Entry {
        Action* action;
        Node* target;
        uint64_t ticks; // ticks stepped so far (only while the target is in the running scene and
                        // its clock runs)
        bool alive;
    };
    void sweep();
    std::vector<Entry> entries_;
    std::unordered_map<const Node*, unsigned> perTarget_; // live entries per target
    bool ticking_ = false;
};

} // namespace lx
