// The desktop's settings: "settings.json" in the data folder, replaced whole and crash-safely, by the
// one process that holds the folder's lock.
#include "engine/storage/SettingsDocument.h"
#include "engine/storage/UserSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lx {

namespace {

constexpr const char* kFileName = "settings.json";

// The open descriptor of the data directory while this process holds its lock; the kernel lets the
// lock go when the process ends, however it ends.
int heldDirectory = -1;

void releaseDirectory() {
    if (heldDirectory < 0) return;
    ::close(heldDirectory);
    heldDirectory = -1;
}

// False only when another process holds the directory. A directory that cannot be opened cannot be
// shared either, so the game goes on (its writes will report the problem).
bool lockDirectory(const std::string& dir) {
    releaseDirectory();
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return !held;
    }
    heldDirectory = fd;
    return true;
}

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

// Writes the whole text beside the real file, pushes it to disk, then swaps it in by rename, so a
// crash at any moment leaves either the old or the new file, never a torn one.
void replaceFileSafely(const std::string& dir, const std::string& path, const std::string& text) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "settings: cannot write %s: %s\n", tmp.c_str(), std::strerror(errno));
        return;
    }
    bool ok = writeAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "settings: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return;
    }
    // Make the rename itself durable.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}
} // namespace

bool UserSettings::open(const std::string& dataDir) {
    dir_ = dataDir.empty() ? defaultDataDir() : dataDir;
    values_.clear();
    changed_.clear();
    dirty_ = false;
    if (!makeDirs(dir_))
        std::fprintf(stderr, "settings: cannot create the data directory %s\n", dir_.c_str());
    if (!lockDirectory(dir_)) {
        std::fprintf(stderr, "lumivex: the data folder %s is in use by another Lumivex process\n",
                     dir_.c_str());
        dir_.clear();
        return false;
    }

    std::string path = dir_ + "/" + kFileName;
    std::string text;
    if (!readWhole(path, text)) return true; // first launch
    if (parseSettingsDocument(text, path, values_)) return true;

    std::string kept = path + ".broken-" + settingsUtcStamp();
    if (std::rename(path.c_str(), kept.c_str()) == 0)
        std::fprintf(stderr, "settings: %s cannot be parsed; kept as %s, starting empty\n", path.c_str(),
                     kept.c_str());
    else
        std::fprintf(stderr, "settings: %s cannot be parsed and cannot be moved aside (%s); starting empty\n",
                     path.c_str(), std::strerror(errno));
    return true;
}

void UserSettings::close() {
    releaseDirectory();
}

void UserSettings::keepStoredCopy() {
    if (dir_.empty()) return;
    std::string path = dir_ + "/" + kFileName;
    std::string text;
    if (!readWhole(path, text)) return; // nothing stored yet
    std::string kept = path + ".broken-" + settingsUtcStamp();
    replaceFileSafely(dir_, kept, text);
    std::fprintf(stderr, "settings: progress in %s is erased; the old document is kept as %s\n", path.c_str(),
                 kept.c_str());
}

void UserSettings::flush() {
    dirty_ = false;
    changed_.clear();
    if (dir_.empty()) return; // never opened: memory only
    replaceFileSafely(dir_, dir_ + "/" + kFileName, serialiseSettingsDocument(values_));
}

} // namespace lx
