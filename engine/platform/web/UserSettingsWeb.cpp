// The browser's settings: the same document as the desktop's settings.json, kept in localStorage, which
// every tab of the page shares. No lock spans tabs, so a tab takes in what the others wrote, both when
// the browser's `storage` event says so and right before each write, and writes only its own changes
// on top: a tab opened earlier never puts its older copy of the progress back.
#include "engine/storage/SettingsDocument.h"
#include "engine/storage/UserSettings.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// The bodies below are JavaScript, which the C++ formatter would break.
// clang-format off
// A heap copy of the item (freed by the caller), null when there is none; `failure` gets the
// browser's reason when storage cannot be read at all (disabled, sandboxed frame).
EM_JS(char*, lxStorageGet, (const char* key, char* failure, int failureSize), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        if (v === null) return 0;
        var n = lengthBytesUTF8(v) + 1;
        var p = _malloc(n);
        stringToUTF8(v, p, n);
        return p;
    } catch (e) {
        stringToUTF8(String(e), failure, failureSize);
        return 0;
    }
});

EM_JS(int, lxStorageSet, (const char* key, const char* value, int valueSize, char* failure, int failureSize), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value, valueSize));
        return 1;
    } catch (e) {
        stringToUTF8(String(e), failure, failureSize);
        return 0;
    }
});

// Tells the game (lxSettingsChangedElsewhere below) whenever another tab writes the document.
EM_JS(void, lxStorageWatch, (const char* key), {
    var name = UTF8ToString(key);
    window.addEventListener("storage", function(e) {
        if (e.key === name && e.storageArea === window.localStorage) _lxSettingsChangedElsewhere();
    });
});
// clang-format on
namespace lx {

namespace {

// The same document as the desktop's settings.json, as one localStorage item under the project's prefix.
constexpr const char* kWebStorageName = "localStorage";
constexpr const char* kWebStorageKey = "lumivex.settings";

bool webStorageRead(const char* key, std::string& out, std::string& failure) {
    char reason[256] = {0};
    char* text = lxStorageGet(key, reason, int(sizeof reason));
    failure = reason;
    if (!text) return false;
    out = text;
    std::free(text);
    return true;
}

bool webStorageWrite(const char* key, const std::string& value, std::string& failure) {
    char reason[256] = {0};
    bool ok = lxStorageSet(key, value.c_str(), int(value.size()), reason, int(sizeof reason)) != 0;
    failure = reason;
    return ok;
}

// Once per page: a full or refused storage would otherwise repeat on every change.
void reportWebStorageFailure(const std::string& failure) {
    static bool reported = false;
    if (reported) return;
    reported = true;
    std::fprintf(
        stderr,
        "settings: the browser's localStorage refused %s (%s); progress lasts only while this page is open\n",
        kWebStorageKey, failure.c_str());
}
// What another tab stored, when it can be read and is not what this tab last saw.
bool readOthersDocument(const std::string& lastSeen, std::string& text,
                        std::map<std::string, UserSettings::Value>& stored) {
    std::string failure;
    if (!webStorageRead(kWebStorageKey, text, failure) || text == lastSeen) return false;
    return parseSettingsDocument(text, kWebStorageKey, stored);
}

// The document as this tab last read or wrote it: a read that finds the same text has nothing new.
std::string lastSeenDocument;
} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void lxSettingsChangedElsewhere() {
    std::string text;
    std::map<std::string, UserSettings::Value> stored;
    if (!readOthersDocument(lastSeenDocument, text, stored)) return;
    lastSeenDocument = text;
    UserSettings::get()->adoptStored(std::move(stored));
}

bool UserSettings::open(const std::string&) {
    dir_ = kWebStorageName; // the browser has no data directory; the name says where settings live
    values_.clear();
    changed_.clear();
    dirty_ = false;
    static bool watching = false;
    if (!watching) lxStorageWatch(kWebStorageKey);
    watching = true;
    std::string text;
    std::string failure;
    if (!webStorageRead(kWebStorageKey, text, failure)) {
        if (!failure.empty()) reportWebStorageFailure(failure);
        return true; // first visit, or no storage: settings live in memory for this page
    }
    lastSeenDocument = text;
    if (parseSettingsDocument(text, kWebStorageKey, values_)) return true;
    std::string kept = std::string(kWebStorageKey) + ".broken-" + settingsUtcStamp();
    if (webStorageWrite(kept.c_str(), text, failure))
        std::fprintf(stderr, "settings: localStorage %s cannot be parsed; kept as %s, starting empty\n",
                     kWebStorageKey, kept.c_str());
    else
        std::fprintf(
            stderr,
            "settings: localStorage %s cannot be parsed and cannot be kept aside (%s); starting empty\n",
            kWebStorageKey, failure.c_str());
    return true;
}

void UserSettings::close() {} // tabs hold no lock

void UserSettings::keepStoredCopy() {
    std::string text, failure;
    if (dir_.empty() || !webStorageRead(kWebStorageKey, text, failure)) return;
    std::string kept = std::string(kWebStorageKey) + ".broken-" + settingsUtcStamp();
    if (webStorageWrite(kept.c_str(), text, failure))
        std::fprintf(stderr,
                     "settings: progress in localStorage %s is erased; the old document is kept as %s\n",
                     kWebStorageKey, kept.c_str());
    else
        reportWebStorageFailure(failure);
}

void UserSettings::flush() {
    if (dir_.empty()) { // never opened: memory only
        dirty_ = false;
        changed_.clear();
        return;
    }
    // The storage event may still be on its way from a tab that wrote a moment ago.
    lxSettingsChangedElsewhere();
    dirty_ = false;
    changed_.clear();
    std::string text = serialiseSettingsDocument(values_);
    std::string failure;
    if (webStorageWrite(kWebStorageKey, text, failure))
        lastSeenDocument = text;
    else
        reportWebStorageFailure(failure);
}

} // namespace lx
