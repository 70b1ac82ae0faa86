// One posable instance of skeleton data: local bone transforms, world transforms, slot colours and
// attachments, the draw order and the active skin. Every frame starts again from resetPose(), so a
// property no animation keys shows its setup value.
#pragma once

#include "engine/skeleton/SkeletonData.h"

#include <memory>
#include <string>
#include <vector>

namespace lx {

struct Bone {
    const BoneData* data = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    // World matrix in the format's row convention: a point p goes to (a px + b py, c px + d py) + world.
    float a = 1, b = 0, c = 0, d = 1;
    float worldX = 0, worldY = 0;
    float worldRotation() const; // degrees
};

struct Slot {
    const SlotData* data = nullptr;
    Color4F color;
    int attachment = -1; // shown now; index into SkeletonData::attachments, -1 empty
    // What shows when no animation keys the slot: the setup or skin attachment, or the game's choice.
    int baseAttachment = -1;
    std::string baseKey;
    const Skin* baseSkin = nullptr; // the skin the base attachment came from
};

class Skeleton {
  public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    // Bones and slot colours to setup, attachments to their base, the setup draw order.
    void resetPose();
    void updateWorldTransform();

    // False (nothing changes) when the skin is unknown.
    bool setSkin(const std::string& name);
    const Skin* skin() const { return skin_; }
    // Key looked up in the active skin, then the default skin; "" clears. False when not found.
    bool setAttachment(const std::string& slotName, const std::string& key);
    // Index of the attachment for (slot, key): the active skin first, then the default skin; -1 if none.
    int findAttachment(int slot, const std::string& key) const;

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    std::vector<int>& drawOrder() { return drawOrder_; }
    const std::vector<int>& drawOrder() const { return drawOrder_; }
    const Bone* findBone(const std::string& name) const;

    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;
    Color4F color;

  private:
    const Skin* defaultSkin() const;
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
    const Skin* skin_ = nullptr;
};

} // namespace lx
