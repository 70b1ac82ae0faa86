// The one translation unit that compiles stb_vorbis.
#include "engine/audio/VorbisDecoder.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb_vorbis.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <cstdlib>
#include <cstring>

namespace lx {

bool decodeVorbis(const std::vector<uint8_t>& ogg, DecodedSound& out) {
    if (ogg.empty()) return false;
    int channels = 0, rate = 0;
    short* samples = nullptr;
    int frames = stb_vorbis_decode_memory(ogg.data(), int(ogg.size()), &channels, &rate, &samples);
    if (frames <= 0 || !samples) {
        std::free(samples);
        return false;
    }
    out.channels = channels;
    out.sampleRate = rate;
    out.samples.assign(samples, samples + size_t(frames) * size_t(channels));
    std::free(samples);
    return true;
}

bool endsItsStream(const std::vector<uint8_t>& ogg) {
    // Each page: "OggS", version, header type (its bit of value 4 marks the last page), 20 more bytes, the
    // number of lacing values at byte 26, the lacing values, then the sum of them in bytes of data.
    constexpr size_t kHeader = 27;
    constexpr uint8_t kEndOfStream = 0x04;
    size_t at = 0;
    bool last = false;
    while (at + kHeader <= ogg.size() && std::memcmp(&ogg[at], "OggS", 4) == 0) {
        size_t lacing = ogg[at + 26], length = kHeader + lacing;
        if (at + length > ogg.size()) return false;
        for (size_t i = 0; i < lacing; ++i)
            length += ogg[at + kHeader + i];
        last = (ogg[at + 5] & kEndOfStream) != 0;
        at += length;
    }
    return last && at == ogg.size();
}

} // namespace lx
