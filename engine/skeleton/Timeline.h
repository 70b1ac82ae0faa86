// Keyed timelines of an animation and the curves between their keys. A timeline poses one bone or
// slot property of a skeleton instance at a time; before its first key it leaves the property alone
// (the setup value shows) and after its last key the last value holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lx {

class Skeleton;

enum class CurveType : uint8_t { Linear, Stepped, Bezier };

// How a timeline's value meets the pose already there. `Add` adds alpha x (value - setup): two
// entries crossfading on one track with weights (1 - m) and m then give exactly the linear blend of
// their poses, including properties only one of them keys. `Replace` moves toward the value by alpha,
// so a higher track overrides the tracks below it.
enum class MixMode : uint8_t { Add, Replace };

struct ApplyArgs {
    float alpha = 1;
    MixMode mode = MixMode::Replace;
    // An entry being crossfaded out does not switch attachments or the draw order: those follow the
    // incoming entry from the first frame of the mix.
    bool mixingOut = false;
};

// `width` values per key (1 for rotate, 2 for translate, 4 for rgba). Bezier segments keep four
// numbers per value: cx1, cy1, cx2, cy2, with cx in seconds and cy in the timeline's units.
class KeyFrames {
  public:
    explicit KeyFrames(int width) : width_(width) {}
    void addKey(float time, const float* values, CurveType curve, const float* bezier);
    // False before the first key. Otherwise writes `width` values for that time.
    bool sample(float time, float* out) const;
    int width() const { return width_; }
    size_t size() const { return times_.size(); }
    float lastTime() const { return times_.empty() ? 0 : times_.back(); }

  private:
    float segmentValue(size_t key, int value, float time) const;
    int width_;
    std::vector<float> times_;
    std::vector<float> values_;
    std::vector<CurveType> curves_;
    std::vector<float> beziers_;
};

class Timeline {
  public:
    virtual ~Timeline() = default;
    virtual void apply(Skeleton& skeleton, float time, const ApplyArgs& args) const = 0;
    virtual float duration() const = 0;
};

// In the order of the field table in Timeline.cpp.
enum class BoneProperty : uint8_t {
    Rotate,
    Translate,
    TranslateX,
    TranslateY,
    Scale,
    ScaleX,
    ScaleY,
    Shear,
    ShearX,
    ShearY
};

class BoneTimeline : public Timeline {
  public:
    BoneTimeline(int bone, BoneProperty property);
    static int widthOf(BoneProperty property);
    KeyFrames& keys() { return keys_; }
    void apply(Skeleton& skeleton, float time, const ApplyArgs& args) const override;
    float duration() const override { return keys_.lastTime(); }

  private:
    int bone_;
    BoneProperty property_;
    KeyFrames keys_;
};

enum class ColorChannels : uint8_t { Rgba, Rgb, Alpha };

class SlotColorTimeline : public Timeline {
  public:
    SlotColorTimeline(int slot, ColorChannels channels);
    static int widthOf(ColorChannels channels);
    KeyFrames& keys() { return keys_; }
    void apply(Skeleton& skeleton, float time, const ApplyArgs& args) const override;
    float duration() const override { return keys_.lastTime(); }

  private:
    int slot_;
    ColorChannels channels_;
    KeyFrames keys_;
};

// Keys name an attachment key of the slot (looked up in the active skin, then the default one);
// an empty key clears the slot.
class AttachmentTimeline : public Timeline {
  public:
    explicit AttachmentTimeline(int slot) : slot_(slot) {}
    void addKey(float time, const std::string& key, bool clears);
    void apply(Skeleton& skeleton, float time, const ApplyArgs& args) const override;
    float duration() const override { return times_.empty() ? 0 : times_.back(); }

  private:
    int slot_;
    std::vector<float> times_;
    std::vector<std::string> keys_;
    std::vector<bool> clears_;
};

// Each key is a full draw order (slot indices, back to front); an empty order means the setup one.
class DrawOrderTimeline : public Timeline {
  public:
    void addKey(float time, std::vector<int> order);
    void apply(Skeleton& skeleton, float time, const ApplyArgs& args) const override;
    float duration() const override { return times_.empty() ? 0 : times_.back(); }

  private:
    std::vector<float> times_;
    std::vector<std::vector<int>> orders_;
};

} // namespace lx
