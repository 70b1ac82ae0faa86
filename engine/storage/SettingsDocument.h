// The settings document shared by the places it is kept (a file on the desktop, localStorage in the
// browser): one JSON object of integers and strings.
#pragma once

#include "engine/storage/UserSettings.h"

#include <map>
#include <string>

namespace lx {

// False when the text is not a JSON object; values that are neither integers nor strings are reported
// (naming `where` and the key) and skipped.
bool parseSettingsDocument(const std::string& text, const std::string& where,
                           std::map<std::string, UserSettings::Value>& out);
std::string serialiseSettingsDocument(const std::map<std::string, UserSettings::Value>& values);
// "20261223T120000Z": the suffix of a document kept aside because it could not be read.
std::string settingsUtcStamp();

} // namespace lx
