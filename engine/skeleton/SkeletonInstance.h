// A skeleton instance with its animation state, as a skeleton node drives it: animations by name with
// diagnostics, and the fall-back to the skeleton's looping "idle" on track 0. The idle is a filler:
// after a non-looping animation ends with nothing queued it returns (with the mix for that pair), an
// animation queued while only the filler plays starts at once, and a new instance starts on it.
// "die" is never followed by the filler: the last frame holds.
#pragma once

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

#include <functional>
#include <memory>
#include <string>

namespace lx {

class SkeletonInstance {
  public:
    explicit SkeletonInstance(std::shared_ptr<const SkeletonData> data);

    // The skeleton in the pose of the current time (posed on first look after an update).
    Skeleton& skeleton() {
        ensurePosed();
        return skeleton_;
    }
    const Skeleton& skeleton() const {
        // Posing is a cache of the animation state: looking does not change what the instance is.
        const_cast<SkeletonInstance*>(this)->ensurePosed();
        return skeleton_;
    }
    AnimationState& state() { return state_; }
    const AnimationState& state() const { return state_; }

    // False with a diagnostic naming the file when the animation is unknown.
    bool setAnimation(int track, const std::string& name, bool loop);
    bool addAnimation(int track, const std::string& name, bool loop, float delay);

    // Advances the animations and falls back to idle where due. The pose (world transforms) waits until
    // someone looks at it: a frame that is not drawn, or a display that is not shown, pays nothing.
    void update(float dt);
    // Poses the skeleton for the current state without advancing time.
    void pose();
    // Poses it if time moved since the last pose.
    void ensurePosed() {
        if (!posed_) pose();
    }
    // True while a non-looping entry plays toward its end or an entry waits in a queue.
    bool isBusy() const;

    std::function<void(int track, const std::string& animation, bool looping)> onComplete;

  private:
    const Animation* findAnimation(const std::string& name) const;
    void startIdle();

    Skeleton skeleton_;
    AnimationState state_;
    const Animation* idle_ = nullptr;
    bool posed_ = false;
};

} // namespace lx
