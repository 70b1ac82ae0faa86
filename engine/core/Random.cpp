#include "engine/core/Random.h"

#include <ctime>

namespace lx {

namespace {
bool gHasOverride = false;
long gOverride = 0;
} // namespace

long clockSeed() {
    return gHasOverride ? gOverride : static_cast<long>(std::time(nullptr));
}
void setSeedOverride(long seed) {
    gHasOverride = true;
    gOverride = seed;
}
void clearSeedOverride() {
    gHasOverride = false;
}

} // namespace lx
