/*
 * Turns a named file into a parsed document in two gates, first the syntax and then the kind of
 * the root, and stops at the first one that fails.
 */
#include "data/JsonFile.h"

#include "engine/storage/FileReader.h"
#include "engine/storage/JsonText.h"

#include <cstdio>

namespace {

const char* kindOf(const rapidjson::Value& v) {
    if (v.IsObject()) return "an object";
    if (v.IsArray()) return "an array";
    if (v.IsString()) return "a text";
    if (v.IsNumber()) return "a number";
    if (v.IsBool()) return "true or false";
    // Null is the one JSON kind left once the five tests above have failed.
    return "null";
}

} // namespace

bool ReadJsonFile(const std::string& file, JsonRoot root, rapidjson::Document& doc) {
    std::string text = lx::FileReader::get()->getStringFromFile(file);
    std::string error;
    if (!lx::parseJson(text, doc, &error)) {
        std::printf("Could not parse JSON! (%s: %s)\n", file.c_str(), error.c_str());
        return false;
    }
    const char* wanted = root == JsonRoot::Object ? "an object" : "an array";
    // Valid text can still fail here: [1, 2] parses, but with Object wanted the message says the
    // root is an array where an object belongs.
    if (root == JsonRoot::Object ? !doc.IsObject() : !doc.IsArray()) {
        std::printf("Could not parse JSON! (%s: the root is %s where %s belongs)\n", file.c_str(),
                    kindOf(doc), wanted);
        return false;
    }
    return true;
}
