// Sounds decode and keep to their length and loudness; separate pictures exist at the sizes the
// screens assume.
#include "ContentTestSupport.h"

#include "presentation/SoundManager.h"

#include "engine/audio/VorbisDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

// One sound under test. The file field points at the game's own name constant rather than copying
// it, so a test gets the name only when it dereferences the field. maxSeconds is an inclusive
// upper limit, and loop selects the entries that the seam test examines.
struct SoundCase {
    const char* const* file;
    float maxSeconds;
    bool loop;
};

// A sound missing from this table is checked by none of the sound tests, which all walk it. A new
// looping sound needs true in the last column, or its seam goes unexamined.
const SoundCase kSounds[] = {
    {&kSoundEffect_SelectGem, 0.3f, false}, {&kSoundEffect_DeselectGem, 0.3f, false},
    {&kSoundEffect_Hum, 4, true},           {&kSoundEffect_Cast, 1, false},
    {&kSoundEffect_Fizzle, 1, false},       {&kSoundEffect_LevelWin, 3, false},
    {&kSoundEffect_LevelLose, 3, false},    {&kSoundEffect_PTravel, 4, true},
    {&kSoundEffect_PHAir, 1, false},        {&kSoundEffect_PHEarth, 1, false},
    {&kSoundEffect_PHFire, 1, false},       {&kSoundEffect_PHIce, 1, false},
    {&kSoundEffect_PHWater, 1, false},      {&kSoundEffect_Thwack, 1, false},
    {&kSoundEffect_Bite, 1, false},         {&kSoundEffect_HD1, 1, false},
    {&kSoundEffect_HD2, 1, false},          {&kSoundEffect_HD3, 1, false},
    {&kSoundEffect_HD4, 1, false},          {&kSoundEffect_AD1, 1, false},
    {&kSoundEffect_AD2, 1, false},          {&kSoundEffect_SHeal, 1, false},
    {&kSoundEffect_SRainbow, 1, false},     {&kSoundEffect_SRumble, 1, false},
    {&kSoundEffect_SZap, 1, false},         {&kSoundEffect_SPhase, 1, false},
    {&kSoundEffect_SUnphase, 1, false},     {&kSoundEffect_SWhistle, 1, false},
    {&kSoundEffect_UISelect, 0.3f, false},  {&kSoundEffect_UISelectMinor, 0.3f, false},
    {&kSoundEffect_UIBack, 0.3f, false},
};

// Reads and decodes one sound into floats from -1 up to just under 1. A failed read or a failed
// decode both give an empty vector, so callers must test for that before measuring. Channels are
// not separated, and the filters that use the result treat it as a single signal.
std::vector<float> decodeShipped(const char* file) {
    std::vector<uint8_t> bytes;
    lx::DecodedSound sound;
    if (!lx::FileReader::get()->readBytes(file, bytes) || !lx::decodeVorbis(bytes, sound)) return {};
    std::vector<float> out;
    for (int16_t s : sound.samples)
        out.push_back(float(s) / 32768.0f);
    return out;
}

TEST(MediaContentTest, EverySoundDecodesAsShortMonoUnderFullScale) {
    content::UseShippedResources();
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(*c.file);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(lx::FileReader::get()->readBytes(*c.file, bytes));
        lx::DecodedSound sound;
        ASSERT_TRUE(lx::decodeVorbis(bytes, sound));
        EXPECT_EQ(sound.channels, 1);
        EXPECT_EQ(sound.sampleRate, 44100);
        ASSERT_FALSE(sound.samples.empty());
        // Samples divided by rate is a duration only for one channel, as expected above. For
        // example, 13230 samples at 44100 Hz last 0.3 seconds, just within the limit of the
        // interface sounds.
        float seconds = float(sound.samples.size()) / float(sound.sampleRate);
        EXPECT_LE(seconds, c.maxSeconds);
        int peak = 0;
        for (int16_t s : sound.samples)
            peak = std::max(peak, std::abs(int(s)));
        // Samples are widened to int before abs, so -32768 becomes 32768 instead of overflowing 16
        // bits. A single sample at either end of the range fails the sound.
        EXPECT_LT(peak, 32767) << "clipped";
    }
}

// Perceived loudness as ITU-R BS.1770 weighs it (a high shelf for the head, a low cut), over the
// loudest 400 ms of a sound (all of it when shorter), in LUFS; and the level of what a phone's small
// speaker plays, the part above 500 Hz, against the whole.
struct Biquad {
    // Coefficients are stored already divided by a0, which is why there is no a0 field and run
    // never divides.
    double b0, b1, b2, a1, a2;
    // Filters the whole signal from a silent start, each output built from the current input, the
    // two inputs before it and the two previous outputs. The input is left untouched, so filters
    // can be chained by feeding one result to the next.
    std::vector<double> run(const std::vector<double>& x) const {
        std::vector<double> y(x.size());
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            y[i] = b0 * x[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            // The older value must be shifted before the newer one is overwritten, or both delays
            // would hold the same sample.
            x2 = x1, x1 = x[i], y2 = y1, y1 = y[i];
        }
        return y;
    }
    static Biquad make(double b0, double b1, double b2, double a0, double a1, double a2) {
        return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
    }
    // The coefficients assume 44100 Hz, so a sound at another rate would be cut at the wrong
    // frequency. The three b terms add up to zero, which removes a constant offset completely.
    static Biquad highPass(double fc, double q) {
        double w = 2 * M_PI * fc / 44100, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        return make((1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
    }
    // Leaves low frequencies at gain 1 and raises high ones by gainDb. The division by 40 makes a
    // the square root of the final gain: for 4 dB, a is about 1.259 and the top is raised by a
    // squared, about 1.585.
    static Biquad highShelf(double fc, double gainDb, double q) {
        double a = std::pow(10, gainDb / 40), w = 2 * M_PI * fc / 44100, cw = std::cos(w);
        double alpha = std::sin(w) / (2 * q), sa = std::sqrt(a);
        return make(a * ((a + 1) + (a - 1) * cw + 2 * sa * alpha), -2 * a * ((a - 1) + (a + 1) * cw),
                    a * ((a + 1) + (a - 1) * cw - 2 * sa * alpha), (a + 1) - (a - 1) * cw + 2 * sa * alpha,
                    2 * ((a - 1) - (a + 1) * cw), (a + 1) - (a - 1) * cw - 2 * sa * alpha);
    }
};

// The shelf and the low cut run in sequence, then the loudest window's mean square is turned into
// decibels. Running sums make each window one subtraction, whatever its length.
double loudnessLufs(const std::vector<float>& samples) {
    std::vector<double> x(samples.begin(), samples.end());
    x = Biquad::highShelf(1681.974450955533, 3.99984385397, 0.7071752369554193).run(x);
    x = Biquad::highPass(38.13547087613982, 0.5003270373253953).run(x);
    std::vector<double> sums(x.size() + 1, 0);
    for (size_t i = 0; i < x.size(); ++i)
        sums[i + 1] = sums[i] + x[i] * x[i];
    // At 44100 Hz, 17640 samples are 400 ms and 441 are 10 ms. A shorter sound makes n its whole
    // length, so the loop below runs for one window.
    const size_t n = std::min<size_t>(x.size(), 17640), hop = 441;
    double best = 0;
    for (size_t i = 0; i + n <= x.size(); i += hop)
        best = std::max(best, (sums[i + n] - sums[i]) / double(n));
    // The tiny addend keeps the logarithm finite for silence, which comes out near -200.7.
    return -0.691 + 10 * std::log10(best + 1e-20);
}

// Two second-order filters with these two q values together form a fourth-order Butterworth high
// pass, steeper than one alone. The result is an energy ratio: 0 dB means everything lies above
// 500 Hz, and the -12 dB limit used below is about 6 percent.
double above500Db(const std::vector<float>& samples) {
    std::vector<double> x(samples.begin(), samples.end());
    std::vector<double> y = Biquad::highPass(500, 1.3065630).run(Biquad::highPass(500, 0.5411961).run(x));
    double all = 0, high = 0;
    for (size_t i = 0; i < x.size(); ++i)
        all += x[i] * x[i], high += y[i] * y[i];
    return 10 * std::log10((high + 1e-20) / (all + 1e-20));
}

TEST(MediaContentTest, EverySoundIsAsLoudAsTheOthersAndHeardOnAPhoneSpeaker) {
    content::UseShippedResources();
    // Both start beyond ordinary levels so that the first sound replaces them: at -14 LUFS, both
    // become -14.
    double quietest = 0, loudest = -100;
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(*c.file);
        std::vector<float> x = decodeShipped(*c.file);
        ASSERT_FALSE(x.empty());
        double lufs = loudnessLufs(x);
        quietest = std::min(quietest, lufs);
        loudest = std::max(loudest, lufs);
        EXPECT_GE(above500Db(x), -12.0) << "its energy lies where a phone's speaker plays almost nothing";
    }
    // Only the spread is limited, not the absolute level, so one outlier fails the test for the
    // whole set.
    EXPECT_LE(loudest - quietest, 4.0) << "from " << quietest << " to " << loudest << " LUFS";
}

TEST(MediaContentTest, LoopsJoinWithoutAClick) {
    content::UseShippedResources();
    for (const SoundCase& c : kSounds) {
        if (!c.loop) continue;
        SCOPED_TRACE(*c.file);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(lx::FileReader::get()->readBytes(*c.file, bytes));
        lx::DecodedSound sound;
        ASSERT_TRUE(lx::decodeVorbis(bytes, sound));
        const std::vector<int16_t>& s = sound.samples;
        // Guarantees that the 441 samples read at each end below exist and do not overlap.
        ASSERT_GT(s.size(), 1000u);
        // The jump from the last sample back to the first is no larger than the signal's own
        // ordinary sample-to-sample steps, and the loop neither starts nor ends in silence.
        std::vector<int> steps;
        for (size_t i = 1; i < s.size(); ++i)
            steps.push_back(std::abs(int(s[i]) - int(s[i - 1])));
        std::sort(steps.begin(), steps.end());
        // The 99th percentile, so a few steep jumps cannot loosen the limit. With 44099 steps the
        // index is 43658.
        int typical = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(int(s.back()) - int(s.front())), typical);
        int edge = 0;
        for (size_t i = 0; i < 441; ++i)
            edge = std::max({edge, std::abs(int(s[i])), std::abs(int(s[s.size() - 1 - i]))});
        EXPECT_GT(edge, 1000) << "a fade at the seam would be heard as a gap";
    }
}

TEST(MediaContentTest, EveryBackgroundHasTheGraveyardsPixelSizeAndAnHdCopyOfTwiceIt) {
    content::UseShippedResources();
    std::set<std::string> files = {"bg_graveyard1.png", "bg_lab1.png", "bg_arena.png"};
    rapidjson::Document levels;
    ASSERT_TRUE(content::ReadJson("data/levels.json", levels));
    for (const auto& level : levels.GetObject())
        files.insert(std::string("bg_") + level.value["bg"].GetString() + ".png");
    // Three names are fixed above and the set drops duplicates, so the levels must add at least
    // one more.
    EXPECT_GE(files.size(), 4u);
    content::PixelSize reference = content::PngSize(content::ResourceDir() + "/large/bg_graveyard1.png");
    // PngSize gives zeros for an unreadable file; stopping here also protects the division below.
    ASSERT_GT(reference.width, 0);
    EXPECT_NEAR(float(reference.width) / float(reference.height), 2.1f, 0.1f);
    for (const std::string& f : files) {
        content::PixelSize size = content::PngSize(content::ResourceDir() + "/large/" + f);
        EXPECT_EQ(size.width, reference.width) << f;
        EXPECT_EQ(size.height, reference.height) << f;
        // hd screens draw the copy at the base picture's size: only twice the pixels keep it sharp
        // without moving a figure.
        std::string hd = f.substr(0, f.size() - 4) + "-hd.png";
        // The four characters of ".png" were cut off, so bg_arena.png is paired with
        // bg_arena-hd.png. A missing copy reads as zero by zero and fails both checks.
        content::PixelSize hdSize = content::PngSize(content::ResourceDir() + "/large/" + hd);
        EXPECT_EQ(hdSize.width, 2 * reference.width) << hd;
        EXPECT_EQ(hdSize.height, 2 * reference.height) << hd;
    }
}

TEST(MediaContentTest, TheMapHoldsEveryLevelNode) {
    content::UseShippedResources();
    content::PixelSize map = content::PngSize(content::ResourceDir() + "/large/map.png");
    EXPECT_EQ(map.width, 602);
    rapidjson::Document levels;
    ASSERT_TRUE(content::ReadJson("data/levels.json", levels));
    for (const auto& level : levels.GetObject()) {
        // Node positions are compared directly with the map's pixels, 12 clear of each edge: x
        // must lie between 12 and 590. The margin is equal at both ends, so the check holds
        // whichever way y runs.
        float x = level.value["x"].GetFloat(), y = level.value["y"].GetFloat();
        EXPECT_GT(x, 12) << level.name.GetString();
        EXPECT_LT(x, map.width - 12) << level.name.GetString();
        EXPECT_GT(y, 12) << level.name.GetString();
        EXPECT_LT(y, map.height - 12) << level.name.GetString();
    }
}

} // namespace
