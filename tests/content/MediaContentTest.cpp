// Sounds decode and keep to their length and loudness; separate pictures exist at the sizes the
// screens assume.
#include "ContentTestSupport.h"

#include "presentation/SoundManager.h"

#include "engine/audio/VorbisDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

struct SoundCase {
    const char* const* file;
    float maxSeconds;
    bool loop;
};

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

TEST(MediaContentTest, EverySoundDecodesAsShortMonoWithPeaksNearFullScale) {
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
        float seconds = float(sound.samples.size()) / float(sound.sampleRate);
        EXPECT_LE(seconds, c.maxSeconds);
        int peak = 0;
        for (int16_t s : sound.samples)
            peak = std::max(peak, std::abs(int(s)));
        float db = 20 * std::log10(float(peak) / 32768.0f);
        EXPECT_LE(db, 0.0f);
        EXPECT_GE(db, -6.0f) << "too quiet beside the others";
    }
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
        ASSERT_GT(s.size(), 1000u);
        // The jump from the last sample back to the first is no larger than the signal's own
        // ordinary sample-to-sample steps, and the loop neither starts nor ends in silence.
        std::vector<int> steps;
        for (size_t i = 1; i < s.size(); ++i)
            steps.push_back(std::abs(int(s[i]) - int(s[i - 1])));
        std::sort(steps.begin(), steps.end());
        int typical = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(int(s.back()) - int(s.front())), typical);
        int edge = 0;
        for (size_t i = 0; i < 441; ++i)
            edge = std::max({edge, std::abs(int(s[i])), std::abs(int(s[s.size() - 1 - i]))});
        EXPECT_GT(edge, 1000) << "a fade at the seam would be heard as a gap";
    }
}

TEST(MediaContentTest, EveryBackgroundHasTheGraveyardsPixelSize) {
    content::UseShippedResources();
    std::set<std::string> files = {"bg_graveyard1.png", "bg_lab1.png", "bg_arena.png"};
    rapidjson::Document levels;
    ASSERT_TRUE(content::ReadJson("data/levels.json", levels));
    for (const auto& level : levels.GetObject())
        files.insert(std::string("bg_") + level.value["bg"].GetString() + ".png");
    EXPECT_GE(files.size(), 4u);
    content::PixelSize reference = content::PngSize(content::ResourceDir() + "/large/bg_graveyard1.png");
    ASSERT_GT(reference.width, 0);
    EXPECT_NEAR(float(reference.width) / float(reference.height), 2.1f, 0.1f);
    for (const std::string& f : files) {
        content::PixelSize size = content::PngSize(content::ResourceDir() + "/large/" + f);
        EXPECT_EQ(size.width, reference.width) << f;
        EXPECT_EQ(size.height, reference.height) << f;
    }
}

TEST(MediaContentTest, TheMapHoldsEveryLevelNode) {
    content::UseShippedResources();
    content::PixelSize map = content::PngSize(content::ResourceDir() + "/large/map.png");
    EXPECT_EQ(map.width, 602);
    rapidjson::Document levels;
    ASSERT_TRUE(content::ReadJson("data/levels.json", levels));
    for (const auto& level : levels.GetObject()) {
        float x = level.value["x"].GetFloat(), y = level.value["y"].GetFloat();
        EXPECT_GT(x, 12) << level.name.GetString();
        EXPECT_LT(x, map.width - 12) << level.name.GetString();
        EXPECT_GT(y, 12) << level.name.GetString();
        EXPECT_LT(y, map.height - 12) << level.name.GetString();
    }
    content::PixelSize smoke = content::PngSize(content::ResourceDir() + "/large/smokey.png");
    EXPECT_EQ(smoke.width, 640) << "320 points at two pixels a point";
}

} // namespace
