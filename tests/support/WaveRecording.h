// OpenAL Soft's wave backend records everything it mixes to a WAV file: these helpers point the
// library at such a recording (before the audio device is opened) and read it back, one value per
// frame (channels averaged), in full-scale units.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct WaveRecording {
    int rate = 0, channels = 0;
    std::vector<float> mono;
};

// Writes the configuration into dir and selects it; extra lines go into its [general] section.
inline std::string recordMixTo(const std::string& dir, int rate, const std::string& channels,
                               const std::string& extra = "") {
    const std::string wav = dir + "/mix.wav", conf = dir + "/alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers = wave\nfrequency = " << rate << "\nchannels = " << channels
                        << "\nsample-type = int16\n"
                        << extra << "[wave]\nfile = " << wav << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    return wav;
}

inline bool readWaveRecording(const std::string& path, WaveRecording& rec) {
    auto le32 = [](const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); };
    auto le16 = [](const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); };
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return false;
    int format = 0, bits = 0;
    for (size_t pos = 12; pos + 8 <= b.size();) {
        uint32_t size = le32(&b[pos + 4]);
        const uint8_t* body = &b[pos + 8];
        size_t avail = std::min<size_t>(size, b.size() - pos - 8);
        if (std::memcmp(&b[pos], "fmt ", 4) == 0 && avail >= 16) {
            format = le16(body);
            rec.channels = le16(body + 2);
            rec.rate = int(le32(body + 4));
            bits = le16(body + 14);
            if (format == 0xFFFE && avail >= 26) format = le16(body + 24); // extensible: sub-format
        } else if (std::memcmp(&b[pos], "data", 4) == 0 && rec.channels > 0) {
            size_t frameBytes = size_t(rec.channels) * size_t(bits / 8);
            for (size_t i = 0; i + frameBytes <= avail; i += frameBytes) {
                float sum = 0;
                for (int c = 0; c < rec.channels; ++c) {
                    const uint8_t* s = body + i + size_t(c) * size_t(bits / 8);
                    if (format == 1 && bits == 16)
                        sum += float(int16_t(le16(s))) / 32768.0f;
                    else if (format == 3 && bits == 32) {
                        float v;
                        std::memcpy(&v, s, 4);
                        sum += v;
                    }
                }
                rec.mono.push_back(sum / float(rec.channels));
            }
        }
        pos += 8 + size + (size & 1);
    }
    return rec.rate > 0 && !rec.mono.empty();
}
