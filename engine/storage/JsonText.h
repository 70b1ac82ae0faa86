// Every JSON text the game and the engine read (settings, the arena document, the catalogues,
// skeletons) is parsed here. The parse is iterative and refuses arrays and objects nested deeper than
// kJsonMaxDepth: RapidJSON's default parse recurses once per level, so a small file nested 200,000
// deep would overflow the stack before any reader could report it. Apart from that it accepts
// exactly what the default flags accept.
#pragma once

#include <rapidjson/document.h>

#include <string>

namespace lx {

// Our deepest file (a skeleton's timelines) nests 7 levels.
constexpr int kJsonMaxDepth = 64;

enum class JsonNumbers {
    Strict,       // a number too large for a double makes the text unreadable
    NullTooLarge, // such a number reads as null, so a reader can drop just that value
};

// True with doc holding the value when text is one JSON value; otherwise false with `error` (when
// given) saying why and where, for example "nested deeper than 64 levels at offset 64".
bool parseJson(const std::string& text, rapidjson::Document& doc, std::string* error = nullptr,
               JsonNumbers numbers = JsonNumbers::Strict);

} // namespace lx
