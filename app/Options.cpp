#include "Options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool parseLong(const std::string& text, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool parseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    long a = 0, b = 0;
    if (x == std::string::npos || !parseLong(text.substr(0, x), a) || !parseLong(text.substr(x + 1), b))
        return false;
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

const char* usageText() {
    return "usage: lumivex [--headless | --no-render] [--fast] [--size WxH] [--seed N] [--data-dir DIR]\n"
           "               [--script FILE|-] [--demo] [--record FILE | --record-append FILE]\n"
           "               [--replay FILE [--watch]]\n";
}

bool parseOptions(int argc, char** argv, AppOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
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
        else if (arg == "--size") {
            if (!value(v)) return false;
            out.run.hasSize = true;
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
            if (!value(out.record)) return false;
            out.recordAppend = arg == "--record-append";
        } else if (arg == "--replay") {
            if (!value(out.replay)) return false;
        } else if (arg == "--watch") {
            out.watch = true;
        } else if (arg == "--replay-session") {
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
    return true;
}

std::string defaultResourceRoot() {
    if (const char* env = std::getenv("LUMIVEX_RESOURCES"))
        if (*env) return env;
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string dir = ".";
    if (n > 0) {
        buf[n] = '\0';
        dir = buf;
        dir = dir.substr(0, dir.rfind('/'));
    }
    if (isDir(dir + "/resources")) return dir + "/resources";
    return dir + "/../resources";
}
