// The process-wide randomness is POSIX lrand48. The game seeds it from the clock at two points;
// `--seed N` replaces the clock at both, so a run is reproducible. Seeding fills all 48 bits of the
// stream's state from a mix of the seed: srand48 would set only the high 32, and a draw modulo a
// small number reads low bits, so neighbouring seeds would play the same games.
#pragma once

namespace lx {

// Seconds since the epoch, or the --seed value when one was given.
long clockSeed();
void setSeedOverride(long seed);
void clearSeedOverride();
// Seeds lrand48 with seed48 from a well-mixed value of `seed`.
void seedRandom(long seed);

} // namespace lx
