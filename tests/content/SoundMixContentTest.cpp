// The shipped sounds as the engine mixes them, recorded through OpenAL Soft's wave backend with its
// output limiter off (so that only the mix's own headroom counts): the chain hum starts and stops
// without a click, and volcanic's volley of ten meteor impacts over the flight loop does not clip.
#include "ContentTestSupport.h"

#include "presentation/SoundManager.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveRecording.h"

#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

namespace {

void sleepSeconds(double s) {
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

// OpenAL Soft reads its configuration once per process, so the tests of one run share the recording
// file; each opens the device (which starts the file afresh) and closes it again.
class SoundMixContentTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = new std::filesystem::path(makeTempDir("lumivex-mix-"));
        wav = new std::string(recordMixTo(dir->string(), 44100, "mono", "output-limiter = false\n"));
    }
    static void TearDownTestSuite() {
        std::filesystem::remove_all(*dir);
        delete dir;
        delete wav;
    }
    void SetUp() override {
        content::UseShippedResources();
        ASSERT_TRUE(lx::Audio::get()->open());
    }
    // Closes the device, which finishes the recording, and reads it.
    WaveRecording finish() {
        lx::Audio::get()->close();
        WaveRecording rec;
        EXPECT_TRUE(readWaveRecording(*wav, rec)) << "no recording at " << *wav;
        return rec;
    }
    static std::filesystem::path* dir;
    static std::string* wav;
};
std::filesystem::path* SoundMixContentTest::dir = nullptr;
std::string* SoundMixContentTest::wav = nullptr;

TEST_F(SoundMixContentTest, StartingAndStoppingTheHumDoesNotClick) {
    lx::Audio* audio = lx::Audio::get();
    ASSERT_TRUE(audio->preload(kSoundEffect_Hum));
    sleepSeconds(0.1);
    uint32_t hum = audio->play(kSoundEffect_Hum, true);
    ASSERT_NE(hum, lx::Audio::kInvalidId);
    sleepSeconds(0.4);
    audio->stop(hum);
    for (int i = 0; i < 20; ++i) { // the game's ticks, which let the fading voice go
        sleepSeconds(1.0 / 60);
        audio->update();
    }
    WaveRecording rec = finish();
    float jump = 0, loudest = 0;
    for (size_t i = 1; i < rec.mono.size(); ++i) {
        jump = std::max(jump, std::abs(rec.mono[i] - rec.mono[i - 1]));
        loudest = std::max(loudest, std::abs(rec.mono[i]));
    }
    EXPECT_GT(loudest, 0.1f) << "the hum was heard";
    EXPECT_LE(jump, 0.1f) << "largest sample-to-sample step of the recording, in full-scale units";
    EXPECT_LT(std::abs(rec.mono.back()), 1e-3f) << "the hum has stopped";
}

TEST_F(SoundMixContentTest, TenMeteorsOverTheFlightLoopDoNotClip) {
    lx::Audio* audio = lx::Audio::get();
    ASSERT_TRUE(audio->preload(kSoundEffect_PHFire));
    ASSERT_TRUE(audio->preload(kSoundEffect_PTravel));
    uint32_t travel = audio->play(kSoundEffect_PTravel, true);
    for (int i = 0; i < 10; ++i) { // volcanic launches one meteor every tenth of a second
        audio->play(kSoundEffect_PHFire);
        sleepSeconds(0.1);
    }
    sleepSeconds(0.8);
    audio->stop(travel);
    WaveRecording rec = finish();
    int clipped = 0;
    float loudest = 0;
    for (float v : rec.mono) {
        if (std::abs(v) >= 32767.0f / 32768.0f) ++clipped;
        loudest = std::max(loudest, std::abs(v));
    }
    EXPECT_GT(loudest, 0.2f) << "the volley was heard";
    EXPECT_EQ(clipped, 0) << "samples at full scale; the loudest reached " << loudest;
}

} // namespace
