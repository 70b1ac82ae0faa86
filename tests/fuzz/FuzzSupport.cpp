/*
 * Hands a fuzz input to readers that open files by name. The first call makes the scratch folder
 * and points the shared file reader at it; each call then replaces the named file and returns the
 * relative name to open.
 */
#include "FuzzSupport.h"

#include "engine/storage/FileReader.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace fuzz {

namespace {

const std::string& scratchRoot() {
    static const std::string root = [] {
        char tmpl[] = "/tmp/lumivex-fuzz-XXXXXX";
        std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        ::mkdir((dir + "/data").c_str(), 0755);
        // One scratch folder per process, gone when the process ends normally.
        static std::string removeAtExit = dir;
        std::atexit([] { std::system(("rm -rf '" + removeAtExit + "'").c_str()); });
        lx::FileReader::get()->setResourceRoot(dir);
        return dir;
    }();
    return root;
}

} // namespace

std::string asResourceFile(const uint8_t* data, size_t size, const std::string& name) {
    std::string path = scratchRoot() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    // An empty input skips the write, but opening with "wb" has already left an empty file.
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return name;
}

} // namespace fuzz
