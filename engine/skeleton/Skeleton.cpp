/*
 * Builds a posable instance from shared skeleton data, puts it into its setup pose and turns local
 * bone values into world matrices. The constructor points bones and slots into the shared data,
 * resolves setup attachments through the default skin, then runs resetPose() and
 * updateWorldTransform(). Skin and attachment changes write the slot's base fields as well as the
 * attachment shown now, so they survive the next resetPose(). After local values or the skeleton's
 * own position or scale change, updateWorldTransform() has to run again.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>
#include <cstdio>

namespace lx {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
}

float Bone::worldRotation() const {
    // (a, c) is the direction of the bone's local x axis in the world, so a = 0, c = 1 gives 90;
    // the result lies between -180 and 180.
    return std::atan2(c, a) / kDegToRad;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i)
        bones_[i].data = &data_->bones[i];
    slots_.resize(data_->slots.size());
    const Skin* fallback = defaultSkin();
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        slot.data = &data_->slots[i];
        slot.baseKey = slot.data->attachment;
        if (!slot.baseKey.empty() && fallback) {
            slot.baseAttachment = fallback->find(static_cast<int>(i), slot.baseKey);
            slot.baseSkin = fallback;
        }
    }
    resetPose();
    updateWorldTransform();
}

const Skin* Skeleton::defaultSkin() const {
    return data_->defaultSkin >= 0 ? &data_->skins[data_->defaultSkin] : nullptr;
}

void Skeleton::resetPose() {
    for (Bone& bone : bones_) {
        const BoneData& s = *bone.data;
        bone.x = s.x;
        bone.y = s.y;
        bone.rotation = s.rotation;
        bone.scaleX = s.scaleX;
        bone.scaleY = s.scaleY;
        bone.shearX = s.shearX;
        bone.shearY = s.shearY;
    }
    for (Slot& slot : slots_) {
        slot.color = slot.data->color;
        slot.attachment = slot.baseAttachment;
    }
    drawOrder_.resize(slots_.size());
    for (size_t i = 0; i < drawOrder_.size(); ++i)
        drawOrder_[i] = static_cast<int>(i);
}

void Skeleton::updateWorldTransform() {
    // Parents sit before their children in the list, so one forward pass finds each parent's
    // matrix already updated.
    for (Bone& bone : bones_) {
        float r = bone.rotation * kDegToRad;
        float la = std::cos(r + bone.shearX * kDegToRad) * bone.scaleX;
        // The y axis stands 90 degrees ahead of x: with no rotation or shear and scales 2 and 3,
        // la, lb, lc, ld come to about 2, 0, 0, 3.
        float lb = std::cos(r + (90 + bone.shearY) * kDegToRad) * bone.scaleY;
        float lc = std::sin(r + bone.shearX * kDegToRad) * bone.scaleX;
        float ld = std::sin(r + (90 + bone.shearY) * kDegToRad) * bone.scaleY;
        if (bone.data->parent < 0) {
            // The skeleton's own scale and position enter at the root and reach the children
            // through its matrix.
            bone.a = la * scaleX;
            bone.b = lb * scaleX;
            bone.c = lc * scaleY;
            bone.d = ld * scaleY;
            bone.worldX = bone.x * scaleX + x;
            bone.worldY = bone.y * scaleY + y;
            continue;
        }
        const Bone& p = bones_[bone.data->parent];
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
    }
}

int Skeleton::findAttachment(int slot, const std::string& key) const {
    if (skin_) {
        int found = skin_->find(slot, key);
        if (found >= 0) return found;
    }
    const Skin* fallback = defaultSkin();
    return fallback ? fallback->find(slot, key) : -1;
}

bool Skeleton::setSkin(const std::string& name) {
    const Skin* next = data_->findSkin(name);
    if (!next) return false;
    if (next == skin_) return true;
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        // The first skin dresses each slot's setup key; a later one replaces what the old skin gave.
        bool dress =
            skin_ ? slot.baseSkin == skin_ && slot.baseAttachment >= 0 : !slot.data->attachment.empty();
        // With a skin active, a slot that was cleared or took its attachment from another skin is
        // left alone.
        if (!dress) continue;
        const std::string& key = skin_ ? slot.baseKey : slot.data->attachment;
        int found = next->find(static_cast<int>(i), key);
        if (found < 0) continue;
        slot.baseAttachment = found;
        slot.baseKey = key;
        slot.baseSkin = next;
        slot.attachment = found;
    }
    // Set after the loop, which still compares each slot with the outgoing skin.
    skin_ = next;
    return true;
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& key) {
    int index = data_->findSlot(slotName);
    if (index < 0) return false;
    Slot& slot = slots_[index];
    if (key.empty()) {
        slot.baseAttachment = -1;
        slot.baseKey.clear();
        slot.baseSkin = nullptr;
        slot.attachment = -1;
        return true;
    }
    int found = findAttachment(index, key);
    if (found < 0) return false;
    slot.baseAttachment = found;
    slot.baseKey = key;
    // Records which skin supplied the index, because setSkin() later replaces just what the
    // outgoing skin gave.
    slot.baseSkin = skin_ && skin_->find(index, key) == found ? skin_ : defaultSkin();
    slot.attachment = found;
    return true;
}

const Bone* Skeleton::findBone(const std::string& name) const {
    int index = data_->findBone(name);
    return index < 0 ? nullptr : &bones_[index];
}

} // namespace lx
