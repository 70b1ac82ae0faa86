// Finds and reads the game's content files. A relative name is tried in each search path in order
// ("large" first, as the game sets it), then at the resource root, which is always last. Names that
// try to leave the resource root (a ".." part or an absolute path) are refused with a diagnostic.
// Errors go to standard error naming the file.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace lx {

class FileReader {
  public:
    static FileReader* get();

    void setResourceRoot(const std::string& dir); // e.g. "<exe dir>/resources"
    const std::string& getResourceRoot() const { return root_; }
    // Folders relative to the root; the root itself stays last.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return paths_; }

    // Full path of the first match, or "" (no diagnostic).
    std::string fullPathFor(const std::string& name) const;
    bool exists(const std::string& name) const { return !fullPathFor(name).empty(); }
    // Whole-file reads; false when missing or refused, with a line on stderr naming the file (once
    // for each missing name: several readers may share a file).
    bool readText(const std::string& name, std::string& out) const;
    bool readBytes(const std::string& name, std::vector<uint8_t>& out) const;
    // Convenience: the text, or "" when unreadable.
    std::string getStringFromFile(const std::string& name) const;

    // True when the name is a safe relative name (no "..", not absolute, not empty).
    static bool isSafeRelative(const std::string& name);

  private:
    std::string root_ = "resources";
    std::vector<std::string> paths_;
    mutable std::set<std::string> reportedMissing_;
};

} // namespace lx
