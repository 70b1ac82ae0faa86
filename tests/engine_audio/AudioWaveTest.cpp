// Plays through OpenAL Soft's wave backend, which records everything it mixes to a WAV file, and reads
// the recording back: an effect is heard, a muted one is not, a looping one sounds until paused or
// stopped.
#include "engine/audio/Audio.h"
#include "engine/storage/FileReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

using namespace lx;

namespace {

void sleepSeconds(double s) {
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

struct Recording {
    int rate = 0, channels = 0;
    std::vector<float> mono; // one value per frame, -1..1
};

uint32_t le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

bool readWav(const std::string& path, Recording& rec) {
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

// Stretches of sound (in seconds) found in 20 ms windows.
struct Segment {
    double start, length;
};
std::vector<Segment> soundSegments(const Recording& rec, double& trailingSilence) {
    const size_t window = size_t(rec.rate / 50);
    std::vector<Segment> out;
    bool inSound = false;
    double start = 0, lastSound = 0;
    for (size_t w = 0; (w + 1) * window <= rec.mono.size(); ++w) {
        double energy = 0;
        for (size_t i = w * window; i < (w + 1) * window; ++i)
            energy += double(rec.mono[i]) * rec.mono[i];
        bool loud = std::sqrt(energy / double(window)) > 0.02;
        double t = double(w * window) / rec.rate;
        if (loud && !inSound) start = t;
        if (!loud && inSound) out.push_back({start, t - start});
        if (loud) lastSound = t + double(window) / rec.rate;
        inSound = loud;
    }
    double end = double(rec.mono.size()) / rec.rate;
    if (inSound) out.push_back({start, end - start});
    trailingSilence = end - lastSound;
    // Merge gaps shorter than 60 ms (a loop's seam may dip at a zero crossing of the fade).
    std::vector<Segment> merged;
    for (const Segment& s : out) {
        if (!merged.empty() && s.start - (merged.back().start + merged.back().length) < 0.06)
            merged.back().length = s.start + s.length - merged.back().start;
        else
            merged.push_back(s);
    }
    return merged;
}

} // namespace

TEST(AudioWave, EffectsAreHeardLoopsSoundUntilStoppedPauseResumesAndMuteIsSilent) {
    char tmpl[] = "/tmp/lumivex-audio-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl, wav = dir + "/mix.wav", conf = dir + "/alsoft.conf";
    std::ofstream(conf)
        << "[general]\ndrivers = wave\nfrequency = 22050\nchannels = stereo\nsample-type = int16\n"
           "[wave]\nfile = "
        << wav << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    FileReader::get()->setResourceRoot(LUMIVEX_FIXTURES "/engine_audio");

    Audio* audio = Audio::get();
    ASSERT_TRUE(audio->open());
    ASSERT_TRUE(audio->preload("sound/tone.ogg"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(audio->preload("sound/broken.ogg"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("sound/broken.ogg"), std::string::npos);

    sleepSeconds(0.2);
    uint32_t once = audio->play("sound/tone.ogg"); // 0.25 s
    EXPECT_NE(once, Audio::kInvalidId);
    EXPECT_TRUE(audio->isPlaying(once));
    sleepSeconds(0.6);
    EXPECT_FALSE(audio->isPlaying(once)) << "a one-shot effect ends by itself";

    uint32_t muted = audio->play("sound/tone.ogg", true, 1.0f, 0.0f, 0.0f);
    EXPECT_NE(muted, Audio::kInvalidId);
    sleepSeconds(0.5);
    audio->stop(muted);
    EXPECT_FALSE(audio->isPlaying(muted));

    uint32_t loop = audio->play("sound/tone.ogg", true, 1.0f, -0.5f, 1.0f);
    sleepSeconds(0.7);
    audio->pauseAll();
    sleepSeconds(0.4);
    EXPECT_TRUE(audio->isPlaying(loop)) << "a paused voice is kept for resuming";
    audio->resumeAll();
    sleepSeconds(0.7);
    EXPECT_TRUE(audio->isPlaying(loop)) << "a looping effect is still playing after several lengths";
    audio->stopAll();
    EXPECT_FALSE(audio->isPlaying(loop));
    sleepSeconds(0.5);
    audio->close();

    Recording rec;
    ASSERT_TRUE(readWav(wav, rec)) << "no recording at " << wav;
    double trailing = 0;
    std::vector<Segment> segments = soundSegments(rec, trailing);
    for (const Segment& s : segments)
        std::printf("sound from %.2f s for %.2f s\n", s.start, s.length);
    ASSERT_EQ(segments.size(), 3u)
        << "expected the one-shot and the loop around its pause, and silence from the muted voice";
    EXPECT_GT(segments[0].length, 0.15);
    EXPECT_LT(segments[0].length, 0.45) << "the one-shot played once";
    EXPECT_GT(segments[1].length, 0.5) << "the loop kept sounding past its 0.25 s length";
    EXPECT_GT(segments[2].start - (segments[1].start + segments[1].length), 0.25) << "pause silences it";
    EXPECT_GT(segments[2].length, 0.5) << "resume brings the loop back";
    EXPECT_GT(trailing, 0.25) << "stop-all leaves silence";
    std::system(("rm -rf '" + dir + "'").c_str());
}
