/*
 * Writes recorded sessions as text lines and parses such text back into ReplaySession values. The
 * writers only return strings: the caller puts the header first, then event lines whose ticks
 * never fall, then the end line, because readReplay refuses another order. readReplay parses each
 * session's opening lines itself and hands the lines after them to readEvent, which appends to the
 * newest session. kEventNames serves both directions, so the two sides agree on the touch names.
 */
#include "ReplayFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

using Event = lx::TouchDispatcher::Event;

const char* const kMagic = "lumivex-replay";

struct EventName {
    Event event;
    const char* name;
    bool hasPoint;
};
const EventName kEventNames[] = {{Event::kBegan, "down", true},
                                 {Event::kMoved, "move", true},
                                 {Event::kEnded, "up", true},
                                 {Event::kCancelled, "cancel", false},
                                 {Event::kCancelledAll, "cancel-all", false}};

// Base 10, sign allowed, the whole word or nothing: '12a' leaves end at 'a' and fails. errno is
// cleared first because strtoll reports overflow through it, and out is set only on success.
bool wholeNumber(const std::string& text, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool coordinate(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e6) return false;
    out = float(v);
    return true;
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// One event line of a session; false with `error` set.
bool readEvent(const std::vector<std::string>& w, ReplaySession& session, bool& ended, std::string& error) {
    long long tick = 0;
    // Equal ticks pass, so several events can share one: after 120, another 120 is fine and 119 is
    // refused. endTick doubles as the last tick seen, so a session without an end line still stops
    // at its last event.
    if (!wholeNumber(w[0], tick) || tick < 0 || uint64_t(tick) < session.endTick) {
        error = "a tick count that is not a whole number at or after the one before";
        return false;
    }
    session.endTick = uint64_t(tick);
    if (w.size() == 2 && w[1] == "end") {
        ended = true;
        return true;
    }
    bool key = w.size() == 3 && w[1] == "key" && (w[2] == "escape" || w[2] == "m");
    if (key || (w.size() == 2 && (w[1] == "background" || w[1] == "foreground"))) {
        ReplayEvent e;
        e.tick = uint64_t(tick);
        e.platform = key ? "key " + w[2] : w[1];
        session.events.push_back(e);
        return true;
    }
    if (w.size() >= 3 && w[1] == "run") {
        ReplayEvent e;
        e.tick = uint64_t(tick);
        e.command.assign(w.begin() + 2, w.end());
        session.events.push_back(e);
        return true;
    }
    for (const EventName& n : kEventNames) {
        if (w.size() < 2 || w[1] != n.name) continue;
        ReplayEvent e;
        e.tick = uint64_t(tick);
        e.event = n.event;
        long long id = 0;
        // Words the line must have, tick included: '40 cancel-all' has 2, '40 cancel 3' has 3, '40
        // down 0 12.5 30' has 5. A break from here on leads to the shared error below the loop.
        size_t want = n.event == Event::kCancelledAll ? 2 : n.hasPoint ? 5 : 3;
        if (w.size() != want) break;
        if (want >= 3 && (!wholeNumber(w[2], id) || id < 0 || id > 1000)) break;
        e.id = int(id);
        if (n.hasPoint && (!coordinate(w[3], e.x) || !coordinate(w[4], e.y))) break;
        session.events.push_back(e);
        return true;
    }
    error = "not an event";
    return false;
}

} // namespace

// settings must hold no newline, because readReplay takes it from a single line.
std::string replayHeader(long seed, int width, int height, const std::string& settings) {
    std::ostringstream out;
    out << kMagic << ' ' << kReplayVersion << "\nseed " << seed << "\nsize " << width << 'x' << height
        << "\nsettings " << settings << '\n';
    return out.str();
}

std::string replayEventLine(const ReplayEvent& e) {
    // platform outranks command, and command outranks the touch fields: event, id and position
    // count only when both are empty.
    if (!e.platform.empty()) return std::to_string(e.tick) + " " + e.platform + "\n";
    if (!e.command.empty()) {
        std::string line = std::to_string(e.tick) + " run";
        for (const std::string& w : e.command)
            line += " " + w;
        return line + "\n";
    }
    const char* name = "";
    bool hasPoint = false;
    for (const EventName& n : kEventNames)
        if (n.event == e.event) {
            name = n.name;
            hasPoint = n.hasPoint;
        }
    char line[160];
    // Nine significant digits are enough to bring a float back to the same value when the line is
    // read.
    if (hasPoint)
        std::snprintf(line, sizeof line, "%llu %s %d %.9g %.9g\n", (unsigned long long)e.tick, name, e.id,
                      double(e.x), double(e.y));
    else if (e.event == Event::kCancelledAll)
        std::snprintf(line, sizeof line, "%llu %s\n", (unsigned long long)e.tick, name);
    else
        std::snprintf(line, sizeof line, "%llu %s %d\n", (unsigned long long)e.tick, name, e.id);
    return line;
}

std::string replayEndLine(uint64_t tick) {
    return std::to_string(tick) + " end\n";
}

// Appends to out without clearing it; on failure out keeps the sessions read so far, the last one
// perhaps unfinished.
bool readReplay(std::istream& in, std::vector<ReplaySession>& out, std::string& error) {
    std::string line;
    int number = 0;
    // True before the first session, so that its opening line passes the test for a missing end
    // line.
    bool ended = true;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        if (w[0] == kMagic) {
            long long version = 0;
            if (w.size() != 2 || !wholeNumber(w[1], version) || version < 1)
                return fail("a recording's first line is '" + std::string(kMagic) + " VERSION'");
            if (version > kReplayVersion)
                return fail("a recording of version " + w[1] + "; this build plays version " +
                            std::to_string(kReplayVersion) + " and older");
            if (!ended) return fail("a new session before the last one's end line");
            out.emplace_back();
            ended = false;
            // The three lines that open every session, in their order.
            long long seed = 0, width = 0, height = 0;
            if (!std::getline(in, line) || (++number, w = words(line), w.size() != 2) || w[0] != "seed" ||
                !wholeNumber(w[1], seed))
                return fail("expected 'seed N'");
            size_t x = std::string::npos;
            // '360x640' splits at index 3 into '360' and '640', and both must lie in 1 to 16384. A
            // second x stays in the height word, which then is no number.
            if (!std::getline(in, line) || (++number, w = words(line), w.size() != 2) || w[0] != "size" ||
                (x = w[1].find('x')) == std::string::npos || !wholeNumber(w[1].substr(0, x), width) ||
                !wholeNumber(w[1].substr(x + 1), height) || width <= 0 || height <= 0 || width > 16384 ||
                height > 16384)
                return fail("expected 'size WxH'");
            // Compared and cut as raw text, not as words, so spaces inside the JSON survive.
            if (!std::getline(in, line) || (++number, line.compare(0, 9, "settings ") != 0))
                return fail("expected 'settings {...}'");
            out.back().seed = long(seed);
            out.back().width = int(width);
            out.back().height = int(height);
            out.back().settings = line.substr(9);
            continue;
        }
        if (out.empty()) return fail("a recording's first line is '" + std::string(kMagic) + " VERSION'");
        if (ended) return fail("an event after the session's end line");
        std::string why;
        if (!readEvent(w, out.back(), ended, why)) return fail(why);
    }
    if (out.empty()) return fail("no session");
    // A recording cut short (the game was killed) plays up to its last event.
    return true;
}
