/*
 * Keeps the settings in a map in memory and converts that map to JSON text and back. A setter that
 * alters a value notes the key in changed_ and raises dirty_; endOfFrame then calls flush once for
 * however many changes the frame made. changed_ also lets adoptStored tell this process's own
 * edits from values that were merely loaded. Getters match on the stored type and do not convert
 * between integer and text.
 */
#include "engine/storage/UserSettings.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/SettingsDocument.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <ctime>

// Where the document is kept lives with its backend: UserSettingsFile.cpp on the desktop,
// platform/web/UserSettingsWeb.cpp in the browser. Both provide open() and flush().

namespace lx {

std::string settingsUtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// One JSON object of integers and strings; anything else under a key is reported and skipped. False
// when the text is not a JSON object at all.
bool parseSettingsDocument(const std::string& text, const std::string& where,
                           std::map<std::string, UserSettings::Value>& out) {
    rapidjson::Document doc;
    // An oversized number such as 1e999 becomes null, which the loop below drops on its own; a
    // strict parse would lose the other settings with it.
    if (!parseJson(text, doc, nullptr, JsonNumbers::NullTooLarge) || !doc.IsObject()) return false;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        UserSettings::Value v;
        // IsInt holds only for whole numbers that fit an int: 3000000000 and 1.5 both end in the
        // last branch.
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

std::string serialiseSettingsDocument(const std::map<std::string, UserSettings::Value>& values) {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    // The map iterates in key order, so equal settings give equal text. Lengths are passed so that
    // a zero byte inside a text does not cut it short.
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

UserSettings* UserSettings::get() {
    static UserSettings* settings = new UserSettings();
    return settings;
}

int UserSettings::getInteger(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.isInteger ? it->second.integer : defaultValue;
}

int UserSettings::getCheckedInteger(const std::string& key, int defaultValue,
                                    const std::function<bool(int)>& valid) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // valid is asked only about integers; a stored text goes on to the report, in quotes, so "5"
    // can be told from 5.
    if (it->second.isInteger && valid(it->second.integer)) return it->second.integer;
    std::string shown =
        it->second.isInteger ? std::to_string(it->second.integer) : "\"" + it->second.text + "\"";
    std::printf("Settings: ignoring %s = %s\n", key.c_str(), shown.c_str());
    return defaultValue;
}

void UserSettings::setInteger(const std::string& key, int value) {
    auto it = values_.find(key);
    // Setting the same value again leaves dirty_ alone and so causes no write. A text under this
    // key does not match and is replaced.
    if (it != values_.end() && it->second.isInteger && it->second.integer == value) return;
    Value v;
    v.isInteger = true;
    v.integer = value;
    values_[key] = v;
    changed_.insert(key);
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
    changed_.insert(key);
    dirty_ = true;
}

bool UserSettings::has(const std::string& key) const {
    return values_.count(key) != 0;
}

void UserSettings::remove(const std::string& key) {
    if (!values_.erase(key)) return;
    // The key is in changed_ but no longer in values_, which is how adoptStored recognises a
    // removal.
    changed_.insert(key);
    dirty_ = true;
}

void UserSettings::adoptStored(std::map<std::string, Value> stored) {
    // With stored {a:1, b:2, c:3}, and here a set to 5 and b removed, the result is {a:5, c:3}.
    // changed_ and dirty_ stay as they are, so these edits still wait for the next flush.
    for (const std::string& key : changed_) {
        auto mine = values_.find(key);
        if (mine != values_.end())
            stored[key] = mine->second;
        else
            stored.erase(key);
    }
    values_ = std::move(stored);
}

void UserSettings::endOfFrame() {
    if (dirty_) flush();
}

void UserSettings::resetForTests() {
    close();
    values_.clear();
    changed_.clear();
    dirty_ = false;
    dir_.clear();
}

} // namespace lx
