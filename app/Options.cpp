/*
 * Turns the command line into an AppOptions and finds the folder the game's resources are read
 * from. parseOptions walks the arguments once from left to right, lets the small parsers check
 * numbers and sizes, and stops at the first bad argument with a message for the user. Whatever was
 * parsed before that point stays in the result, so a caller should use it only after success. The
 * help and usage texts are fixed strings kept here beside the parser they describe.
 */
#include "Options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Accepts a decimal integer that fills the whole text and writes `out` only on success. "12"
// passes; "12abc" fails because strtol stops at the 'a'.
bool parseLong(const std::string& text, long& out) {
    // strtol would read an empty text as 0 with `end` on the terminator, which the test below
    // would accept.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno when the number is out of range but does not clear it otherwise, so an
    // older error would look like a failure here.
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

// "360x640" gives 360 and 640. "360" has no 'x', and "1x2x3" fails because its second part is
// "2x3". The outputs are left alone on failure.
bool parseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    long a = 0, b = 0;
    if (x == std::string::npos || !parseLong(text.substr(0, x), a) || !parseLong(text.substr(x + 1), b))
        return false;
    // The range is checked while the values are still long, so the casts to int below cannot cut
    // anything off.
    if (a <= 0 || b <= 0 || a > 16384 || b > 16384) return false;
    w = int(a);
    h = int(b);
    return true;
}

bool isDir(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

// One line an option, in the order --help prints them; README's "Command-line options" and the man
// page list the same.
const char* helpText() {
    // An option added to parseOptions for users needs its line here and its place in usageLine, as
    // nothing ties the three together.
    return "usage: lumivex [OPTION]...\n"
           "Lumivex, a puzzle role-playing game: chain gems on a 5 x 5 board to cast spells at monsters.\n"
           "\n"
           "  --size WxH            window (or headless frame) size in pixels; default 360x640\n"
           "  --fast                never sleep between frames (the window runs as fast as it can draw)\n"
           "  --headless            no window: offscreen GL in fixed ticks of 1/60 s (for --script)\n"
           "  --no-render           no window and no GL at all (for --script)\n"
           "  --script FILE|-       play the automation commands in FILE, or from standard input\n"
           "  --seed N              seed the game's random stream with N (repeatable runs)\n"
           "  --data-dir DIR        keep progress in DIR instead of the default folder below\n"
           "  --demo                the engine's demonstration scene instead of the game\n"
           "  --record FILE         record the launch and every touch into FILE, for --replay\n"
           "  --record-append FILE  add this session to the recording in FILE (same data, game restarted)\n"
           "  --replay FILE         play a recording back headless and print the final state\n"
           "  --watch               with --replay: show it in a window at normal speed\n"
           "  --version             print the version and exit\n"
           "  -h, --help            print this help and exit\n"
           "\n"
           "Progress is saved in $XDG_DATA_HOME/lumivex/settings.json (~/.local/share/lumivex/settings.json\n"
           "when XDG_DATA_HOME is unset); delete that file to start afresh. LUMIVEX_RESOURCES names another\n"
           "resource folder (for development); by default the game reads its files from ../share/lumivex\n"
           "beside its executable, or from the build tree's resources.\n";
}

const char* usageLine() {
    return "usage: lumivex [--headless | --no-render] [--fast] [--size WxH] [--seed N] [--data-dir DIR]\n"
           "               [--script FILE|-] [--demo] [--record FILE | --record-append FILE]\n"
           "               [--replay FILE [--watch]] [--version] [--help]\n";
}

bool parseOptions(int argc, char** argv, AppOptions& out, std::string& error) {
    bool sizeGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as the option's value and moves `i` past it, so the loop does
        // not read it as an option. Whatever follows is taken, even text that starts with dashes:
        // "--data-dir --demo" names a folder "--demo".
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless")
            out.run.headless = true;
        else if (arg == "--no-render")
            out.run.noRender = true;
        else if (arg == "--fast")
            out.run.fast = true;
        else if (arg == "--demo")
            out.demo = true;
        else if (arg == "--help" || arg == "-h")
            out.help = true;
        else if (arg == "--version")
            out.version = true;
        else if (arg == "--size") {
            if (!value(v)) return false;
            // Remembered apart from the width and height, which cannot tell a given size from the
            // default one.
            sizeGiven = true;
            if (!parseSize(v, out.run.width, out.run.height)) {
                error = "--size wants WIDTHxHEIGHT in pixels, not '" + v + "'";
                return false;
            }
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            if (!parseLong(v, out.run.seed)) {
                error = "--seed wants an integer, not '" + v + "'";
                return false;
            }
            out.run.hasSeed = true;
        } else if (arg == "--data-dir") {
            if (!value(out.run.dataDir)) return false;
        } else if (arg == "--script") {
            if (!value(out.run.script)) return false;
        } else if (arg == "--record" || arg == "--record-append") {
            // Both spellings share one path and one flag, so when both are given the later one
            // decides the file and the mode.
            if (!value(out.record)) return false;
            out.recordAppend = arg == "--record-append";
        } else if (arg == "--replay") {
            if (!value(out.replay)) return false;
        } else if (arg == "--watch") {
            out.watch = true;
        } else if (arg == "--replay-session") {
            // Negative numbers are refused because -1 in replaySession means that no session was
            // chosen. The upper limit also keeps the cast to int exact.
            long n = 0;
            if (!value(v) || !parseLong(v, n) || n < 0 || n > 1000) {
                error = "--replay-session wants a session number";
                return false;
            }
            out.replaySession = int(n);
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    // A size asked for, and a recorded or replayed game's own size, win over the remembered window.
    out.run.rememberWindow = !sizeGiven && out.replay.empty() && out.record.empty() && !out.demo;
    return true;
}

std::string defaultResourceRoot() {
    if (const char* env = std::getenv("LUMIVEX_RESOURCES"))
        if (*env) return env;
    // readlink adds no terminator, so one byte of the buffer is held back for it.
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    // Stays the current folder when the executable's path cannot be read.
    std::string dir = ".";
    if (n > 0) {
        buf[n] = '\0';
        dir = buf;
        // Drops the file name: "/opt/bin/lumivex" becomes "/opt/bin".
        dir = dir.substr(0, dir.rfind('/'));
    }
    // The install layout first, found from the executable so that a moved prefix still works; then the
    // build tree, where the executable sits in app/ beside the staged resources.
    const std::string installed = dir + "/" + LUMIVEX_INSTALLED_RESOURCES;
    for (const std::string& candidate : {installed, dir + "/resources", dir + "/../resources"})
        if (isDir(candidate)) return candidate;
    // With no candidate present, the install path is returned although it is not a folder, so a
    // caller cannot take the result as proof that the resources exist.
    return installed;
}
