// The desktop's settings: "settings.json" in the data folder, replaced whole and crash-safely.
#include "engine/storage/SettingsDocument.h"
#include "engine/storage/UserSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

void UserSettings::open(const std::string& dataDir) {
    dir_ = dataDir.empty() ? defaultDataDir() : dataDir;
    values_.clear();
    dirty_ = false;
    if (!makeDirs(dir_))
        std::fprintf(stderr, "settings: cannot create the data directory %s\n", dir_.c_str());

    std::string path = dir_ + "/" + kFileName;
    std::string text;
    if (!readWhole(path, text)) return; // first launch
    if (parseSettingsDocument(text, path, values_)) return;

    std::string kept = path + ".broken-" + settingsUtcStamp();
    if (std::rename(path.c_str(), kept.c_str()) == 0)
        std::fprintf(stderr, "settings: %s cannot be parsed; kept as %s, starting empty\n", path.c_str(),
                     kept.c_str());
    else
        std::fprintf(stderr, "settings: %s cannot be parsed and cannot be moved aside (%s); starting empty\n",
                     path.c_str(), std::strerror(errno));
}

void UserSettings::flush() {
    dirty_ = false;
    if (dir_.empty()) return; // never opened: memory only
    std::string document = serialiseSettingsDocument(values_);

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

} // namespace lx
