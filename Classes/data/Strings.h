// The table of every text shown to the player, keyed by dotted paths of "data/strings/en.json"
// ("level_end.win.0"). A missing key is shown as the key itself, so a forgotten text is visible.
#pragma once

#include <rapidjson/fwd.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Every occurrence of from replaced by to, scanning on behind each inserted text (so a to that
// contains from is not expanded again).
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

class Strings {
  public:
    static Strings* get();

    // Loads "data/strings/en.json" through the file reader.
    void init();
    // Loads any file of the same format (fixtures use this); entries add to what is there.
    void loadFile(const std::string& file);
    // Adds every string leaf below the object under prefix + member name (objects recurse with ".");
    // the keys of leaves that are not texts are appended to notTexts.
    void loadObject(std::string prefix, const rapidjson::Value& value, std::vector<std::string>& notTexts);

    // The text of key with "{1}", "{2}", ... filled from args in order; the key itself when the key is
    // absent, with a "Translation missing" line naming the key and the file looked in the first time.
    static std::string translate(const std::string& key, const std::vector<std::string>& args = {});

    bool has(const std::string& key) const { return table.count(key) != 0; }
    size_t size() const { return table.size(); }
    // Empties the table (tests start from a known state).
    void clear() {
        table.clear();
        files.clear();
        reported.clear();
    }

  private:
    std::string lookup(const std::string& key, const std::vector<std::string>& args) const;

    std::unordered_map<std::string, std::string> table;
    // The files read, for the diagnostics of a missing key.
    std::string files;
    // Missing keys already reported: a screen rebuilt asks for its texts again.
    mutable std::unordered_set<std::string> reported;
};
