// Actions that take no time: they run once, on the step that reaches them.
#include "engine/actions/TimedAction.h"
#include "engine/core/Node.h"

namespace lx {

namespace {

class Call : public TimedAction {
  public:
    explicit Call(std::function<void()> fn) : TimedAction(0), fn_(std::move(fn)) {}
    void update(double) override {
        if (fn_) fn_();
    }
    Action* clone() const override { return autoreleased(new Call(fn_)); }
    std::string describe() const override { return "call"; }

  private:
    std::function<void()> fn_;
};

class RemoveSelf : public TimedAction {
  public:
    RemoveSelf() : TimedAction(0) {}
    void update(double) override { target_->removeFromParentAndCleanup(true); }
    Action* clone() const override { return autoreleased(new RemoveSelf()); }
    std::string describe() const override { return "removeSelf"; }
};

class SetVisible : public TimedAction {
  public:
    explicit SetVisible(bool visible) : TimedAction(0), visible_(visible) {}
    void update(double) override { target_->setVisible(visible_); }
    Action* clone() const override { return autoreleased(new SetVisible(visible_)); }
    std::string describe() const override { return visible_ ? "show" : "hide"; }

  private:
    bool visible_;
};

class Place : public TimedAction {
  public:
    explicit Place(Vec2 p) : TimedAction(0), p_(p) {}
    void update(double) override { target_->setPosition(p_); }
    Action* clone() const override { return autoreleased(new Place(p_)); }
    std::string describe() const override { return "place"; }

  private:
    Vec2 p_;
};

} // namespace

namespace act {

Action* call(std::function<void()> fn) {
    return autoreleased(new Call(std::move(fn)));
}
Action* removeSelf() {
    return autoreleased(new RemoveSelf());
}
Action* show() {
    return autoreleased(new SetVisible(true));
}
Action* hide() {
    return autoreleased(new SetVisible(false));
}
Action* place(Vec2 position) {
    return autoreleased(new Place(position));
}

} // namespace act

} // namespace lx
