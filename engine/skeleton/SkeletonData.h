// What a skeleton file holds, read once per (file, loader scale) and shared read-only by every
// instance: bones, slots, skins with their region attachments, events and animations. Lengths and
// positions are already multiplied by the loader scale.
#pragma once

#include "engine/core/Types.h"
#include "engine/skeleton/Timeline.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lx {

struct BoneData {
    std::string name;
    int parent = -1; // index of an earlier bone; -1 for the root
    float length = 0;
    float x = 0, y = 0, rotation = 0;
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color4F color;
    std::string attachment; // setup key; empty: nothing shows
    BlendMode blend = BlendMode::Normal;
};

struct RegionAttachment {
    std::string name;
    std::string path; // atlas region
    float x = 0, y = 0, rotation = 0;
    float scaleX = 1, scaleY = 1;
    float width = 0, height = 0;
    Color4F color;
};

struct Skin {
    std::string name;
    // (slot index, key) -> index into SkeletonData::attachments
    std::map<std::pair<int, std::string>, int> attachments;
    int find(int slot, const std::string& key) const {
        auto it = attachments.find({slot, key});
        return it == attachments.end() ? -1 : it->second;
    }
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct EventKey {
    float time = 0;
    int event = 0; // index into SkeletonData::events
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct Animation {
    std::string name;
    float duration = 0; // the last key's time over every timeline and event
    std::vector<std::unique_ptr<Timeline>> timelines;
    std::vector<EventKey> events;
    void apply(Skeleton& skeleton, float time, const ApplyArgs& args) const {
        for (const auto& timeline : timelines)
            timeline->apply(skeleton, time, args);
    }
};

class SkeletonData {
  public:
    // Through the FileReader, cached per (file, scale); null with a diagnostic naming the file.
    static std::shared_ptr<const SkeletonData> load(const std::string& file, float scale);
    // Parses JSON text; null with a diagnostic naming fileForErrors and the entry at fault.
    static std::shared_ptr<SkeletonData> parse(const std::string& json, const std::string& fileForErrors,
                                               float scale);

    std::string file;
    std::string version;
    float x = 0, y = 0, width = 0, height = 0; // setup pose bounds
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<RegionAttachment> attachments;
    std::vector<Skin> skins;
    int defaultSkin = -1;
    std::vector<EventData> events;
    std::vector<Animation> animations; // in file order

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const Skin* findSkin(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;
    int findEvent(const std::string& name) const;
};

} // namespace lx
