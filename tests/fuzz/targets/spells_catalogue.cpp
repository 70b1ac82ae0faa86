// The spells catalogue, read from a file as the game reads data/spells.json.
#include "../FuzzSupport.h"

#include "engine/core/Ref.h"

#include "data/SpellManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SpellManager* catalogue = SpellManager::get();
    catalogue->loadFile(fuzz::asResourceFile(data, size));
    catalogue->clear();
    lx::AutoreleasePool::drain(); // as a frame's end would
    return 0;
}
