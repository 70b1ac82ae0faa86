/*
 * Samples an animation at given times and writes the resulting bones and slots as JSON, working on
 * argument and output strings so that a caller decides where they go. Arguments are checked first
 * and return 2 when malformed; unreadable files and unknown names return 1. After that a single
 * skeleton is reset, animated and transformed for each time, then written out.
 */
#include "engine/skeleton/SkeletonProbe.h"

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace lx {

namespace {

const char* kUsage =
    "usage: lumivex-skeleton-probe ATLAS SKELETON ANIMATION TIMES [--scale S] [--skin NAME]\n";

// Binary mode keeps the bytes as stored, without newline translation. When the file cannot be
// opened, out keeps its old content.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

bool parseNumber(const std::string& text, float& out) {
    // Without this check empty text would pass as 0, because strtof would stop at once on the
    // terminator that the last line tests for.
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    // Anything left after the number rejects the text, so "1.5s" fails.
    return *end == '\0';
}

bool parseTimes(const std::string& text, std::vector<float>& out) {
    std::stringstream in(text);
    std::string item;
    // "0,0.5,1" gives three times. "0,,1" fails on its empty item, but "0," passes, since getline
    // yields no item after a final comma. On failure out may already hold the earlier times.
    while (std::getline(in, item, ',')) {
        float t;
        if (!parseNumber(item, t)) return false;
        out.push_back(t);
    }
    return !out.empty();
}

// Four decimals keep the output readable; tiny values print as 0 rather than -0.
double rounded(float v) {
    // 1.23456 becomes 12345.6, then 12346, then 1.2346. The value is widened first so that 0.1f
    // prints as 0.1 and not with the float's trailing digits.
    double r = std::round(static_cast<double>(v) * 10000.0) / 10000.0;
    return r == 0 ? 0.0 : r;
}

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Reads the world values as they stand, so updateWorldTransform must have run for this pose.
void writeSample(Writer& w, const Skeleton& skeleton, float time) {
    const SkeletonData& data = skeleton.data();
    w.StartObject();
    w.Key("time");
    w.Double(rounded(time));
    w.Key("bones");
    w.StartArray();
    for (const Bone& bone : skeleton.bones()) {
        w.StartObject();
        w.Key("name");
        w.String(bone.data->name.c_str());
        w.Key("worldX");
        w.Double(rounded(bone.worldX));
        w.Key("worldY");
        w.Double(rounded(bone.worldY));
        w.Key("worldRotation");
        w.Double(rounded(bone.worldRotation()));
        w.EndObject();
    }
    w.EndArray();
    w.Key("slots");
    w.StartArray();
    for (const Slot& slot : skeleton.slots()) {
        w.StartObject();
        w.Key("name");
        w.String(slot.data->name.c_str());
        w.Key("attachment");
        if (slot.attachment < 0)
            w.Null();
        else
            w.String(data.attachments[slot.attachment].name.c_str());
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

// Region attachments whose image the atlas lacks would draw nothing in the game.
void reportMissingRegions(const SkeletonData& data, const Atlas& atlas, std::string& err) {
    // These lines are diagnostics and do not change the exit status; the JSON is still produced.
    for (const RegionAttachment& attachment : data.attachments)
        if (!atlas.findRegion(attachment.path))
            err += "attachment '" + attachment.name + "': no region '" + attachment.path + "' in the atlas\n";
}

} // namespace

int runSkeletonProbe(const std::vector<std::string>& args, std::string& out, std::string& err) {
    std::vector<std::string> positional;
    float scale = 1;
    std::string skin;
    for (size_t i = 0; i < args.size(); ++i) {
        // A flag in last place has no value and is taken as a positional, so four proper arguments
        // followed by a bare --skin count as five and print the usage.
        if (args[i] == "--scale" && i + 1 < args.size()) {
            // The increment consumes the value, so the message below names the bad number and not
            // the flag.
            if (!parseNumber(args[++i], scale) || scale <= 0) {
                err += "bad --scale '" + args[i] + "'\n";
                return 2;
            }
        } else if (args[i] == "--skin" && i + 1 < args.size()) {
            skin = args[++i];
        } else {
            positional.push_back(args[i]);
        }
    }
    std::vector<float> times;
    if (positional.size() != 4) {
        err += kUsage;
        return 2;
    }
    if (!parseTimes(positional[3], times)) {
        err += "bad TIMES '" + positional[3] + "' (comma-separated seconds)\n";
        return 2;
    }
    std::string atlasText, skeletonText;
    if (!readFile(positional[0], atlasText)) {
        err += "cannot read atlas " + positional[0] + "\n";
        return 1;
    }
    if (!readFile(positional[1], skeletonText)) {
        err += "cannot read skeleton " + positional[1] + "\n";
        return 1;
    }
    RefPtr<Atlas> atlas = Atlas::parse(atlasText, positional[0], "");
    if (!atlas) {
        err += "atlas " + positional[0] + " could not be parsed\n";
        return 1;
    }
    std::shared_ptr<const SkeletonData> data = SkeletonData::parse(skeletonText, positional[1], scale);
    if (!data) {
        err += "skeleton " + positional[1] + " could not be loaded\n";
        return 1;
    }
    reportMissingRegions(*data, *atlas, err);
    Skeleton skeleton(data);
    if (!skin.empty() && !skeleton.setSkin(skin)) {
        err += "no skin '" + skin + "'\n";
        return 1;
    }
    const Animation* animation = nullptr;
    // With "-" the pointer stays null, and each requested time then yields the setup pose.
    if (positional[2] != "-") {
        animation = data->findAnimation(positional[2]);
        if (!animation) {
            err += "no animation '" + positional[2] + "'\n";
            return 1;
        }
    }

    // The JSON is collected here and copied to out at the very end, so the error returns above
    // leave out untouched.
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    w.Key("animations");
    w.StartArray();
    for (const Animation& a : data->animations) {
        w.StartObject();
        w.Key("name");
        w.String(a.name.c_str());
        w.Key("duration");
        w.Double(rounded(a.duration));
        w.EndObject();
    }
    w.EndArray();
    w.Key("samples");
    w.StartArray();
    for (float time : times) {
        // A timeline leaves its property alone before its first key, so without the reset a sample
        // could keep values from the one before. With it, "1,0.5" and "0.5,1" give the same two
        // samples in a different order.
        skeleton.resetPose();
        if (animation) animation->apply(skeleton, time, ApplyArgs{});
        skeleton.updateWorldTransform();
        writeSample(w, skeleton, time);
    }
    w.EndArray();
    w.EndObject();
    out = buffer.GetString();
    out += "\n";
    return 0;
}

} // namespace lx
