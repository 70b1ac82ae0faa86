/*
 * Stores animation keys and applies them to a skeleton at a given time. Bone and colour timelines
 * keep their numbers in KeyFrames, which finds the segment around the time and interpolates it;
 * the result is then mixed into the current pose by weight and mode. Attachment and draw order
 * timelines switch whole values instead. Keys must be added in ascending time, because the lookup
 * is a binary search, and before its first key a timeline changes nothing.
 */
#include "engine/skeleton/Timeline.h"

#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace lx {

namespace {

// One coordinate of a cubic Bezier curve, used for time as well as for value.
float cubic(float p0, float p1, float p2, float p3, float s) {
    float u = 1 - s;
    return u * u * u * p0 + 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s * p3;
}

// Derivative of cubic with respect to s, which the Newton step divides by.
float cubicSlope(float p0, float p1, float p2, float p3, float s) {
    float u = 1 - s;
    return 3 * (u * u * (p1 - p0) + 2 * u * s * (p2 - p1) + s * s * (p3 - p2));
}

// The s in [0, 1] where x(s) = time. x is monotonic once the control times lie within the segment;
// Newton's method from the linear guess converges in a few steps, and bisection takes over where the
// slope vanishes (control times on the segment's ends).
float bezierParameter(float t0, float cx1, float cx2, float t1, float time) {
    float span = t1 - t0;
    // A segment without length has no curve to solve; s = 1 selects its end value.
    if (span <= 0) return 1;
    // Relative to the segment's length: one second long, it is solved to within a microsecond.
    float tolerance = span * 1e-6f;
    float s = std::clamp((time - t0) / span, 0.f, 1.f);
    for (int i = 0; i < 8; ++i) {
        float error = cubic(t0, cx1, cx2, t1, s) - time;
        if (std::fabs(error) <= tolerance) return s;
        float slope = cubicSlope(t0, cx1, cx2, t1, s);
        // A nearly flat curve would throw the next step far off, so bisection takes over, as it
        // does when a step leaves 0 to 1.
        if (slope <= span * 1e-3f) break;
        s -= error / slope;
        if (s < 0 || s > 1) break;
    }
    float lo = 0, hi = 1;
    // Thirty halvings shrink the interval to about 1e-9, finer than a float resolves near 1. This
    // relies on x rising with s.
    for (int i = 0; i < 30; ++i) {
        float mid = (lo + hi) / 2;
        if (cubic(t0, cx1, cx2, t1, mid) < time) lo = mid;
        else hi = mid;
    }
    return (lo + hi) / 2;
}

// Index of the last key at or before `time`; the caller has checked time >= times.front().
size_t keyAt(const std::vector<float>& times, float time) {
    // With times 0, 0.5, 1 and time 0.5, upper_bound lands on index 2 and the result is 1. Of
    // several keys at the same time the last wins. A time before the first key would wrap below
    // zero, hence the precondition.
    return static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
}

// With property 10, setup 0, target 20 and alpha 0.5, Add gives 20, stacking half the offset from
// setup, while the other mode gives 15, halfway to the target.
void mix(float& property, float setup, float target, const ApplyArgs& args) {
    if (args.mode == MixMode::Add)
        property += (target - setup) * args.alpha;
    else
        property += (target - property) * args.alpha;
}

// Rotations replacing a lower track turn the short way round.
void mixRotation(float& property, float setup, float target, const ApplyArgs& args) {
    if (args.mode == MixMode::Add) {
        property += (target - setup) * args.alpha;
        return;
    }
    // At full weight the target is taken as it is, so a key of 370 stays 370; the wrapping below
    // would turn it into 10 when starting from 0.
    if (args.alpha >= 1) {
        property = target;
        return;
    }
    float diff = target - property;
    // Brings the difference into -180 up to but not including 180. From 350 to 10 it is -340,
    // which becomes 20, so half weight gives 360 and not 180.
    diff -= 360 * std::floor(diff / 360 + 0.5f);
    property += diff * args.alpha;
}

} // namespace

// values must hold width_ floats and, for a Bezier key, bezier four per value; for other curves
// bezier is not read. Zeros are stored in its place so that each key takes up the same room and
// can be found by index.
void KeyFrames::addKey(float time, const float* values, CurveType curve, const float* bezier) {
    times_.push_back(time);
    values_.insert(values_.end(), values, values + width_);
    curves_.push_back(curve);
    for (int i = 0; i < 4 * width_; ++i)
        beziers_.push_back(curve == CurveType::Bezier ? bezier[i] : 0.f);
}

// Needs a following key, so the last key must not be passed in.
float KeyFrames::segmentValue(size_t key, int value, float time) const {
    float t0 = times_[key], t1 = times_[key + 1];
    float v0 = values_[key * width_ + value], v1 = values_[(key + 1) * width_ + value];
    if (curves_[key] == CurveType::Stepped) return v0;
    if (curves_[key] == CurveType::Linear) return t1 > t0 ? v0 + (v1 - v0) * (time - t0) / (t1 - t0) : v1;
    // Each value has its own curve of two control points, stored as time, value, time, value. With
    // width 2, key 2 and value 1 start at (2 * 2 + 1) * 4 = 20.
    const float* c = &beziers_[(key * width_ + value) * 4];
    float cx1 = std::clamp(c[0], t0, t1), cx2 = std::clamp(c[2], t0, t1);
    // The time axis is solved for s first, and the same s then gives the value.
    return cubic(v0, c[1], c[3], v1, bezierParameter(t0, cx1, cx2, t1, time));
}

bool KeyFrames::sample(float time, float* out) const {
    // False tells the caller to leave the property as it is; out is not written.
    if (times_.empty() || time < times_.front()) return false;
    size_t key = keyAt(times_, time);
    // From the last key on its values are held, since there is no next key to interpolate toward.
    bool last = key + 1 >= times_.size();
    for (int v = 0; v < width_; ++v)
        out[v] = last ? values_[key * width_ + v] : segmentValue(key, v, time);
    return true;
}

namespace {

// Which pose fields a bone property keys, and whether a key multiplies the setup value (scale) or
// adds to it (the rest).
struct BoneField {
    float Bone::*pose;
    float BoneData::*setup;
};
struct BonePropertyFields {
    BoneField fields[2];
    int width;
    bool multiplies;
};

// Rows are picked by the enumerator's numeric value, so their order must match BoneProperty. In
// rows of width 1 the second field is null, and loops must stop at width.
const BonePropertyFields& fieldsOf(BoneProperty property) {
    static const BonePropertyFields kTable[] = {
        {{{&Bone::rotation, &BoneData::rotation}}, 1, false},
        {{{&Bone::x, &BoneData::x}, {&Bone::y, &BoneData::y}}, 2, false},
        {{{&Bone::x, &BoneData::x}}, 1, false},
        {{{&Bone::y, &BoneData::y}}, 1, false},
        {{{&Bone::scaleX, &BoneData::scaleX}, {&Bone::scaleY, &BoneData::scaleY}}, 2, true},
        {{{&Bone::scaleX, &BoneData::scaleX}}, 1, true},
        {{{&Bone::scaleY, &BoneData::scaleY}}, 1, true},
        {{{&Bone::shearX, &BoneData::shearX}, {&Bone::shearY, &BoneData::shearY}}, 2, false},
        {{{&Bone::shearX, &BoneData::shearX}}, 1, false},
        {{{&Bone::shearY, &BoneData::shearY}}, 1, false},
    };
    return kTable[static_cast<int>(property)];
}

} // namespace

BoneTimeline::BoneTimeline(int bone, BoneProperty property)
    : bone_(bone), property_(property), keys_(widthOf(property)) {}

int BoneTimeline::widthOf(BoneProperty property) {
    return fieldsOf(property).width;
}

void BoneTimeline::apply(Skeleton& skeleton, float time, const ApplyArgs& args) const {
    float v[2];
    if (!keys_.sample(time, v)) return;
    Bone& bone = skeleton.bones()[bone_];
    const BoneData& s = *bone.data;
    // Rotation has its own path because angles wrap; the key is an offset from the setup angle.
    if (property_ == BoneProperty::Rotate) {
        mixRotation(bone.rotation, s.rotation, s.rotation + v[0], args);
        return;
    }
    const BonePropertyFields& f = fieldsOf(property_);
    for (int i = 0; i < f.width; ++i) {
        // With a setup scale of 2 a key of 1.5 gives 3; with a setup x of 10 a key of 5 gives 15.
        float setup = s.*f.fields[i].setup;
        mix(bone.*f.fields[i].pose, setup, f.multiplies ? setup * v[i] : setup + v[i], args);
    }
}

SlotColorTimeline::SlotColorTimeline(int slot, ColorChannels channels)
    : slot_(slot), channels_(channels), keys_(widthOf(channels)) {}

// Must agree with the number of values apply reads for the same channels.
int SlotColorTimeline::widthOf(ColorChannels channels) {
    switch (channels) {
    case ColorChannels::Rgba:
        return 4;
    case ColorChannels::Rgb:
        return 3;
    default:
        return 1;
    }
}

void SlotColorTimeline::apply(Skeleton& skeleton, float time, const ApplyArgs& args) const {
    float v[4];
    if (!keys_.sample(time, v)) return;
    Slot& slot = skeleton.slots()[slot_];
    // Colour keys are absolute, unlike bone keys, so the setup colour matters just for Add.
    const Color4F& s = slot.data->color;
    if (channels_ == ColorChannels::Alpha) {
        mix(slot.color.a, s.a, v[0], args);
        return;
    }
    mix(slot.color.r, s.r, v[0], args);
    mix(slot.color.g, s.g, v[1], args);
    mix(slot.color.b, s.b, v[2], args);
    if (channels_ == ColorChannels::Rgba) mix(slot.color.a, s.a, v[3], args);
}

void AttachmentTimeline::addKey(float time, const std::string& key, bool clears) {
    times_.push_back(time);
    keys_.push_back(key);
    clears_.push_back(clears);
}

void AttachmentTimeline::apply(Skeleton& skeleton, float time, const ApplyArgs& args) const {
    // A switch cannot be blended, so alpha is ignored and an entry that is mixing out leaves the
    // slot to others.
    if (args.mixingOut || times_.empty() || time < times_.front()) return;
    size_t key = keyAt(times_, time);
    Slot& slot = skeleton.slots()[slot_];
    // The name is resolved on each apply, against the skeleton passed in, and -1 empties the slot.
    slot.attachment = clears_[key] ? -1 : skeleton.findAttachment(slot_, keys_[key]);
}

void DrawOrderTimeline::addKey(float time, std::vector<int> order) {
    times_.push_back(time);
    orders_.push_back(std::move(order));
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float time, const ApplyArgs& args) const {
    if (args.mixingOut || times_.empty() || time < times_.front()) return;
    const std::vector<int>& order = orders_[keyAt(times_, time)];
    // An empty order writes nothing, so the draw order already in the skeleton stands.
    if (!order.empty()) skeleton.drawOrder() = order;
}

} // namespace lx
