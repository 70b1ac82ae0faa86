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

} // namespace lx
