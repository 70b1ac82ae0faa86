// Plays animations on numbered tracks over one skeleton instance. Time is an input: update(dt)
// advances it, apply() poses the skeleton. Lower tracks are applied first; a higher track replaces
// what the lower ones posed for the properties it keys.
//
// setAnimation makes an entry current at once and crossfades from the previous one over the mix time
// of that pair (the default mix unless set for the pair); an empty track has nothing to mix from and
// drops its queue. addAnimation queues after the track's last entry: a delay above 0 starts it that
// many seconds after the previous entry started; 0 or less starts it so that its mix ends at the
// previous entry's end (plus the delay): max(0, previous duration + delay - mix), a looping previous
// entry counting the end of the loop it is playing. On an empty track a queued entry starts at once.
#pragma once

#include "engine/skeleton/SkeletonData.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lx {

class Skeleton;

struct TrackEntry {
    const Animation* animation = nullptr;
    bool loop = false;
    // For a queued entry: the previous entry's track time at which this one starts (never earlier than
    // that entry's track time when queued, so nothing starts in the past).
    float delay = 0;
    float trackTime = 0; // seconds played
    float mixTime = 0, mixDuration = 0;
    std::unique_ptr<TrackEntry> mixingFrom;
    // A filler (the idle fallback) gives way at once to anything queued behind it.
    bool filler = false;
    bool completed = false; // a non-looping entry reached its end

    float duration() const { return animation->duration; }
    // Time within the animation: wraps when looping, holds the last frame otherwise.
    float animationTime() const;
    // Seconds until the end of the animation, or of the loop now playing.
    float remaining() const;
};

class AnimationState {
  public:
    using CompleteListener = std::function<void(int track, const Animation& animation, bool loop)>;

    void setDefaultMix(float seconds) { defaultMix_ = seconds; }
    float defaultMix() const { return defaultMix_; }
    void setMix(const std::string& from, const std::string& to, float seconds);
    float mixFor(const Animation* from, const Animation* to) const;

    TrackEntry* setAnimation(int track, const Animation* animation, bool loop);
    TrackEntry* addAnimation(int track, const Animation* animation, bool loop, float delay);
    void clearTrack(int track);
    void clearTracks();

    const TrackEntry* current(int track) const;
    TrackEntry* current(int track);
    // Entries waiting behind the current one, oldest first.
    const std::deque<std::unique_ptr<TrackEntry>>* queue(int track) const;
    // Seconds from now until the track's last entry (current or queued) ends; a looping last entry
    // counts its first loop. 0 for an empty track.
    float endTime(int track) const;
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    void update(float dt);
    void apply(Skeleton& skeleton) const;

    // Called after update() for each entry that completed (each loop end for a looping one).
    CompleteListener onComplete;

  private:
    struct Track {
        std::unique_ptr<TrackEntry> current;
        std::deque<std::unique_ptr<TrackEntry>> queue;
    };
    Track& track(int index);
    void start(Track& t, std::unique_ptr<TrackEntry> entry);
    static void applyEntry(const TrackEntry& entry, Skeleton& skeleton, float alpha, MixMode mode,
                           bool mixingOut);
    static void advanceMix(TrackEntry& entry, float dt);

    std::vector<Track> tracks_;
    float defaultMix_ = 0;
    std::map<std::pair<std::string, std::string>, float> mixes_;
};

} // namespace lx
