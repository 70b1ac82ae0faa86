/*
 * Keeps one playing entry and a queue per track, moves them forward in time and blends them onto a
 * skeleton. An entry that takes over owns the one it replaced through mixingFrom, so a crossfade
 * is a chain of entries that shortens as each fade ends. setAnimation and the queue both hand over
 * through start, which looks up the mix time. update does all the time keeping and apply only
 * reads its results, so update comes first in a frame.
 */
#include "engine/skeleton/AnimationState.h"

#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace lx {

// A loop of 2 s at track time 5 gives 1. A zero-length loop gives 0 because fmod by zero is not a
// number.
float TrackEntry::animationTime() const {
    float d = duration();
    if (loop) return d > 0 ? std::fmod(trackTime, d) : 0;
    return std::min(trackTime, d);
}

// For a loop this is above 0 even on the boundary: 2 s long at track time 4 leaves a full 2, not
// 0.
float TrackEntry::remaining() const {
    float d = duration();
    if (loop) return d > 0 ? d - std::fmod(trackTime, d) : 0;
    return std::max(0.f, d - trackTime);
}

void AnimationState::setMix(const std::string& from, const std::string& to, float seconds) {
    mixes_[{from, to}] = seconds;
}

// The pair is ordered and matched by name, so a mix set for a to b does not serve b to a.
float AnimationState::mixFor(const Animation* from, const Animation* to) const {
    auto it = mixes_.find({from->name, to->name});
    return it == mixes_.end() ? defaultMix_ : it->second;
}

// Growing the vector can move the tracks, so a Track reference must not be held while another
// index is added. Entries are on the heap, and pointers to them survive.
AnimationState::Track& AnimationState::track(int index) {
    if (index >= static_cast<int>(tracks_.size())) tracks_.resize(index + 1);
    return tracks_[index];
}

void AnimationState::start(Track& t, std::unique_ptr<TrackEntry> entry) {
    if (t.current) {
        entry->mixDuration = mixFor(t.current->animation, entry->animation);
        entry->mixingFrom = std::move(t.current);
        // With no mix time, or when a late start has already used it up, the old entry and its
        // whole chain go at once.
        if (entry->mixTime >= entry->mixDuration) entry->mixingFrom.reset();
    }
    t.current = std::move(entry);
}

TrackEntry* AnimationState::setAnimation(int index, const Animation* animation, bool loop) {
    Track& t = track(index);
    t.queue.clear();
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = animation;
    entry->loop = loop;
    TrackEntry* raw = entry.get();
    start(t, std::move(entry));
    return raw;
}

TrackEntry* AnimationState::addAnimation(int index, const Animation* animation, bool loop, float delay) {
    Track& t = track(index);
    // The delay is ignored here: nothing, or only a filler, is ahead of the new entry.
    if (!t.current || (t.current->filler && t.queue.empty())) return setAnimation(index, animation, loop);
    const TrackEntry* last = t.queue.empty() ? t.current.get() : t.queue.back().get();
    bool lastPlaying = last == t.current.get();
    if (delay <= 0) {
        float end = last->duration();
        if (lastPlaying) end = last->trackTime + last->remaining();
        // The start is fixed with the mix known now. After a 2 s entry with a 0.2 s mix, delay 0
        // becomes 1.8; behind a 2 s loop now at 5 s, the loop ends at 6 and the delay becomes 5.8.
        delay = std::max(0.f, end + delay - mixFor(last->animation, animation));
    }
    if (lastPlaying) delay = std::max(delay, last->trackTime);
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = animation;
    entry->loop = loop;
    entry->delay = delay;
    t.queue.push_back(std::move(entry));
    return t.queue.back().get();
}

void AnimationState::clearTrack(int index) {
    if (index < 0 || index >= static_cast<int>(tracks_.size())) return;
    tracks_[index].current.reset();
    tracks_[index].queue.clear();
}

void AnimationState::clearTracks() {
    tracks_.clear();
}

const TrackEntry* AnimationState::current(int index) const {
    return index >= 0 && index < static_cast<int>(tracks_.size()) ? tracks_[index].current.get() : nullptr;
}

TrackEntry* AnimationState::current(int index) {
    return index >= 0 && index < static_cast<int>(tracks_.size()) ? tracks_[index].current.get() : nullptr;
}

const std::deque<std::unique_ptr<TrackEntry>>* AnimationState::queue(int index) const {
    return index >= 0 && index < static_cast<int>(tracks_.size()) ? &tracks_[index].queue : nullptr;
}

// Walks the queue by adding delays, each counted from the start of the entry before. With 1 s
// played, a delay of 1.8 and a 3 s entry, that one starts in 0.8 s and ends in 3.8.
float AnimationState::endTime(int index) const {
    const TrackEntry* cur = current(index);
    if (!cur) return 0;
    float end = cur->remaining();
    float startedAt = -cur->trackTime; // relative to now
    for (const auto& next : tracks_[index].queue) {
        startedAt = std::max(0.f, startedAt + next->delay);
        end = startedAt + next->duration();
    }
    return end;
}

void AnimationState::update(float dt) {
    struct Completion {
        int track;
        const Animation* animation;
        bool loop;
    };
    // Completions are collected first and reported after the loop, since a listener may set
    // animations and so resize the tracks or destroy entries. They hold the animation, not the
    // entry, for the same reason.
    std::vector<Completion> completions;
    auto advance = [&](int index, TrackEntry& e, float from, float to) {
        float d = e.duration();
        if (e.loop) {
            // Compares whole loops before and after the step: for 2 s, going from 1.9 to 2.1
            // crosses one end. A step over several ends reports one completion.
            if (d > 0 && std::floor(to / d) > std::floor(from / d))
                completions.push_back({index, e.animation, true});
        } else if (!e.completed && to >= d) {
            e.completed = true;
            completions.push_back({index, e.animation, false});
        }
    };
    for (int index = 0; index < static_cast<int>(tracks_.size()); ++index) {
        Track& t = tracks_[index];
        if (!t.current) continue;
        TrackEntry& cur = *t.current;
        float before = cur.trackTime;
        cur.trackTime += dt;
        advanceMix(cur, dt);
        advance(index, cur, before, cur.trackTime);
        // One long step may start several queued entries. The test reads t.current afresh because
        // start replaces it, and cur may by then be destroyed.
        while (!t.queue.empty() && t.current->trackTime >= t.queue.front()->delay) {
            std::unique_ptr<TrackEntry> next = std::move(t.queue.front());
            t.queue.pop_front();
            // The time past the planned start is given to the new entry and its fade, so timing
            // does not depend on frame length: at 1.95 with a delay of 1.8 it starts 0.15 s in.
            float overshoot = t.current->trackTime - next->delay;
            next->trackTime = overshoot;
            next->mixTime = overshoot;
            TrackEntry& started = *next;
            start(t, std::move(next));
            advance(index, started, 0, overshoot);
        }
    }
    if (!onComplete) return;
    for (const Completion& c : completions)
        onComplete(c.track, *c.animation, c.loop);
}

// An interrupted crossfade keeps fading: each entry hands (1 - its mix progress) of its weight on to
// the entry it mixes from, so the weights along the chain always add up to the track's.
void AnimationState::applyEntry(const TrackEntry& entry, Skeleton& skeleton, float alpha, MixMode mode,
                                bool mixingOut) {
    if (const TrackEntry* from = entry.mixingFrom.get()) {
        float progress = entry.mixDuration > 0 ? std::min(1.f, entry.mixTime / entry.mixDuration) : 1.f;
        // The older entry is applied first, so the newer one blends over it. With progress 0.25
        // here and 0.5 one level down, the weights are 0.25, 0.375 and 0.375.
        applyEntry(*from, skeleton, alpha * (1 - progress), mode, true);
        alpha *= progress;
    }
    entry.animation->apply(skeleton, entry.animationTime(), {alpha, mode, mixingOut});
}

// Entries fading out keep playing but report no completion, as only update's advance does that.
// The inner fade moves on before the reset, which frees the rest of the chain.
void AnimationState::advanceMix(TrackEntry& entry, float dt) {
    TrackEntry* from = entry.mixingFrom.get();
    if (!from) return;
    from->trackTime += dt;
    advanceMix(*from, dt);
    entry.mixTime += dt;
    if (entry.mixTime >= entry.mixDuration) entry.mixingFrom.reset();
}

void AnimationState::apply(Skeleton& skeleton) const {
    for (size_t index = 0; index < tracks_.size(); ++index) {
        const TrackEntry* cur = tracks_[index].current.get();
        if (cur) applyEntry(*cur, skeleton, 1, index == 0 ? MixMode::Add : MixMode::Replace, false);
    }
}

} // namespace lx
