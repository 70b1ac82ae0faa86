// Engine-internal base of the actions that run for a fixed time: progress t in [0, 1] is the elapsed
// time over the duration, and the action reaches t = 1 (its exact end value) on the tick whose
// elapsed time reaches the duration. Instant actions are timed actions of duration 0.
#pragma once

#include "engine/actions/Action.h"

#include <cstdio>

namespace lx {

// Tick counts times 1/60 and sums of durations carry rounding error; a step that is this close to an
// end counts as having reached it, so a 0.1 + 0.2 s sequence still ends on tick 18.
constexpr double kTimeEpsilon = 1e-9;

// Factories and clone() hand out autoreleased actions.
inline Action* autoreleased(Action* action) {
    action->autorelease();
    return action;
}

class TimedAction : public Action {
  public:
    explicit TimedAction(double duration) : duration_(duration < 0 ? 0 : duration) {}
    double getDuration() const override { return duration_; }
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        done_ = false;
        stopped_ = false;
    }
    void stepTo(double elapsed) override {
        if (done_ || stopped_) return;
        double t = 1;
        if (elapsed < duration_ - kTimeEpsilon) t = elapsed <= 0 ? 0 : elapsed / duration_;
        if (t >= 1) {
            t = 1;
            done_ = true;
        }
        update(t);
    }
    // Applies progress t; t == 1 exactly at the end.
    virtual void update(double t) = 0;

  protected:
    std::string describeAs(const char* kind) const {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s %.2fs", kind, duration_);
        return buf;
    }

    double duration_;
    bool done_ = false;
};

} // namespace lx
