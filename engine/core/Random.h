// The process-wide randomness is POSIX lrand48. The game seeds it from the clock at two points;
// `--seed N` replaces the clock at both, so a run is reproducible.
#pragma once

namespace lx {

// Seconds since the epoch, or the --seed value when one was given.
long clockSeed();
void setSeedOverride(long seed);
void clearSeedOverride();

} // namespace lx
