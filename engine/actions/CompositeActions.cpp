// Actions built from other actions: sequence, spawn, repeat, repeat forever and the rate easings.
#include "engine/actions/TimedAction.h"
#include "engine/core/Node.h"

#include <cmath>

namespace lx {

namespace {

// Holds a reference on each child for the composite's lifetime.
class Composite : public Action {
  public:
    explicit Composite(const std::vector<Action*>& kids) : kids_() {
        for (Action* a : kids)
            if (a) {
                a->retain();
                kids_.push_back(a);
            }
    }
    ~Composite() override {
        for (Action* a : kids_)
            a->release();
    }
    bool isDone() const override { return done_; }

  protected:
    std::vector<Action*> clonedKids() const {
        std::vector<Action*> out;
        for (Action* a : kids_)
            out.push_back(a->clone());
        return out;
    }
    std::vector<Action*> kids_;
    bool done_ = false;
};

class Sequence : public Composite {
  public:
    explicit Sequence(const std::vector<Action*>& kids) : Composite(kids) {
        double t = 0;
        for (Action* a : kids_) {
            offsets_.push_back(t);
            if (a->isForever())
                forever_ = true;
            else
                t += a->getDuration();
        }
        duration_ = t;
    }
    double getDuration() const override { return forever_ ? -1 : duration_; }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        index_ = 0;
        childStarted_ = false;
        done_ = false;
        stopped_ = false;
    }
    void stepTo(double elapsed) override {
        if (done_ || stopped_) return;
        while (index_ < kids_.size()) {
            Action* child = kids_[index_];
            if (!childStarted_) {
                child->startWithTarget(target_);
                childStarted_ = true;
            }
            double local = elapsed - offsets_[index_];
            child->stepTo(local < 0 ? 0 : local);
            // A callback in the child may have stopped us (its target removed with clean-up).
            if (stopped_ || !child->isDone()) return;
            ++index_;
            childStarted_ = false;
        }
        done_ = true;
    }
    void stop() override {
        Action::stop();
        if (childStarted_ && index_ < kids_.size()) kids_[index_]->stop();
    }
    Action* clone() const override { return autoreleased(new Sequence(clonedKids())); }
    std::string describe() const override {
        std::string s = "sequence[";
        for (size_t i = 0; i < kids_.size(); ++i)
            s += (i ? ", " : "") + kids_[i]->describe();
        return s + "]";
    }

  private:
    std::vector<double> offsets_;
    double duration_ = 0;
    bool forever_ = false;
    size_t index_ = 0;
    bool childStarted_ = false;
};

class Spawn : public Composite {
  public:
    explicit Spawn(const std::vector<Action*>& kids) : Composite(kids) {
        for (Action* a : kids_) {
            if (a->isForever())
                forever_ = true;
            else if (a->getDuration() > duration_)
                duration_ = a->getDuration();
        }
    }
    double getDuration() const override { return forever_ ? -1 : duration_; }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        done_ = false;
        stopped_ = false;
        for (Action* a : kids_)
            a->startWithTarget(target);
    }
    void stepTo(double elapsed) override {
        if (done_ || stopped_) return;
        bool all = true;
        for (Action* a : kids_) {
            if (a->isDone()) continue;
            a->stepTo(elapsed);
            if (stopped_) return;
            all = all && a->isDone();
        }
        done_ = all;
    }
    void stop() override {
        Action::stop();
        for (Action* a : kids_)
            a->stop();
    }
    Action* clone() const override { return autoreleased(new Spawn(clonedKids())); }
    std::string describe() const override {
        std::string s = "spawn[";
        for (size_t i = 0; i < kids_.size(); ++i)
            s += (i ? ", " : "") + kids_[i]->describe();
        return s + "]";
    }

  private:
    double duration_ = 0;
    bool forever_ = false;
};

// Repeats its inner action `times` times, or forever when times is 0. Each round restarts the inner
// action from the target's state at that moment; a round that ends mid-tick hands the rest on.
class Repeat : public Composite {
  public:
    Repeat(Action* inner, unsigned times) : Composite({inner}), times_(times) {}
    double getDuration() const override {
        if (times_ == 0 || kids_.empty() || kids_[0]->isForever()) return -1;
        return kids_[0]->getDuration() * times_;
    }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        rounds_ = 0;
        done_ = kids_.empty();
        stopped_ = false;
        if (!done_) kids_[0]->startWithTarget(target);
    }
    void stepTo(double elapsed) override {
        if (done_ || stopped_) return;
        Action* inner = kids_[0];
        double d = inner->isForever() ? 0 : inner->getDuration();
        while (true) {
            double local = elapsed - d * rounds_;
            inner->stepTo(local < 0 ? 0 : local);
            if (stopped_ || !inner->isDone()) return;
            ++rounds_;
            if (times_ != 0 && rounds_ >= times_) {
                done_ = true;
                return;
            }
            inner->startWithTarget(target_);
            // An instant inner action repeated forever runs once a tick rather than without end.
            if (times_ == 0 && d <= kTimeEpsilon) return;
        }
    }
    void stop() override {
        Action::stop();
        if (!kids_.empty()) kids_[0]->stop();
    }
    Action* clone() const override {
        Action* inner = kids_.empty() ? nullptr : kids_[0]->clone();
        return autoreleased(new Repeat(inner, times_));
    }
    std::string describe() const override {
        std::string inner = kids_.empty() ? "" : kids_[0]->describe();
        return (times_ == 0 ? "repeatForever[" : "repeat " + std::to_string(times_) + "[") + inner + "]";
    }

  private:
    unsigned times_;
    unsigned rounds_ = 0;
};

enum class Curve { In, Out, InOut };

class Ease : public TimedAction {
  public:
    Ease(Action* inner, Curve curve, float rate)
        : TimedAction(inner && !inner->isForever() ? inner->getDuration() : 0), inner_(inner), curve_(curve),
          rate_(rate) {
        if (inner_) inner_->retain();
    }
    ~Ease() override {
        if (inner_) inner_->release();
    }
    void startWithTarget(Node* target) override {
        TimedAction::startWithTarget(target);
        if (inner_) inner_->startWithTarget(target);
    }
    void update(double t) override {
        if (inner_) inner_->stepTo(t >= 1 ? duration_ : shape(t) * duration_);
    }
    void stop() override {
        Action::stop();
        if (inner_) inner_->stop();
    }
    Action* clone() const override {
        return autoreleased(new Ease(inner_ ? inner_->clone() : nullptr, curve_, rate_));
    }
    std::string describe() const override {
        static const char* names[] = {"easeIn", "easeOut", "easeInOut"};
        return std::string(names[int(curve_)]) + "[" + (inner_ ? inner_->describe() : "") + "]";
    }

  private:
    double shape(double t) const {
        switch (curve_) {
        case Curve::In:
            return std::pow(t, double(rate_));
        case Curve::Out:
            return std::pow(t, 1.0 / double(rate_));
        case Curve::InOut:
            t *= 2;
            if (t < 1) return 0.5 * std::pow(t, double(rate_));
            return 1.0 - 0.5 * std::pow(2.0 - t, double(rate_));
        }
        return t;
    }

    Action* inner_;
    Curve curve_;
    float rate_;
};

} // namespace

namespace act {

Action* sequence(std::initializer_list<Action*> actions) {
    return sequence(std::vector<Action*>(actions));
}
Action* sequence(const std::vector<Action*>& actions) {
    return autoreleased(new Sequence(actions));
}
Action* spawn(std::initializer_list<Action*> actions) {
    return spawn(std::vector<Action*>(actions));
}
Action* spawn(const std::vector<Action*>& actions) {
    return autoreleased(new Spawn(actions));
}
Action* repeat(Action* inner, unsigned times) {
    return autoreleased(new Repeat(inner, times == 0 ? 1 : times));
}
Action* repeatForever(Action* inner) {
    return autoreleased(new Repeat(inner, 0));
}
Action* easeIn(Action* inner, float rate) {
    return autoreleased(new Ease(inner, Curve::In, rate));
}
Action* easeOut(Action* inner, float rate) {
    return autoreleased(new Ease(inner, Curve::Out, rate));
}
Action* easeInOut(Action* inner, float rate) {
    return autoreleased(new Ease(inner, Curve::InOut, rate));
}

} // namespace act

} // namespace lx
