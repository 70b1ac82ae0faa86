// A skeleton export as another editor might write it: read, then every animation played through
// (a reader's slip often shows only when its data is applied).
#include "../FuzzSupport.h"

#include "engine/skeleton/SkeletonInstance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto skeleton = lx::SkeletonData::parse(fuzz::text(data, size), "fuzz.json", 1);
    if (!skeleton) return 0;
    for (const lx::Animation& animation : skeleton->animations) {
        lx::SkeletonInstance instance(skeleton);
        instance.setAnimation(0, animation.name, true);
        for (int frame = 0; frame < 8; ++frame)
            instance.update(0.25f);
    }
    return 0;
}
