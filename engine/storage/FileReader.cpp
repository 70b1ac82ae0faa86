/*
 * Turns a relative resource name into a path and reads the whole file behind it. readText and
 * getStringFromFile go through readBytes, which looks the name up with fullPathFor after
 * isSafeRelative has accepted it. The root and the search paths are state of one shared reader and
 * are consulted afresh at each lookup, so a change applies from the next call.
 */
#include "engine/storage/FileReader.h"

#include <cstdio>
#include <sys/stat.h>

namespace lx {

FileReader* FileReader::get() {
    static FileReader* reader = new FileReader();
    return reader;
}

void FileReader::setResourceRoot(const std::string& dir) {
    root_ = dir;
    // A name already reported under the old root gets a fresh line if it is missing under the new
    // one too.
    reportedMissing_.clear();
}
void FileReader::setSearchPaths(const std::vector<std::string>& paths) {
    paths_ = paths;
}

namespace {
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
std::string join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a.back() == '/' ? a + b : a + "/" + b;
}
} // namespace

bool FileReader::isSafeRelative(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    size_t start = 0;
    // Looks at each part between slashes or backslashes: "a/../b" fails at its second part, while
    // "a..b" is one part and passes.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

std::string FileReader::fullPathFor(const std::string& name) const {
    if (!isSafeRelative(name)) return "";
    for (const std::string& dir : paths_) {
        if (!isSafeRelative(dir)) continue;
        std::string path = join(join(root_, dir), name);
        if (isRegularFile(path)) return path;
    }
    std::string path = join(root_, name);
    return isRegularFile(path) ? path : "";
}

bool FileReader::readBytes(const std::string& name, std::vector<uint8_t>& out) const {
    out.clear();
    if (!isSafeRelative(name)) {
        std::fprintf(stderr, "FileReader: refused \"%s\": names must stay inside the resources\n",
                     name.c_str());
        return false;
    }
    std::string path = fullPathFor(name);
    if (path.empty()) {
        // insert yields true just the first time a name goes in, so repeats stay quiet; a refused
        // name above prints each time.
        if (reportedMissing_.insert(name).second)
            std::fprintf(stderr, "FileReader: file not found: \"%s\" (resources at %s)\n", name.c_str(),
                         root_.c_str());
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "FileReader: cannot open %s\n", path.c_str());
        return false;
    }
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    // The loop ends at zero bytes both at the end of the file and on a failure; ferror tells them
    // apart and must be asked before fclose.
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) std::fprintf(stderr, "FileReader: error reading %s\n", path.c_str());
    return ok;
}

bool FileReader::readText(const std::string& name, std::string& out) const {
    std::vector<uint8_t> bytes;
    bool ok = readBytes(name, bytes);
    out.assign(bytes.begin(), bytes.end());
    return ok;
}

std::string FileReader::getStringFromFile(const std::string& name) const {
    std::string text;
    readText(name, text);
    return text;
}

} // namespace lx
