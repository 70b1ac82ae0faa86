/*
 * Resolves animation names against the skeleton's data and hands the results to the animation
 * state, which holds the tracks. Time and pose are separate: update advances the tracks and clears
 * posed_, while pose rebuilds the bones from the tracks and sets it again.
 */
#include "engine/skeleton/SkeletonInstance.h"

#include <cstdio>

namespace lx {

SkeletonInstance::SkeletonInstance(std::shared_ptr<const SkeletonData> data) : skeleton_(std::move(data)) {
    // Looked up in the data directly, so a skeleton without an idle prints no diagnostic and
    // startIdle then does nothing.
    idle_ = skeleton_.data().findAnimation("idle");
    state_.onComplete = [this](int track, const Animation& animation, bool loop) {
        if (onComplete) onComplete(track, animation.name, loop);
    };
    startIdle();
    pose();
}

const Animation* SkeletonInstance::findAnimation(const std::string& name) const {
    const Animation* animation = skeleton_.data().findAnimation(name);
    if (!animation)
        std::fprintf(stderr, "Skeleton %s: no animation '%s'\n", skeleton_.data().file.c_str(), name.c_str());
    return animation;
}

void SkeletonInstance::startIdle() {
    if (idle_) state_.setAnimation(0, idle_, true)->filler = true;
}

bool SkeletonInstance::setAnimation(int track, const std::string& name, bool loop) {
    const Animation* animation = findAnimation(name);
    if (!animation) return false;
    state_.setAnimation(track, animation, loop);
    return true;
}

bool SkeletonInstance::addAnimation(int track, const std::string& name, bool loop, float delay) {
    const Animation* animation = findAnimation(name);
    if (!animation) return false;
    state_.addAnimation(track, animation, loop, delay);
    return true;
}

void SkeletonInstance::update(float dt) {
    state_.update(dt);
    const TrackEntry* cur = state_.current(0);
    const auto* queue = state_.queue(0);
    // Track 0 needs a finished entry still in place: a track with no current entry stays empty,
    // and idle does not return by itself.
    if (cur && !cur->loop && cur->completed && queue->empty() && cur->animation->name != "die") startIdle();
    posed_ = false;
}

void SkeletonInstance::pose() {
    posed_ = true;
    // Timelines blend from the value already in the skeleton, so without this reset additive
    // tracks would pile up from pose to pose.
    skeleton_.resetPose();
    state_.apply(skeleton_);
    skeleton_.updateWorldTransform();
}

bool SkeletonInstance::isBusy() const {
    for (int track = 0; track < state_.trackCount(); ++track) {
        const TrackEntry* cur = state_.current(track);
        if (!cur) continue;
        if (!state_.queue(track)->empty() || (!cur->loop && !cur->completed)) return true;
    }
    return false;
}

} // namespace lx
