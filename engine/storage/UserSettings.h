// The player's key-value settings: integers and strings, in memory, persisted crash-safely.
// Changes made during a frame are written when the frame ends (Director::tick calls endOfFrame);
// flush() writes at once. A write goes to "settings.json.tmp", is flushed to disk and renamed over
// "settings.json" in the data directory. A file that cannot be parsed is renamed to
// "settings.json.broken-<UTC time>", reported on standard error, and the settings start empty.
// One process at a time owns a data directory: open() takes an advisory lock on it, so a second game
// cannot write an older copy of the progress over the first one's.
// On the web the same document lives in localStorage, which every tab of the page shares: a tab takes
// in what another tab wrote (the browser's `storage` event, and a fresh read before each write) and
// puts only its own changes on top.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

namespace lx {

class UserSettings {
  public:
    static UserSettings* get();

    // Default: $XDG_DATA_HOME/lumivex (or ~/.local/share/lumivex); --data-dir overrides. Loads at once.
    // False, after one line naming the directory, when another process holds it; nothing is read then.
    bool open(const std::string& dataDir);
    // Lets the data directory go (the settings stay in memory).
    void close();
    const std::string& getDataDir() const { return dir_; }

    int getInteger(const std::string& key, int defaultValue = 0) const;
    // A stored value that is not an integer `valid` accepts is ignored: one line on standard output
    // names the key and the value, and the default is returned. An absent key is simply the default.
    int getCheckedInteger(const std::string& key, int defaultValue,
                          const std::function<bool(int)>& valid) const;
    void setInteger(const std::string& key, int value);
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    void setString(const std::string& key, const std::string& value);
    bool has(const std::string& key) const;
    void remove(const std::string& key);
    void flush();
    void endOfFrame(); // writes if anything changed since the last write
    // Before progress is erased: the document as stored now is kept beside it as
    // "settings.json.broken-<UTC time>" (on the web, a localStorage item of that name).
    void keepStoredCopy();

    struct Value {
        bool isInteger = false;
        int integer = 0;
        std::string text;
    };
    const std::map<std::string, Value>& all() const { return values_; }
    // Another writer's document replaces what is in memory, with this process's unwritten changes
    // put back on top, so neither side's progress is lost.
    void adoptStored(std::map<std::string, Value> stored);
    // Drops everything in memory without writing (tests).
    void resetForTests();

  private:
    std::string dir_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    std::set<std::string> changed_; // keys set or removed since the last write
};

} // namespace lx
