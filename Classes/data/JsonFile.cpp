#include "data/JsonFile.h"

#include "engine/storage/FileReader.h"
#include "engine/storage/JsonText.h"

#include <cstdio>

bool ReadJsonFile(const std::string& file, JsonRoot root, rapidjson::Document& doc) {
    std::string text = lx::FileReader::get()->getStringFromFile(file);
    bool ok = lx::parseJson(text, doc) && (root == JsonRoot::Object ? doc.IsObject() : doc.IsArray());
    if (!ok) std::printf("Could not parse JSON! (%s)\n", file.c_str());
    return ok;
}
