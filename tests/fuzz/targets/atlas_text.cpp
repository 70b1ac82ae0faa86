// The texture-atlas text the skeletons and the game's sprite frames come from.
#include "../FuzzSupport.h"

#include "engine/core/Ref.h"
#include "engine/skeleton/Atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (lx::Atlas* atlas = lx::Atlas::parse(fuzz::text(data, size), "fuzz.atlas", "atli/")) {
        for (const lx::AtlasRegion& region : atlas->regions())
            atlas->findRegion(region.name);
    }
    lx::AutoreleasePool::drain(); // as a frame's end would
    return 0;
}
