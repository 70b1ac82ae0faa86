// Actions that change one property of the target over time.
#include "engine/actions/TimedAction.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteFrame.h"

#include <cmath>

namespace lx {

namespace {

float lerp(float a, float b, double t) {
    return t >= 1 ? b : float(a + (b - a) * t);
}
uint8_t lerp8(uint8_t a, uint8_t b, double t) {
    return t >= 1 ? b : static_cast<uint8_t>(std::lround(a + (double(b) - a) * t));
}

class Delay : public TimedAction {
  public:
    using TimedAction::TimedAction;
    void update(double) override {}
    Action* clone() const override { return autoreleased(new Delay(duration_)); }
    std::string describe() const override { return describeAs("delay"); }
};

class MoveTo : public TimedAction {
  public:
    MoveTo(double d, Vec2 to, bool relative) : TimedAction(d), to_(to), relative_(relative) {}
    void startWithTarget(Node* target) override {
        TimedAction::startWithTarget(target);
        start_ = target->getPosition();
        end_ = relative_ ? start_ + to_ : to_;
    }
    void update(double t) override {
        target_->setPosition(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t));
    }
    Action* clone() const override { return autoreleased(new MoveTo(duration_, to_, relative_)); }
    std::string describe() const override { return describeAs(relative_ ? "moveBy" : "moveTo"); }

  private:
    Vec2 to_, start_, end_;
    bool relative_;
};

class FadeTo : public TimedAction {
  public:
    FadeTo(double d, uint8_t to) : TimedAction(d), to_(to) {}
    void startWithTarget(Node* target) override {
        TimedAction::startWithTarget(target);
        start_ = target->getOpacity();
    }
    void update(double t) override { target_->setOpacity(lerp8(start_, to_, t)); }
    Action* clone() const override { return autoreleased(new FadeTo(duration_, to_)); }
    std::string describe() const override { return describeAs("fadeTo"); }

  private:
    uint8_t to_, start_ = 0;
};

class TintTo : public TimedAction {
  public:
    TintTo(double d, Color3B to) : TimedAction(d), to_(to) {}
    void startWithTarget(Node* target) override {
        TimedAction::startWithTarget(target);
        start_ = target->getColor();
    }
    void update(double t) override {
        target_->setColor({lerp8(start_.r, to_.r, t), lerp8(start_.g, to_.g, t), lerp8(start_.b, to_.b, t)});
    }
    Action* clone() const override { return autoreleased(new TintTo(duration_, to_)); }
    std::string describe() const override { return describeAs("tintTo"); }

  private:
    Color3B to_, start_;
};

class ScaleTo : public TimedAction {
  public:
    ScaleTo(double d, float sx, float sy) : TimedAction(d), sx_(sx), sy_(sy) {}
    void startWithTarget(Node* target) override {
        TimedAction::startWithTarget(target);
        startX_ = target->getScaleX();
        startY_ = target->getScaleY();
    }
    void update(double t) override {
        target_->setScaleX(lerp(startX_, sx_, t));
        target_->setScaleY(lerp(startY_, sy_, t));
    }
    Action* clone() const override { return autoreleased(new ScaleTo(duration_, sx_, sy_)); }
    std::string describe() const override { return describeAs("scaleTo"); }

  private:
    float sx_, sy_, startX_ = 1, startY_ = 1;
};

class RotateTo : public TimedAction {
  public:
    RotateTo(double d, float to) : TimedAction(d), to_(to) {}
    void startWithTarget(Node* target) override {
        TimedAction::startWithTarget(target);
        start_ = target->getRotation();
    }
    void update(double t) override { target_->setRotation(lerp(start_, to_, t)); }
    Action* clone() const override { return autoreleased(new RotateTo(duration_, to_)); }
    std::string describe() const override { return describeAs("rotateTo"); }

  private:
    float to_, start_ = 0;
};

class AnimateFrames : public TimedAction {
  public:
    AnimateFrames(const std::vector<SpriteFrame*>& frames, double perFrame, bool restore)
        : TimedAction(perFrame * double(frames.size())), frames_(frames), perFrame_(perFrame),
          restore_(restore) {
        for (SpriteFrame* f : frames_)
            if (f) f->retain();
    }
    ~AnimateFrames() override {
        for (SpriteFrame* f : frames_)
            if (f) f->release();
        if (original_) original_->release();
    }
    void startWithTarget(Node* target) override {
        TimedAction::startWithTarget(target);
        frameTarget_ = dynamic_cast<FrameTarget*>(target);
        shown_ = -1;
        if (original_) original_->release();
        original_ = frameTarget_ ? frameTarget_->getSpriteFrame() : nullptr;
        if (original_) original_->retain();
    }
    void update(double t) override {
        if (!frameTarget_ || frames_.empty()) return;
        if (t >= 1 && restore_ && original_) {
            frameTarget_->setSpriteFrame(original_);
            return;
        }
        double elapsed = t * duration_;
        long index =
            perFrame_ > 0 ? long(std::floor(elapsed / perFrame_ + kTimeEpsilon)) : long(frames_.size());
        if (index >= long(frames_.size())) index = long(frames_.size()) - 1;
        if (index != shown_) {
            shown_ = index;
            frameTarget_->setSpriteFrame(frames_[size_t(index)]);
        }
    }
    Action* clone() const override { return autoreleased(new AnimateFrames(frames_, perFrame_, restore_)); }
    std::string describe() const override { return describeAs("animateFrames"); }

  private:
    std::vector<SpriteFrame*> frames_;
    double perFrame_;
    bool restore_;
    FrameTarget* frameTarget_ = nullptr;
    SpriteFrame* original_ = nullptr;
    long shown_ = -1;
};

} // namespace

namespace act {

Action* delay(double seconds) {
    return autoreleased(new Delay(seconds));
}
Action* moveTo(double seconds, Vec2 to) {
    return autoreleased(new MoveTo(seconds, to, false));
}
Action* moveBy(double seconds, Vec2 by) {
    return autoreleased(new MoveTo(seconds, by, true));
}
Action* fadeIn(double seconds) {
    return autoreleased(new FadeTo(seconds, 255));
}
Action* fadeOut(double seconds) {
    return autoreleased(new FadeTo(seconds, 0));
}
Action* fadeTo(double seconds, uint8_t opacity) {
    return autoreleased(new FadeTo(seconds, opacity));
}
Action* tintTo(double seconds, Color3B color) {
    return autoreleased(new TintTo(seconds, color));
}
Action* scaleTo(double seconds, float scale) {
    return autoreleased(new ScaleTo(seconds, scale, scale));
}
Action* scaleTo(double seconds, float sx, float sy) {
    return autoreleased(new ScaleTo(seconds, sx, sy));
}
Action* rotateTo(double seconds, float degrees) {
    return autoreleased(new RotateTo(seconds, degrees));
}
Action* animateFrames(const std::vector<SpriteFrame*>& frames, double secondsPerFrame, bool restoreOriginal) {
    return autoreleased(new AnimateFrames(frames, secondsPerFrame, restoreOriginal));
}

} // namespace act

} // namespace lx
