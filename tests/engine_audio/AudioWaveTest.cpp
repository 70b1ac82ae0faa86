// Plays through OpenAL Soft's wave backend, which records everything it mixes to a WAV file, and reads
// the recording back: an effect is heard, a muted one is not, a looping one sounds until paused or
// stopped.
#include "engine/audio/Audio.h"
#include "engine/storage/FileReader.h"
#include "tests/support/WaveRecording.h"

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

// The tests wait in real time because the device mixes by the clock; the waits therefore set the
// lengths found in the recording.
void sleepSeconds(double s) {
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

// Stretches of sound (in seconds) found in 20 ms windows.
struct Segment {
    double start, length;
};
// Measures the loudness of each window and opens a segment at the first loud one and closes it at
// the next quiet one. trailingSilence receives the time from the last loud window to the end, or
// the whole length if nothing was loud. A last window that is not full is ignored.
std::vector<Segment> soundSegments(const WaveRecording& rec, double& trailingSilence) {
    // A fiftieth of a second: 441 samples at the 22050 Hz used below.
    const size_t window = size_t(rec.rate / 50);
    std::vector<Segment> out;
    bool inSound = false;
    double start = 0, lastSound = 0;
    for (size_t w = 0; (w + 1) * window <= rec.mono.size(); ++w) {
        double energy = 0;
        for (size_t i = w * window; i < (w + 1) * window; ++i)
            energy += double(rec.mono[i]) * rec.mono[i];
        // The root mean square of the window, so positive and negative samples do not cancel out.
        bool loud = std::sqrt(energy / double(window)) > 0.02;
        double t = double(w * window) / rec.rate;
        if (loud && !inSound) start = t;
        if (!loud && inSound) out.push_back({start, t - start});
        if (loud) lastSound = t + double(window) / rec.rate;
        inSound = loud;
    }
    double end = double(rec.mono.size()) / rec.rate;
    // Sound that lasts to the end of the recording meets no quiet window, so it is closed here.
    if (inSound) out.push_back({start, end - start});
    trailingSilence = end - lastSound;
    // Merge gaps shorter than 60 ms (a loop's seam may dip at a zero crossing of the fade).
    std::vector<Segment> merged;
    for (const Segment& s : out) {
        // The merged length runs from the first start to the second end, gap included. Segments
        // {1.00, 0.20} and {1.24, 0.30} are 0.04 s apart and become {1.00, 0.54}.
        if (!merged.empty() && s.start - (merged.back().start + merged.back().length) < 0.06)
            merged.back().length = s.start + s.length - merged.back().start;
        else
            merged.push_back(s);
    }
    return merged;
}

} // namespace

TEST(AudioWave, EffectsAreHeardLoopsSoundUntilStoppedPauseResumesAndMuteIsSilent) {
    // A writable array, because mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/lumivex-audio-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    // Arranged before open(), since that call starts the device that does the recording.
    const std::string dir = tmpl, wav = recordMixTo(dir, 22050, "stereo");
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
    // Longer than the tone, so it ends by itself and leaves a silence too wide for soundSegments
    // to merge with what follows.
    sleepSeconds(0.6);
    EXPECT_FALSE(audio->isPlaying(once)) << "a one-shot effect ends by itself";

    // The last argument is 0 here and 1 for the loop below. The voice is real, with a valid id,
    // but must leave no trace in the recording.
    uint32_t muted = audio->play("sound/tone.ogg", true, 1.0f, 0.0f, 0.0f);
    EXPECT_NE(muted, Audio::kInvalidId);
    sleepSeconds(0.5);
    audio->stop(muted);
    EXPECT_FALSE(audio->isPlaying(muted));

    uint32_t loop = audio->play("sound/tone.ogg", true, 1.0f, -0.5f, 1.0f);
    sleepSeconds(0.7);
    audio->pauseAll();
    // Well above the 0.06 s merge limit, so the pause splits the loop into two segments.
    sleepSeconds(0.4);
    EXPECT_TRUE(audio->isPlaying(loop)) << "a paused voice is kept for resuming";
    audio->resumeAll();
    sleepSeconds(0.7);
    EXPECT_TRUE(audio->isPlaying(loop)) << "a looping effect is still playing after several lengths";
    audio->stopAll();
    EXPECT_FALSE(audio->isPlaying(loop));
    // Silence recorded on purpose, for the check of the trailing part.
    sleepSeconds(0.5);
    // The device must be closed before the file is read, so that the recording is complete.
    audio->close();

    WaveRecording rec;
    ASSERT_TRUE(readWaveRecording(wav, rec)) << "no recording at " << wav;
    double trailing = 0;
    std::vector<Segment> segments = soundSegments(rec, trailing);
    for (const Segment& s : segments)
        std::printf("sound from %.2f s for %.2f s\n", s.start, s.length);
    // The three segments are the one-shot, the loop before the pause and the loop after it. An
    // ASSERT, as the checks below index them.
    ASSERT_EQ(segments.size(), 3u)
        << "expected the one-shot and the loop around its pause, and silence from the muted voice";
    // The tone lasts 0.25 s. The limits leave room for the 20 ms windows and for thread timing,
    // yet stay under the 0.5 s that two plays would take.
    EXPECT_GT(segments[0].length, 0.15);
    EXPECT_LT(segments[0].length, 0.45) << "the one-shot played once";
    EXPECT_GT(segments[1].length, 0.5) << "the loop kept sounding past its 0.25 s length";
    EXPECT_GT(segments[2].start - (segments[1].start + segments[1].length), 0.25) << "pause silences it";
    EXPECT_GT(segments[2].length, 0.5) << "resume brings the loop back";
    EXPECT_GT(trailing, 0.25) << "stop-all leaves silence";
    std::system(("rm -rf '" + dir + "'").c_str());
}

// Start-up leaves the device closed; the first sound opens it, whether it was left for that sound
// or already opening on its own thread, and closing before any sound leaves it closed.
TEST(AudioWave, TheDeviceLeftForItsFirstUseOpensForTheFirstSound) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    FileReader::get()->setResourceRoot(LUMIVEX_FIXTURES "/engine_audio");
    Audio* audio = Audio::get();
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "opening in the background" : "left for the first sound");
        // Each round has to begin with a closed device, and the first one leaves it open.
        audio->close();
        audio->openOnFirstUse();
        if (background) audio->openInBackground();
        // Neither call makes the device available by itself, even with the opening under way on
        // its thread; play() does that.
        EXPECT_FALSE(audio->isAvailable());
        EXPECT_NE(audio->play("sound/tone.ogg"), Audio::kInvalidId);
        EXPECT_TRUE(audio->isAvailable());
    }
    audio->close();
    audio->openOnFirstUse();
    audio->openInBackground();
    // Closing also withdraws the pending request: had it survived, the play() below would open the
    // device as it did in the loop.
    audio->close();
    EXPECT_FALSE(audio->isAvailable());
    EXPECT_EQ(audio->play("sound/tone.ogg"), Audio::kInvalidId) << "a closed device stays closed";
}
