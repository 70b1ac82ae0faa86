// Reading the skeleton JSON. Entries the runtime cannot use (unknown bones or slots in an animation,
// unsupported attachment types, constraint timelines) are skipped with one line naming the file and
// the entry; a file that cannot be trusted as a whole (bad JSON, broken hierarchy, other bone
// inheritance modes) is refused.
#include "engine/skeleton/SkeletonData.h"

#include "engine/storage/FileReader.h"
#include "engine/storage/JsonText.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace lx {

namespace {

using Json = rapidjson::Value;

// A member of the wrong type counts as absent, so "x": "5" yields the fallback just as a missing x
// does. Integers are accepted too and converted to float. obj must be a JSON object, which callers
// check first.
float num(const Json& obj, const char* key, float fallback) {
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsNumber() ? it->value.GetFloat() : fallback;
}

// Stricter than num(): a value written as 2.0 is stored as a double, fails IsInt() and gives the
// fallback.
int integer(const Json& obj, const char* key, int fallback) {
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : fallback;
}

// Returns a copy, so the result does not depend on the JSON document. With the default fallback,
// callers cannot tell a missing member from an empty string and treat both as "not given".
std::string str(const Json& obj, const char* key, const std::string& fallback = "") {
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsString() ? it->value.GetString() : fallback;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "RRGGBBAA", or "RRGGBB" with alpha FF.
bool parseColor(const std::string& text, Color4F& out) {
    // out is written only after every digit has been accepted, so on failure the caller's colour
    // keeps its earlier value. "FF8000" gives 1, 128 / 255 = about 0.502, 0, and alpha stays at
    // the 1 it was initialised with.
    if (text.size() != 8 && text.size() != 6) return false;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        int hi = hexDigit(text[2 * i]), lo = hexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = (hi * 16 + lo) / 255.f;
    }
    out = Color4F(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// Fills a SkeletonData in place from a parsed document. Problems come in two grades: fail() ends
// the read and makes read() return false, while warn() reports an entry and lets the read go on.
// After a false result the data may be half filled and must be dropped, as parse() does.
class Reader {
  public:
    Reader(const std::string& file, float scale, SkeletonData& data)
        : file_(file), scale_(scale), data_(data) {}

    bool read(const Json& root) {
        if (!root.IsObject()) return fail("the root is not an object");
        // The header is optional; without it the version stays empty and the bounds stay zero.
        auto skel = root.FindMember("skeleton");
        if (skel != root.MemberEnd() && skel->value.IsObject()) {
            const Json& s = skel->value;
            data_.version = str(s, "spine");
            data_.x = num(s, "x", 0) * scale_;
            data_.y = num(s, "y", 0) * scale_;
            data_.width = num(s, "width", 0) * scale_;
            data_.height = num(s, "height", 0) * scale_;
        }
        // The order matters because names are resolved to indices as they are read: slots look up
        // bones, skins look up slots, and animations look up bones, slots and events. Moving a
        // step ahead of one it depends on would make its lookups return -1.
        if (!readBones(root) || !readSlots(root) || !readSkins(root)) return false;
        readEvents(root);
        readAnimations(root);
        return true;
    }

  private:
    // Returns false so that a caller can report and leave in one statement, return fail(...).
    bool fail(const std::string& what) {
        std::fprintf(stderr, "Skeleton %s: %s\n", file_.c_str(), what.c_str());
        return false;
    }
    void warn(const std::string& what) {
        std::fprintf(stderr, "Skeleton %s: %s (skipped)\n", file_.c_str(), what.c_str());
    }

    bool readBones(const Json& root) {
        auto bones = root.FindMember("bones");
        if (bones == root.MemberEnd() || !bones->value.IsArray()) return fail("no 'bones' array");
        for (const Json& b : bones->value.GetArray()) {
            if (!b.IsObject()) return fail("a bone is not an object");
            BoneData bone;
            bone.name = str(b, "name");
            if (bone.name.empty()) return fail("a bone has no name");
            std::string parent = str(b, "parent");
            if (!parent.empty()) {
                // The lookup sees just the bones already pushed, so a parent listed later, or a
                // bone naming itself, is not found and the file is refused. This keeps every
                // parent index smaller than its child's, which the single pass in
                // Skeleton::updateWorldTransform() relies on.
                bone.parent = data_.findBone(parent);
                if (bone.parent < 0)
                    return fail("bone '" + bone.name + "' names an unknown or later parent '" + parent + "'");
            } else if (!data_.bones.empty()) {
                // Only the first bone may lack a parent, so a hierarchy that loads has exactly one
                // root, at index 0.
                return fail("bone '" + bone.name + "' has no parent but is not the first bone");
            }
            bone.length = num(b, "length", 0) * scale_;
            bone.x = num(b, "x", 0) * scale_;
            bone.y = num(b, "y", 0) * scale_;
            bone.rotation = num(b, "rotation", 0);
            bone.scaleX = num(b, "scaleX", 1);
            bone.scaleY = num(b, "scaleY", 1);
            bone.shearX = num(b, "shearX", 0);
            bone.shearY = num(b, "shearY", 0);
            // Two member names are accepted for the inheritance mode: "inherit" wins, then
            // "transform", and with neither the mode is "normal".
            std::string inherit = str(b, "inherit", str(b, "transform", "normal"));
            if (inherit != "normal")
                return fail("bone '" + bone.name + "' inherits '" + inherit +
                            "'; only 'normal' is supported");
            data_.bones.push_back(bone);
        }
        if (data_.bones.empty()) return fail("no bones");
        return true;
    }

    bool readSlots(const Json& root) {
        auto slots = root.FindMember("slots");
        // A skeleton without slots is valid, unlike one without bones; it simply has nothing to
        // attach images to.
        if (slots == root.MemberEnd()) return true;
        if (!slots->value.IsArray()) return fail("'slots' is not an array");
        for (const Json& s : slots->value.GetArray()) {
            if (!s.IsObject()) return fail("a slot is not an object");
            SlotData slot;
            slot.name = str(s, "name");
            std::string bone = str(s, "bone");
            slot.bone = data_.findBone(bone);
            if (slot.bone < 0) return fail("slot '" + slot.name + "' names an unknown bone '" + bone + "'");
            // A colour that does not parse is reported, but the slot is kept with its default
            // colour. An unknown blend name below is handled the same way and leaves
            // BlendMode::Normal.
            std::string color = str(s, "color");
            if (!color.empty() && !parseColor(color, slot.color))
                warn("slot '" + slot.name + "' colour '" + color + "'");
            slot.attachment = str(s, "attachment");
            std::string blend = str(s, "blend", "normal");
            if (blend == "additive")
                slot.blend = BlendMode::Additive;
            else if (blend == "multiply")
                slot.blend = BlendMode::Multiply;
            else if (blend == "screen")
                slot.blend = BlendMode::Screen;
            else if (blend != "normal")
                warn("slot '" + slot.name + "' blend '" + blend + "'");
            // The position in this list is the slot's index, which skins, timelines and the setup
            // draw order all use, so a slot must not be dropped or reordered after this point.
            data_.slots.push_back(slot);
        }
        return true;
    }

    // The array form of skins, and the older object form { skinName: { slot: { key: attachment } } }.
    bool readSkins(const Json& root) {
        auto skins = root.FindMember("skins");
        if (skins == root.MemberEnd()) return true;
        if (skins->value.IsArray()) {
            for (const Json& s : skins->value.GetArray()) {
                if (!s.IsObject()) return fail("a skin is not an object");
                auto attachments = s.FindMember("attachments");
                // A skin without "attachments" is still added, as an empty one, so it can be found
                // by name and setSkin() on it succeeds.
                readSkin(str(s, "name"), attachments == s.MemberEnd() ? nullptr : &attachments->value);
            }
        } else if (skins->value.IsObject()) {
            for (const auto& s : skins->value.GetObject())
                readSkin(s.name.GetString(), &s.value);
        } else {
            return fail("'skins' is neither an array nor an object");
        }
        return true;
    }

    void readSkin(const std::string& name, const Json* slots) {
        Skin skin;
        skin.name = name;
        if (slots && slots->IsObject()) {
            for (const auto& slotEntry : slots->GetObject()) {
                std::string slotName = slotEntry.name.GetString();
                int slot = data_.findSlot(slotName);
                // An unknown slot costs only its own entries; the remaining slots of the skin are
                // still read.
                if (slot < 0 || !slotEntry.value.IsObject()) {
                    warn("skin '" + name + "' slot '" + slotName + "'");
                    continue;
                }
                for (const auto& entry : slotEntry.value.GetObject()) {
                    std::string key = entry.name.GetString();
                    int attachment = readAttachment(key, entry.value, name, slotName);
                    // Attachment types that were not turned into a region return -1 and get no map
                    // entry, so Skin::find() reports them as missing. The same key may appear
                    // under several slots, which is why the slot index is part of the map key.
                    if (attachment >= 0) skin.attachments[{slot, key}] = attachment;
                }
            }
        }
        // Taken before the push, when the list size equals the index this skin is about to get:
        // with two skins already stored, the default skin becomes index 2.
        if (name == "default") data_.defaultSkin = static_cast<int>(data_.skins.size());
        data_.skins.push_back(std::move(skin));
    }

    // Appends a region to the shared attachment list and returns its index, or -1 when nothing was
    // added. Skins store these indices rather than pointers, so the list can grow while further
    // skins are read.
    int readAttachment(const std::string& key, const Json& a, const std::string& skin,
                       const std::string& slot) {
        std::string where = "skin '" + skin + "' slot '" + slot + "' attachment '" + key + "'";
        if (!a.IsObject()) {
            warn(where);
            return -1;
        }
        std::string type = str(a, "type", "region");
        if (type != "region") {
            // Bounding boxes, points and clipping draw nothing; meshes and paths are not supported.
            if (type != "boundingbox" && type != "point" && type != "clipping")
                warn(where + " of type '" + type + "'");
            return -1;
        }
        RegionAttachment region;
        // The fallbacks chain: path defaults to name, and name defaults to the key. Key "head"
        // with neither member gives "head" for both, while a name of "head2" alone also makes the
        // path "head2".
        region.name = str(a, "name", key);
        region.path = str(a, "path", region.name);
        region.x = num(a, "x", 0) * scale_;
        region.y = num(a, "y", 0) * scale_;
        region.rotation = num(a, "rotation", 0);
        region.scaleX = num(a, "scaleX", 1);
        region.scaleY = num(a, "scaleY", 1);
        // The default size is scaled like a given one, so with a loader scale of 0.5 a missing
        // width becomes 16.
        region.width = num(a, "width", 32) * scale_;
        region.height = num(a, "height", 32) * scale_;
        std::string color = str(a, "color");
        if (!color.empty() && !parseColor(color, region.color)) warn(where + " colour '" + color + "'");
        data_.attachments.push_back(region);
        return static_cast<int>(data_.attachments.size()) - 1;
    }

    void readEvents(const Json& root) {
        auto events = root.FindMember("events");
        if (events == root.MemberEnd() || !events->value.IsObject()) return;
        for (const auto& e : events->value.GetObject()) {
            EventData event;
            event.name = e.name.GetString();
            // An event whose value is not an object is still registered with zero and empty
            // payloads, so animation keys can refer to it by name.
            if (e.value.IsObject()) {
                event.intValue = integer(e.value, "int", 0);
                event.floatValue = num(e.value, "float", 0);
                event.stringValue = str(e.value, "string");
            }
            data_.events.push_back(event);
        }
    }

    void readAnimations(const Json& root) {
        auto animations = root.FindMember("animations");
        if (animations == root.MemberEnd() || !animations->value.IsObject()) return;
        for (const auto& a : animations->value.GetObject()) {
            Animation animation;
            animation.name = a.name.GetString();
            // A value that is not an object leaves an animation with no timelines and a duration
            // of 0, which can still be found by name.
            if (a.value.IsObject()) readAnimation(a.value, animation);
            data_.animations.push_back(std::move(animation));
        }
    }

    // A key's curve shapes the segment to the next key: absent is linear, "stepped" holds, an array is
    // a Bezier with four numbers per value (cy scaled like the values, cx in seconds).
    void readCurve(const Json& key, int width, float scale, CurveType& curve, float* bezier,
                   const std::string& where) {
        // Set first, so the early return and the warning branch both leave a linear segment;
        // bezier is written only for CurveType::Bezier.
        curve = CurveType::Linear;
        auto c = key.FindMember("curve");
        if (c == key.MemberEnd()) return;
        if (c->value.IsString() && std::strcmp(c->value.GetString(), "stepped") == 0) {
            curve = CurveType::Stepped;
        } else if (c->value.IsArray() && c->value.Size() >= static_cast<unsigned>(4 * width)) {
            // The size check above guarantees the 4 * width numbers read here, 8 for an x/y pair;
            // surplus numbers are ignored. Odd positions are heights: with scale 0.5, [0.1, 10,
            // 0.2, 20] becomes 0.1, 5, 0.2, 10. Scaling the times as well would bend the curve
            // away from its keys.
            curve = CurveType::Bezier;
            for (int i = 0; i < 4 * width; ++i) {
                const Json& n = c->value[i];
                float v = n.IsNumber() ? n.GetFloat() : 0;
                bezier[i] = i % 2 == 1 ? v * scale : v;
            }
        } else {
            warn(where + " curve (linear used)");
        }
    }

    // Reads the keys of a curve timeline. `fields` names the value members, `defaults` their values
    // when absent, `scale` multiplies values and Bezier heights (positions scale with the loader).
    void readKeys(const Json& keys, KeyFrames& out, const char* const* fields, const float* defaults,
                  float scale, const std::string& where) {
        // The width comes from the timeline that owns the keys. fields and defaults need at least
        // that many entries, and it must not exceed 4, the size of values; bezier has room for
        // four numbers for each of those.
        int width = out.width();
        for (const Json& key : keys.GetArray()) {
            // Entries that are not objects are passed over without a message, and the other keys
            // still load.
            if (!key.IsObject()) continue;
            float values[4];
            for (int i = 0; i < width; ++i)
                values[i] = num(key, fields[i], defaults[i]) * scale;
            CurveType curve;
            float bezier[16] = {};
            readCurve(key, width, scale, curve, bezier, where);
            out.addKey(num(key, "time", 0), values, curve, bezier);
        }
    }

    // A one-value timeline reads the number "value", and wider ones split a hex "color" into
    // channels. This is separate from readKeys() because several values come out of one string
    // member.
    void readColorKeys(const Json& keys, KeyFrames& out, const std::string& where) {
        int width = out.width();
        for (const Json& key : keys.GetArray()) {
            if (!key.IsObject()) continue;
            float values[4] = {1, 1, 1, 1};
            if (width == 1) {
                values[0] = num(key, "value", 1);
            } else {
                Color4F c;
                std::string text = str(key, "color", "FFFFFFFF");
                // A bad colour is reported but its key is still added, with the default Color4F,
                // so the timeline keeps its timing. A missing colour is read as opaque white
                // without a message.
                if (!parseColor(text, c)) warn(where + " colour '" + text + "'");
                values[0] = c.r;
                values[1] = c.g;
                values[2] = c.b;
                values[3] = c.a;
            }
            CurveType curve;
            float bezier[16] = {};
            // Colour channels do not depend on the loader scale, so the curve heights are taken
            // unscaled.
            readCurve(key, width, 1.f, curve, bezier, where);
            out.addKey(num(key, "time", 0), values, curve, bezier);
        }
    }

    void readAnimation(const Json& a, Animation& animation) {
        std::string where = "animation '" + animation.name + "'";
        auto bones = a.FindMember("bones");
        if (bones != a.MemberEnd() && bones->value.IsObject()) {
            for (const auto& b : bones->value.GetObject()) {
                std::string boneName = b.name.GetString();
                int bone = data_.findBone(boneName);
                // Animations may name bones this skeleton does not have; such an entry is reported
                // and the rest of the animation still loads.
                if (bone < 0 || !b.value.IsObject()) {
                    warn(where + " bone '" + boneName + "'");
                    continue;
                }
                for (const auto& t : b.value.GetObject())
                    readBoneTimeline(t.name.GetString(), t.value, bone, animation,
                                     where + " bone '" + boneName + "'");
            }
        }
        auto slots = a.FindMember("slots");
        if (slots != a.MemberEnd() && slots->value.IsObject()) {
            for (const auto& s : slots->value.GetObject()) {
                std::string slotName = s.name.GetString();
                int slot = data_.findSlot(slotName);
                if (slot < 0 || !s.value.IsObject()) {
                    warn(where + " slot '" + slotName + "'");
                    continue;
                }
                for (const auto& t : s.value.GetObject())
                    readSlotTimeline(t.name.GetString(), t.value, slot, animation,
                                     where + " slot '" + slotName + "'");
            }
        }
        auto drawOrder = a.FindMember("drawOrder");
        // Both spellings are accepted; "drawOrder" wins when a file has the two.
        if (drawOrder == a.MemberEnd()) drawOrder = a.FindMember("draworder");
        if (drawOrder != a.MemberEnd() && drawOrder->value.IsArray())
            readDrawOrder(drawOrder->value, animation, where);
        auto events = a.FindMember("events");
        if (events != a.MemberEnd() && events->value.IsArray())
            readEventKeys(events->value, animation, where);
        // Has to run after the timelines and event keys are in place. Timelines that end at 1.0
        // and 1.2 with an event at 1.5 give a duration of 1.5, so a late event still falls inside
        // the animation. With no keys at all, it stays 0.
        for (const auto& timeline : animation.timelines)
            animation.duration = std::max(animation.duration, timeline->duration());
        for (const EventKey& key : animation.events)
            animation.duration = std::max(animation.duration, key.time);
    }

    // Maps a timeline name to a property through a table, so supporting another name means adding
    // a row. A row's fields and defaults must match the number of values its BoneTimeline holds,
    // because readKeys() indexes both arrays by that width.
    void readBoneTimeline(const std::string& name, const Json& keys, int bone, Animation& animation,
                          const std::string& where) {
        static const char* const kValue[] = {"value"};
        static const char* const kRotate[] = {"value"};
        static const char* const kXY[] = {"x", "y"};
        static const float kZeros[] = {0, 0};
        // A missing scale means "unchanged", hence 1 where the other kinds use 0. readKeys()
        // multiplies defaults as well, and that leaves these at 1 because the scale rows are not
        // marked scaled.
        static const float kOnes[] = {1, 1};
        struct Kind {
            const char* name;
            BoneProperty property;
            const char* const* fields;
            const float* defaults;
            // True for translations, which are lengths and must follow the loader scale like the
            // setup positions. Angles and scale factors are independent of it.
            bool scaled;
        };
        static const Kind kKinds[] = {
            {"rotate", BoneProperty::Rotate, kRotate, kZeros, false},
            {"translate", BoneProperty::Translate, kXY, kZeros, true},
            {"translatex", BoneProperty::TranslateX, kValue, kZeros, true},
            {"translatey", BoneProperty::TranslateY, kValue, kZeros, true},
            {"scale", BoneProperty::Scale, kXY, kOnes, false},
            {"scalex", BoneProperty::ScaleX, kValue, kOnes, false},
            {"scaley", BoneProperty::ScaleY, kValue, kOnes, false},
            {"shear", BoneProperty::Shear, kXY, kZeros, false},
            {"shearx", BoneProperty::ShearX, kValue, kZeros, false},
            {"sheary", BoneProperty::ShearY, kValue, kZeros, false},
        };
        for (const Kind& kind : kKinds) {
            if (name != kind.name) continue;
            // Leaves the loop for the warning below, so a known name whose value is not an array
            // is reported just like an unknown name.
            if (!keys.IsArray()) break;
            auto timeline = std::make_unique<BoneTimeline>(bone, kind.property);
            readKeys(keys, timeline->keys(), kind.fields, kind.defaults, kind.scaled ? scale_ : 1.f,
                     where + " " + name);
            animation.timelines.push_back(std::move(timeline));
            return;
        }
        warn(where + " timeline '" + name + "'");
    }

    void readSlotTimeline(const std::string& name, const Json& keys, int slot, Animation& animation,
                          const std::string& where) {
        if (!keys.IsArray()) {
            warn(where + " timeline '" + name + "'");
            return;
        }
        if (name == "attachment") {
            auto timeline = std::make_unique<AttachmentTimeline>(slot);
            for (const Json& key : keys.GetArray()) {
                if (!key.IsObject()) continue;
                auto n = key.FindMember("name");
                // A missing or null name means the slot is emptied at this time: {"time": 0.5,
                // "name": null} adds a key at 0.5 with clears set. The flag is passed separately,
                // so an empty string written in the file remains distinct from a clear.
                bool clears = n == key.MemberEnd() || !n->value.IsString();
                timeline->addKey(num(key, "time", 0), clears ? "" : n->value.GetString(), clears);
            }
            animation.timelines.push_back(std::move(timeline));
            return;
        }
        // Chosen before the timeline is built, because the channels decide which timeline is
        // created and so how readColorKeys() reads its keys. "rgba" and "color" are treated alike.
        ColorChannels channels;
        if (name == "rgba" || name == "color")
            channels = ColorChannels::Rgba;
        else if (name == "rgb")
            channels = ColorChannels::Rgb;
        else if (name == "alpha")
            channels = ColorChannels::Alpha;
        else {
            warn(where + " timeline '" + name + "'");
            return;
        }
        auto timeline = std::make_unique<SlotColorTimeline>(slot, channels);
        readColorKeys(keys, timeline->keys(), where + " " + name);
        animation.timelines.push_back(std::move(timeline));
    }

    // Each key lists slots moved from their setup place; the others fill the free places in order.
    void readDrawOrder(const Json& keys, Animation& animation, const std::string& where) {
        auto timeline = std::make_unique<DrawOrderTimeline>();
        int count = static_cast<int>(data_.slots.size());
        for (const Json& key : keys.GetArray()) {
            if (!key.IsObject()) continue;
            // Stays empty when the key has no "offsets" array, and the key is still added. An
            // "offsets" array with no entries gives the full setup order 0, 1, 2 and so on
            // instead.
            std::vector<int> order;
            auto offsets = key.FindMember("offsets");
            if (offsets != key.MemberEnd() && offsets->value.IsArray()) {
                // order maps a place to a slot, with -1 marking a place still free; moved is
                // indexed by slot.
                order.assign(count, -1);
                std::vector<bool> moved(count, false);
                std::string problem;
                for (const Json& o : offsets->value.GetArray()) {
                    std::string name = o.IsObject() ? str(o, "slot") : "";
                    int slot = data_.findSlot(name);
                    // Added as long long, since an offset near the limit of int would overflow
                    // before the range check could reject it.
                    long long place =
                        slot + static_cast<long long>(o.IsObject() ? integer(o, "offset", 0) : 0);
                    // The order of these tests protects the indexing: slot is known to be valid
                    // before moved[slot] is read, and place is known to be in range before
                    // order[place] is.
                    if (slot < 0)
                        problem = "names no slot '" + name + "'";
                    else if (moved[slot])
                        problem = "moves slot '" + name + "' twice"; // the fill below counts each slot once
                    else if (place < 0 || place >= count || order[place] >= 0)
                        problem = "moves slot '" + name + "' off the order or onto another";
                    if (!problem.empty()) break;
                    order[place] = slot;
                    moved[slot] = true;
                }
                if (!problem.empty()) {
                    warn(where + " draw order key " + problem);
                    // Drops just this key; a partly filled order would still contain -1, which is
                    // no slot index. The timeline keeps its other keys.
                    continue;
                }
                // With four slots and slot 3 moved by -2, the order starts as -1, 3, -1, -1, and
                // filling it with slots 0, 1 and 2 gives 0, 3, 1, 2. The inner loop cannot run off
                // the end, because there are exactly as many free places as unmoved slots.
                int next = 0;
                for (int slot = 0; slot < count; ++slot) {
                    if (moved[slot]) continue;
                    while (order[next] >= 0)
                        ++next;
                    order[next] = slot;
                }
            }
            timeline->addKey(num(key, "time", 0), std::move(order));
        }
        animation.timelines.push_back(std::move(timeline));
    }

    void readEventKeys(const Json& keys, Animation& animation, const std::string& where) {
        for (const Json& key : keys.GetArray()) {
            std::string name = key.IsObject() ? str(key, "name") : "";
            int event = data_.findEvent(name);
            if (event < 0) {
                warn(where + " event '" + name + "'");
                continue;
            }
            // The event's own payload supplies what a key leaves out. If the event has int 5 and a
            // key gives only a string, that key carries 5 and its own string.
            const EventData& setup = data_.events[event];
            EventKey k;
            k.time = num(key, "time", 0);
            k.event = event;
            k.intValue = integer(key, "int", setup.intValue);
            k.floatValue = num(key, "float", setup.floatValue);
            k.stringValue = str(key, "string", setup.stringValue);
            animation.events.push_back(k);
        }
    }

    std::string file_;
    float scale_;
    // A reference to the object being filled, which has to outlive the Reader; parse() holds it in
    // a shared pointer for that time.
    SkeletonData& data_;
};

// A linear search that returns the first match, so of two entries with the same name the later one
// cannot be reached by name. Callers rely on -1 for "not found".
template <class T> int indexByName(const std::vector<T>& items, const std::string& name) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return static_cast<int>(i);
    return -1;
}

} // namespace

std::shared_ptr<SkeletonData> SkeletonData::parse(const std::string& json, const std::string& fileForErrors,
                                                  float scale) {
    rapidjson::Document doc;
    std::string why;
    if (!parseJson(json, doc, &why)) {
        std::fprintf(stderr, "Skeleton %s: not valid JSON (%s)\n", fileForErrors.c_str(), why.c_str());
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    data->file = fileForErrors;
    Reader reader(fileForErrors, scale, *data);
    // Returning null here also releases the partly filled data, so callers see either a fully read
    // skeleton or none.
    if (!reader.read(doc)) return nullptr;
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::load(const std::string& file, float scale) {
    // A file that failed stays failed (null) for the run: it is named once, not at every monster.
    static std::map<std::pair<std::string, float>, std::shared_ptr<const SkeletonData>> cache;
    // The scale is part of the key because it is already multiplied into the stored lengths: one
    // file loaded at 1 and at 0.5 needs two separate results. Floats are compared exactly, so even
    // a slightly different scale reads the file again.
    auto key = std::make_pair(file, scale);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    std::string text;
    std::shared_ptr<const SkeletonData> data;
    if (FileReader::get()->readText(file, text))
        data = parse(text, file, scale);
    else
        std::fprintf(stderr, "Skeleton %s: cannot be read\n", file.c_str());
    // The cache holds a shared pointer and entries are not removed here, so loaded data stays
    // alive after the last skeleton using it is gone.
    cache[key] = data;
    return data;
}

int SkeletonData::findBone(const std::string& name) const {
    return indexByName(bones, name);
}
int SkeletonData::findSlot(const std::string& name) const {
    return indexByName(slots, name);
}
int SkeletonData::findEvent(const std::string& name) const {
    return indexByName(events, name);
}

// The pointer leads into the skins vector, so it is valid only while this object lives and the
// vector is not resized. Skeleton compares such pointers to recognise its active skin, and holds
// the shared data so that they stay valid.
const Skin* SkeletonData::findSkin(const std::string& name) const {
    int i = indexByName(skins, name);
    return i < 0 ? nullptr : &skins[i];
}

// As with findSkin(), the pointer is borrowed from this object; a caller that keeps it must also
// keep the data alive.
const Animation* SkeletonData::findAnimation(const std::string& name) const {
    int i = indexByName(animations, name);
    return i < 0 ? nullptr : &animations[i];
}

} // namespace lx
