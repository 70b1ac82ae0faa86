// Skeletal animation in the scene graph: a node that poses and draws one instance of a skeleton file
// (Spine 4.2 JSON) with region attachments from a shared atlas, and plays animations on tracks.
// Skeleton data is loaded once per (file, scale) and shared by every instance.
//
// Content size is the setup pose's bounds (the file's skeleton x, y, width, height times the scale);
// the default anchor is where the skeleton's origin lies within those bounds, so by default the
// node's position is the skeleton's origin. After a non-looping animation ends with nothing queued,
// the node falls back to the skeleton's looping "idle" (with the default mix) if it has one; that
// filler does not delay a later queued animation, which starts at once. After "die" it holds. A new
// node starts on "idle" too. Quads go to the renderer with the node's program state, in draw order,
// coloured by the node's displayed colour and opacity, the slot's and the attachment's colour.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace lx {

class Atlas;
struct AtlasRegion;
class SkeletonInstance; // pose and animation state (skeleton/ internals)

class SkeletonNode : public Node {
  public:
    // Null with a diagnostic naming the file when it cannot be loaded.
    static SkeletonNode* create(const std::string& skeletonFile, Atlas* atlas, float scale = 1.0f);
    using Node::init;
    bool init(const std::string& skeletonFile, Atlas* atlas, float scale);

    bool setSkin(const std::string& skinName);                                         // false when unknown
    bool setAttachment(const std::string& slotName, const std::string& attachmentKey); // "" clears
    void setDefaultMix(float seconds);
    void setMix(const std::string& from, const std::string& to, float seconds);

    // Returns false when the animation is unknown (and prints a diagnostic).
    bool setAnimation(int track, const std::string& name, bool loop);
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void clearTrack(int track);
    // Seconds from now until the current animation on the track ends (its duration minus the time
    // played; a looping one: until the end of the current loop); 0 when the track is empty.
    float getCurrentRemaining(int track) const;
    // Seconds from now until the last entry on the track (current or queued) ends, so right after
    // addAnimation it is the end time of the animation just queued; 0 when the track is empty.
    float getEndTime(int track) const;
    // Duration of a named animation, 0 when unknown.
    float getAnimationDuration(const std::string& name) const;
    bool hasAnimation(const std::string& name) const;
    std::string getCurrentAnimation(int track) const;
    // Called when an animation entry completes (each loop end for a looping one).
    std::function<void(int track, const std::string& animation, bool looping)> onComplete;

    // Bone origin in this node's space (points); (0,0) with a diagnostic for an unknown bone.
    Vec2 getBonePosition(const std::string& boneName) const;
    bool hasBone(const std::string& boneName) const;

    void update(float dt) override;
    void draw(const DrawContext& ctx) override;
    void onEnter() override; // animates itself once in the running scene
    // True while a non-looping animation plays toward its end or one waits in a queue.
    bool isBusy() const override;
    ~SkeletonNode() override;

    SkeletonInstance* instance() const { return instance_; }

  private:
    SkeletonInstance* instance_ = nullptr;
    RefPtr<Atlas> atlas_;
    std::vector<const AtlasRegion*> regions_; // per attachment of the data; null when the atlas lacks it
};

} // namespace lx
