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

// Whether the file's Ogg pages run whole to the page that ends the stream: a file cut short decodes
// without an error, to as much of the sound as it still holds.
bool endsItsStream(const std::vector<uint8_t>& ogg);

} // namespace lx
