/*
 * Loads nested JSON texts into one flat table and looks them up with their placeholders filled.
 * Nested member names are joined with dots on loading, so a lookup is a single search of the
 * table. Loading several files adds up, and a later text replaces an earlier one under the same
 * key. A missing key is printed once and then returned as the text.
 */
#include "data/Strings.h"

#include "data/JsonFile.h"

#include <cstdio>

namespace {
const char* const kStringsFile = "data/strings/en.json";
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // An empty search text is found at every position, so the loop below might never end.
    if (from.empty()) return text;
    size_t pos = text.find(from, 0);
    while (pos != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Continues behind the inserted text: replacing "a" by "aa" in "aba" gives "aabaa" and
        // stops.
        pos = text.find(from, pos + to.size());
    }
    return text;
}

Strings* Strings::get() {
    static Strings* instance = new Strings();
    return instance;
}

void Strings::init() {
    loadFile(kStringsFile);
}

void Strings::loadFile(const std::string& file) {
    // Recorded before reading, so that the line for a missing key also names a file that could not
    // be loaded.
    files += (files.empty() ? "" : ", ") + file;
    rapidjson::Document doc;
    if (!ReadJsonFile(file, JsonRoot::Object, doc)) return;
    std::vector<std::string> notTexts;
    loadObject("", doc, notTexts);
    if (notTexts.empty()) return;
    // One line for the file, however many values are wrong.
    constexpr size_t kKeysNamed = 8;
    std::string keys;
    for (size_t i = 0; i < notTexts.size() && i < kKeysNamed; ++i)
        keys += (i ? ", " : "") + notTexts[i];
    // With ten wrong values, eight keys are named and the line ends in "and 2 more".
    if (notTexts.size() > kKeysNamed)
        keys += " and " + std::to_string(notTexts.size() - kKeysNamed) + " more";
    std::printf("%s: ignoring %zu values that are not texts (keys %s)\n", file.c_str(), notTexts.size(),
                keys.c_str());
}

void Strings::loadObject(std::string prefix, const rapidjson::Value& value,
                         std::vector<std::string>& notTexts) {
    for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
        std::string key = prefix + it->name.GetString();
        if (it->value.IsObject()) {
            // The dot is added here and not at the top level: a member "win" inside "level_end"
            // becomes "level_end.win".
            loadObject(key + ".", it->value, notTexts);
        } else if (it->value.IsString()) {
            table[key] = std::string(it->value.GetString(), it->value.GetStringLength());
        } else {
            // Numbers, booleans, arrays and null are not texts; the key stays missing so it shows.
            notTexts.push_back(key);
        }
    }
}

std::string Strings::translate(const std::string& key, const std::vector<std::string>& args) {
    return get()->lookup(key, args);
}

std::string Strings::lookup(const std::string& key, const std::vector<std::string>& args) const {
    auto it = table.find(key);
    if (it == table.end()) {
        // insert reports whether the key was new, which limits the line to the first request for
        // it.
        if (reported.insert(key).second)
            std::printf("Translation missing: %s (not in %s)\n", key.c_str(),
                        files.empty() ? "any file" : files.c_str());
        return key;
    }
    std::string text = it->second;
    for (size_t i = 0; i < args.size(); ++i) {
        // Placeholders count from 1, so args[0] fills "{1}". One without an argument stays visible
        // in the text.
        text = ReplaceAll(text, "{" + std::to_string(i + 1) + "}", args[i]);
    }
    return text;
}
