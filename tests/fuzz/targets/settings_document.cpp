// The settings document as the desktop file or the browser's item holds it. Whatever it reads must
// survive being written and read again unchanged.
#include "../FuzzSupport.h"

#include "engine/storage/SettingsDocument.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<std::string, lx::UserSettings::Value> values;
    if (!lx::parseSettingsDocument(fuzz::text(data, size), "fuzz", values)) return 0;
    std::map<std::string, lx::UserSettings::Value> again;
    if (!lx::parseSettingsDocument(lx::serialiseSettingsDocument(values), "fuzz again", again)) std::abort();
    if (again.size() != values.size()) std::abort();
    for (const auto& kv : values) {
        const lx::UserSettings::Value& other = again.at(kv.first);
        if (other.isInteger != kv.second.isInteger || other.integer != kv.second.integer ||
            other.text != kv.second.text)
            std::abort();
    }
    return 0;
}
