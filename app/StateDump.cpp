/*
 * Builds the whole state as one JSON string, in a fixed order of sections. The game's dump members
 * supply finished JSON text that is pasted in, while elements, settings, frame figures and ticks
 * are read from the engine and written value by value. screen and dialogs come first and the
 * remaining members follow the elements.
 */
#include "StateDump.h"

#include "ReachableElements.h"

#include "engine/core/Automation.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/storage/UserSettings.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <cstdlib>

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void key(Writer& w, const std::string& k) {
    w.Key(k.c_str(), rapidjson::SizeType(k.size()));
}

void writeMember(Writer& w, const std::string& name, const lx::Automation::DumpMember& fn) {
    std::string value;
    if (fn) fn(value);
    // RawValue copies the text unchecked, so a member must give one complete JSON value. An empty
    // one becomes null, because a key without a value would break the object.
    if (value.empty()) value = "null";
    key(w, name);
    w.RawValue(value.c_str(), value.size(), rapidjson::kObjectType);
}

// Points to one decimal place are exact enough for tapping and stable across builds.
double rounded(float v) {
    char buf[32];
    // 12.34 becomes 12.3, while -0.04 prints as '-0.0' and is turned into plain 0 below.
    std::snprintf(buf, sizeof buf, "%.1f", double(v));
    double d = std::atof(buf);
    return d == 0 ? 0 : d; // no "-0.0"
}

} // namespace

std::string dumpState() {
    rapidjson::StringBuffer buf;
    Writer w(buf);
    w.StartObject();
    const auto& members = lx::Automation::dumpMembers();
    // The outer loop fixes the order whatever order the members are held in; a name with no member
    // is left out.
    for (const char* first : {"screen", "dialogs"})
        for (const auto& m : members)
            if (m.first == first) writeMember(w, m.first, m.second);

    key(w, "elements");
    w.StartArray();
    for (const lx::ElementInfo& e : reachableElements()) {
        w.StartObject();
        key(w, "name");
        w.String(e.name.c_str(), rapidjson::SizeType(e.name.size()));
        key(w, "x");
        w.Double(rounded(e.centre.x));
        key(w, "y");
        w.Double(rounded(e.centre.y));
        key(w, "w");
        w.Double(rounded(e.size.width));
        key(w, "h");
        w.Double(rounded(e.size.height));
        w.EndObject();
    }
    w.EndArray();

    // Leaves out the two members already written and the names this function writes itself, which
    // would otherwise appear twice as keys.
    for (const auto& m : members)
        if (m.first != "screen" && m.first != "dialogs" && m.first != "elements" && m.first != "settings" &&
            m.first != "frame")
            writeMember(w, m.first, m.second);

    key(w, "settings");
    w.StartObject();
    for (const auto& kv : lx::UserSettings::get()->all()) {
        key(w, kv.first);
        if (kv.second.isInteger)
            w.Int(kv.second.integer);
        else
            w.String(kv.second.text.c_str(), rapidjson::SizeType(kv.second.text.size()));
    }
    w.EndObject();

    lx::FrameStats frame;
    frame = lx::Director::get()->frameStats();
    key(w, "frame");
    w.StartObject();
    key(w, "draw_calls");
    w.Uint(frame.drawCalls);
    key(w, "quads");
    w.Uint(frame.quads);
    key(w, "drawn");
    w.Uint64(lx::Director::get()->getDrawnFrameCount());
    w.EndObject();

    // Simulated time so far, in ticks of 1/60 s: what a display speed saves shows here.
    key(w, "ticks");
    w.Uint64(lx::Director::get()->getTickCount());

    w.EndObject();
    return std::string(buf.GetString(), buf.GetSize());
}
