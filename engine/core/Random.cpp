#include "engine/core/Random.h"

#include <cstdint>
#include <cstdlib>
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

void seedRandom(long seed) {
    // SplitMix64's finaliser: every bit of the seed moves about half of the state's bits.
    uint64_t z = static_cast<uint64_t>(seed) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    unsigned short state[3] = {static_cast<unsigned short>(z), static_cast<unsigned short>(z >> 16),
                               static_cast<unsigned short>(z >> 32)};
    seed48(state);
}

} // namespace lx
