// The level catalogue, read from a file as the game reads data/levels.json, and an arena round drawn
// from it.
#include "../FuzzSupport.h"

#include "data/LevelManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LevelManager levels(fuzz::asResourceFile(data, size));
    return 0;
}
