#include "engine/storage/UserSettings.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// The bodies below are JavaScript, which the C++ formatter would break.
// clang-format off
// A heap copy of the item (freed by the caller), null when there is none; `failure` gets the
// browser's reason when storage cannot be read at all (disabled, sandboxed frame).
EM_JS(char*, lxStorageGet, (const char* key, char* failure, int failureSize), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        if (v === null) return 0;
        var n = lengthBytesUTF8(v) + 1;
        var p = _malloc(n);
        stringToUTF8(v, p, n);
        return p;
    } catch (e) {
        stringToUTF8(String(e), failure, failureSize);
        return 0;
    }
});

EM_JS(int, lxStorageSet, (const char* key, const char* value, int valueSize, char* failure, int failureSize), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value, valueSize));
        return 1;
    } catch (e) {
        stringToUTF8(String(e), failure, failureSize);
        return 0;
    }
});
// clang-format on
#endif

namespace lx {

namespace {
#ifndef __EMSCRIPTEN__
constexpr const char* kFileName = "settings.json";

bool makeDirs(const std::string& dir) {
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        partial = dir.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/lumivex";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/lumivex";
}

#endif

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

#ifndef __EMSCRIPTEN__
bool readWhole(const std::string& path, std::string& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    std::fclose(f);
    return true;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}
#endif

// One JSON object of integers and strings; anything else under a key is reported and skipped. False
// when the text is not a JSON object at all.
bool parseDocument(const std::string& text, const std::string& where,
                   std::map<std::string, UserSettings::Value>& out) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        UserSettings::Value v;
        if (it->value.IsInt()) {
            v.isInteger = true;
            v.integer = it->value.GetInt();
        } else if (it->value.IsString()) {
            v.text.assign(it->value.GetString(), it->value.GetStringLength());
        } else {
            std::fprintf(stderr, "settings: %s: key \"%s\" is neither an integer nor a string; ignored\n",
                         where.c_str(), key.c_str());
            continue;
        }
        out[key] = v;
    }
    return true;
}

std::string serialise(const std::map<std::string, UserSettings::Value>& values) {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    for (const auto& kv : values) {
        w.Key(kv.first.c_str(), rapidjson::SizeType(kv.first.size()));
        if (kv.second.isInteger)
            w.Int(kv.second.integer);
        else
            w.String(kv.second.text.c_str(), rapidjson::SizeType(kv.second.text.size()));
    }
    w.EndObject();
    return std::string(buf.GetString(), buf.GetSize());
}

#ifdef __EMSCRIPTEN__
// The same document as the desktop's settings.json, as one localStorage item under the project's prefix.
constexpr const char* kWebStorageName = "localStorage";
constexpr const char* kWebStorageKey = "lumivex.settings";

bool webStorageRead(const char* key, std::string& out, std::string& failure) {
    char reason[256] = {0};
    char* text = lxStorageGet(key, reason, int(sizeof reason));
    failure = reason;
    if (!text) return false;
    out = text;
    std::free(text);
    return true;
}

bool webStorageWrite(const char* key, const std::string& value, std::string& failure) {
    char reason[256] = {0};
    bool ok = lxStorageSet(key, value.c_str(), int(value.size()), reason, int(sizeof reason)) != 0;
    failure = reason;
    return ok;
}

// Once per page: a full or refused storage would otherwise repeat on every change.
void reportWebStorageFailure(const std::string& failure) {
    static bool reported = false;
    if (reported) return;
    reported = true;
    std::fprintf(
        stderr,
        "settings: the browser's localStorage refused %s (%s); progress lasts only while this page is open\n",
        kWebStorageKey, failure.c_str());
}
#endif
} // namespace

UserSettings* UserSettings::get() {
    static UserSettings* settings = new UserSettings();
    return settings;
}

#ifdef __EMSCRIPTEN__

void UserSettings::open(const std::string&) {
    dir_ = kWebStorageName; // the browser has no data directory; the name says where settings live
    values_.clear();
    dirty_ = false;
    std::string text;
    std::string failure;
    if (!webStorageRead(kWebStorageKey, text, failure)) {
        if (!failure.empty()) reportWebStorageFailure(failure);
        return; // first visit, or no storage: settings live in memory for this page
    }
    if (parseDocument(text, kWebStorageKey, values_)) return;
    std::string kept = std::string(kWebStorageKey) + ".broken-" + utcStamp();
    if (webStorageWrite(kept.c_str(), text, failure))
        std::fprintf(stderr, "settings: localStorage %s cannot be parsed; kept as %s, starting empty\n",
                     kWebStorageKey, kept.c_str());
    else
        std::fprintf(
            stderr,
            "settings: localStorage %s cannot be parsed and cannot be kept aside (%s); starting empty\n",
            kWebStorageKey, failure.c_str());
}

#else

void UserSettings::open(const std::string& dataDir) {
    dir_ = dataDir.empty() ? defaultDataDir() : dataDir;
    values_.clear();
    dirty_ = false;
    if (!makeDirs(dir_))
        std::fprintf(stderr, "settings: cannot create the data directory %s\n", dir_.c_str());

    std::string path = dir_ + "/" + kFileName;
    std::string text;
    if (!readWhole(path, text)) return; // first launch
    if (parseDocument(text, path, values_)) return;

    std::string kept = path + ".broken-" + utcStamp();
    if (std::rename(path.c_str(), kept.c_str()) == 0)
        std::fprintf(stderr, "settings: %s cannot be parsed; kept as %s, starting empty\n", path.c_str(),
                     kept.c_str());
    else
        std::fprintf(stderr, "settings: %s cannot be parsed and cannot be moved aside (%s); starting empty\n",
                     path.c_str(), std::strerror(errno));
}

#endif

int UserSettings::getInteger(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.isInteger ? it->second.integer : defaultValue;
}

void UserSettings::setInteger(const std::string& key, int value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second.isInteger && it->second.integer == value) return;
    Value v;
    v.isInteger = true;
    v.integer = value;
    values_[key] = v;
    dirty_ = true;
}

std::string UserSettings::getString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && !it->second.isInteger ? it->second.text : defaultValue;
}

void UserSettings::setString(const std::string& key, const std::string& value) {
    auto it = values_.find(key);
    if (it != values_.end() && !it->second.isInteger && it->second.text == value) return;
    Value v;
    v.text = value;
    values_[key] = v;
    dirty_ = true;
}

bool UserSettings::has(const std::string& key) const {
    return values_.count(key) != 0;
}

void UserSettings::remove(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}

void UserSettings::endOfFrame() {
    if (dirty_) flush();
}

#ifdef __EMSCRIPTEN__

void UserSettings::flush() {
    dirty_ = false;
    if (dir_.empty()) return; // never opened: memory only
    std::string failure;
    if (!webStorageWrite(kWebStorageKey, serialise(values_), failure)) reportWebStorageFailure(failure);
}

#else

void UserSettings::flush() {
    dirty_ = false;
    if (dir_.empty()) return; // never opened: memory only
    std::string document = serialise(values_);

    // Write the whole document beside the real file, push it to disk, then swap it in by rename, so
    // a crash at any moment leaves either the old or the new file, never a torn one.
    std::string path = dir_ + "/" + kFileName;
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "settings: cannot write %s: %s\n", tmp.c_str(), std::strerror(errno));
        return;
    }
    bool ok = writeAll(fd, document.data(), document.size()) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "settings: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return;
    }
    // Make the rename itself durable.
    int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

#endif

void UserSettings::resetForTests() {
    values_.clear();
    dirty_ = false;
    dir_.clear();
}

} // namespace lx
