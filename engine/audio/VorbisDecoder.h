// Ogg Vorbis to 16-bit PCM, whole file at once (the game's sounds are short effects).
#pragma once

#include <cstdint>
#include <vector>

namespace lx {

struct DecodedSound {
    int channels = 0;
    int sampleRate = 0;
    std::vector<int16_t> samples; // interleaved
};

bool decodeVorbis(const std::vector<uint8_t>& ogg, DecodedSound& out);

} // namespace lx
