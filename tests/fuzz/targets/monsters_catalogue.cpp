// The monsters catalogue, read from a file as the game reads data/monsters.json.
#include "../FuzzSupport.h"

#include "engine/core/Ref.h"

#include "data/MonsterManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MonsterManager* catalogue = MonsterManager::get();
    catalogue->loadFile(fuzz::asResourceFile(data, size));
    catalogue->clear();
    lx::AutoreleasePool::drain(); // as a frame's end would
    return 0;
}
