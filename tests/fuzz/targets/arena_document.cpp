// The suspended arena battle, as the settings keep it. A document that reads must write a text that
// reads again.
#include "../FuzzSupport.h"

#include "battle/ArenaDocument.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ArenaDocument doc;
    std::string problem;
    if (!ArenaDocument::fromText(fuzz::text(data, size), doc, problem)) return 0;
    ArenaDocument again;
    if (!ArenaDocument::fromText(doc.toText(), again, problem)) std::abort();
    return 0;
}
