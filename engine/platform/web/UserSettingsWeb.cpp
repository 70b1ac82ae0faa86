// The browser's settings: the same document as the desktop's settings.json, kept in localStorage.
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
} // namespace

void UserSettings::open(const std::string&) {
    dir_ = kWebStorageName; // the browser has no data directory; the name says where settings live
    values_.clear();
    dirty_ = false;
    std::string text;
    std::string failure;
    if (!webStorageRead(kWebStorageKey, text, failure)) {
        if (!failure.empty()) reportWebStorageFailure(failure);
        return; // first visit, or no storage: settings live in memory for this page
    }
    if (parseSettingsDocument(text, kWebStorageKey, values_)) return;
    std::string kept = std::string(kWebStorageKey) + ".broken-" + settingsUtcStamp();
    if (webStorageWrite(kept.c_str(), text, failure))
        std::fprintf(stderr, "settings: localStorage %s cannot be parsed; kept as %s, starting empty\n",
                     kWebStorageKey, kept.c_str());
    else
        std::fprintf(
            stderr,
            "settings: localStorage %s cannot be parsed and cannot be kept aside (%s); starting empty\n",
            kWebStorageKey, failure.c_str());
}

void UserSettings::flush() {
    dirty_ = false;
    if (dir_.empty()) return; // never opened: memory only
    std::string failure;
    if (!webStorageWrite(kWebStorageKey, serialiseSettingsDocument(values_), failure))
        reportWebStorageFailure(failure);
}

} // namespace lx
