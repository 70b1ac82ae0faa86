// Reading a catalogue file: the whole text through the file reader, parsed by lx::parseJson (depth
// capped). A file that is missing, broken or whose root has the wrong kind is reported by name.
#pragma once

#include <rapidjson/document.h>

#include <string>

enum class JsonRoot { Object, Array };

// True with doc filled when the file parses and its root is of the wanted kind; otherwise prints
// "Could not parse JSON!" followed by the file's name and what is wrong (where the text stops
// parsing, or the kind of root found), and returns false.
bool ReadJsonFile(const std::string& file, JsonRoot root, rapidjson::Document& doc);
