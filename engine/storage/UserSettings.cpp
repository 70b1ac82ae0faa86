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

namespace lx {

namespace {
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

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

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
} // namespace

UserSettings* UserSettings::get() {
    static UserSettings* settings = new UserSettings();
    return settings;
}

void UserSettings::open(const std::string& dataDir) {
    dir_ = dataDir.empty() ? defaultDataDir() : dataDir;
    values_.clear();
    dirty_ = false;
    if (!makeDirs(dir_))
        std::fprintf(stderr, "settings: cannot create the data directory %s\n", dir_.c_str());

    std::string path = dir_ + "/" + kFileName;
    std::string text;
    if (!readWhole(path, text)) return; // first launch

    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        std::string kept = path + ".broken-" + utcStamp();
        if (std::rename(path.c_str(), kept.c_str()) == 0)
            std::fprintf(stderr, "settings: %s cannot be parsed; kept as %s, starting empty\n", path.c_str(),
                         kept.c_str());
        else
            std::fprintf(stderr,
                         "settings: %s cannot be parsed and cannot be moved aside (%s); starting empty\n",
                         path.c_str(), std::strerror(errno));
        return;
    }
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        Value v;
        if (it->value.IsInt()) {
            v.isInteger = true;
            v.integer = it->value.GetInt();
        } else if (it->value.IsString()) {
            v.text.assign(it->value.GetString(), it->value.GetStringLength());
        } else {
            std::fprintf(stderr, "settings: %s: key \"%s\" is neither an integer nor a string; ignored\n",
                         path.c_str(), key.c_str());
            continue;
        }
        values_[key] = v;
    }
}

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

void UserSettings::flush() {
    dirty_ = false;
    if (dir_.empty()) return; // never opened: memory only
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    for (const auto& kv : values_) {
        w.Key(kv.first.c_str(), rapidjson::SizeType(kv.first.size()));
        if (kv.second.isInteger)
            w.Int(kv.second.integer);
        else
            w.String(kv.second.text.c_str(), rapidjson::SizeType(kv.second.text.size()));
    }
    w.EndObject();

    // Write the whole document beside the real file, push it to disk, then swap it in by rename, so
    // a crash at any moment leaves either the old or the new file, never a torn one.
    std::string path = dir_ + "/" + kFileName;
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "settings: cannot write %s: %s\n", tmp.c_str(), std::strerror(errno));
        return;
    }
    bool ok = writeAll(fd, buf.GetString(), buf.GetSize()) && ::fsync(fd) == 0;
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

void UserSettings::resetForTests() {
    values_.clear();
    dirty_ = false;
    dir_.clear();
}

} // namespace lx
