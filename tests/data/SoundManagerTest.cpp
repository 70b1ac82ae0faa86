/*
 * Checks which sounds the SoundManager starts, keeps or refuses, judged by voice ids and
 * Audio::isPlaying rather than by listening. The audio device is opened once for the suite, while
 * the effect files, the resource root and the mute state are set up again before each test.
 * SoundManager, Audio and FileReader are process-wide singletons, so what one test leaves behind
 * would reach the next. Tests that look at random numbers reseed the drand48 family, which the
 * death cries draw from.
 */
#include "presentation/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/storage/FileReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

// Runs the real audio path on OpenAL Soft's null backend, with every effect file a short blip
// copied into a scratch resource root (so a test can also take files away again).
class SoundManagerTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // OpenAL Soft picks its backend from this variable when it starts, so it has to be set
        // before open().
        setenv("ALSOFT_DRIVERS", "null", 1);
        root = makeTempDir("lumivex-sound-");
        fs::create_directories(root / "sound");
        ASSERT_TRUE(lx::Audio::get()->open());
    }
    static void TearDownTestSuite() {
        lx::Audio::get()->close();
        fs::remove_all(root);
    }
    void SetUp() override {
        // Copied anew for each test, since a test may have deleted some; without
        // overwrite_existing the copy would throw on the files that are still there.
        for (const char* file : kAll) {
            fs::copy_file(fs::path(LUMIVEX_FIXTURES) / "data/blip.ogg", root / file,
                          fs::copy_options::overwrite_existing);
        }
        lx::FileReader::get()->setResourceRoot(root.string());
        lx::FileReader::get()->setSearchPaths({});
        sound = SoundManager::get();
        // The mute flag lives in the singleton and would carry over from a test that stopped
        // halfway through.
        sound->setMute(false);
        sound->init();
    }
    void TearDown() override {
        sound->stopHum();
        sound->stopPTravel();
        sound->setMute(false);
        lx::Audio::get()->stopAll();
    }
    // Playback runs on the real clock, so this waits for real time to pass and then gives the
    // engine one update before voices are checked.
    static void settle(int ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        lx::Audio::get()->update();
    }

    // Static because SetUpTestSuite, which fills it, runs without a test object.
    static inline fs::path root;
    // Paths are relative to root and all lie in the one subfolder created for the suite. An effect
    // that a test expects to hear must be listed here, or there is no file to play.
    static inline const char* const kAll[] = {"sound/gem_select.ogg",
                                              "sound/gem_deselect.ogg",
                                              "sound/hum.ogg",
                                              "sound/fizzle.ogg",
                                              "sound/cast.ogg",
                                              "sound/ui_select.ogg",
                                              "sound/projectile_travel.ogg",
                                              "sound/humanoid_death_01.ogg"};
    SoundManager* sound = nullptr;
};

// Deleting the files tells a preloaded buffer from a fresh read: after loader_game(true) the
// effects still play, and after loader_game(false) neither buffer nor file is left, so playEffect
// returns kInvalidId.
TEST_F(SoundManagerTest, BattleSoundsAreKeptOnlyWhileLoaded) {
    // An ASSERT, because entries 0 and 4 are read right below.
    ASSERT_EQ(sound->gameSounds.size(), 5u);
    EXPECT_STREQ(sound->gameSounds[0], kSoundEffect_SelectGem);
    EXPECT_STREQ(sound->gameSounds[4], kSoundEffect_Cast);
    sound->loader_game(true);
    // With the files gone, only a preloaded buffer can still play.
    for (const char* file : sound->gameSounds)
        fs::remove(root / file);
    for (const char* file : sound->gameSounds) {
        EXPECT_NE(sound->playEffect(file), lx::Audio::kInvalidId) << file;
    }
    sound->loader_game(false);
    for (const char* file : sound->gameSounds) {
        EXPECT_EQ(sound->playEffect(file), lx::Audio::kInvalidId) << file;
    }
}

TEST_F(SoundManagerTest, MuteSilencesEverythingAndStopsTheHum) {
    sound->startHum();
    ASSERT_TRUE(lx::Audio::get()->isPlaying(sound->humId));
    uint32_t effect = sound->playEffect(kSoundEffect_UISelect);
    EXPECT_NE(effect, lx::Audio::kInvalidId);
    sound->toggleMute();
    EXPECT_TRUE(sound->getMute());
    EXPECT_FALSE(lx::Audio::get()->isPlaying(sound->humId));
    EXPECT_EQ(sound->playEffect(kSoundEffect_UISelect), lx::Audio::kInvalidId);
    // Comparing the id before and after shows that a muted startHum leaves humId untouched,
    // whatever value the mute left in it.
    uint32_t humBefore = sound->humId;
    sound->startHum();
    sound->startPTravel();
    EXPECT_EQ(sound->humId, humBefore);
    EXPECT_FALSE(lx::Audio::get()->isPlaying(sound->travelId));
    // Muted death cries draw nothing from the random stream.
    srand48(99);
    // The first number of seed 99. If it is still the next one after reseeding and two cries, the
    // cries took none.
    long first = lrand48();
    srand48(99);
    sound->humanoidDeath();
    sound->animalDeath();
    EXPECT_EQ(lrand48(), first);
    sound->toggleMute();
    EXPECT_FALSE(sound->getMute());
}

TEST_F(SoundManagerTest, LoopsKeepPlayingAndRestartingLeavesOne) {
    sound->startHum();
    // Copied, because the second startHum overwrites humId and the old voice could no longer be
    // asked about.
    uint32_t first = sound->humId;
    sound->startHum();
    uint32_t second = sound->humId;
    EXPECT_NE(first, second);
    EXPECT_FALSE(lx::Audio::get()->isPlaying(first));
    // The blip lasts 0.05 s; a loop is still going well after that, a single play is not.
    uint32_t once = sound->playEffect(kSoundEffect_UISelect);
    sound->startPTravel();
    // Eight times the length of the blip, so a single play has ended long before.
    settle(400);
    EXPECT_TRUE(lx::Audio::get()->isPlaying(second));
    EXPECT_TRUE(lx::Audio::get()->isPlaying(sound->travelId));
    EXPECT_FALSE(lx::Audio::get()->isPlaying(once));
    sound->stopHum();
    sound->stopPTravel();
    EXPECT_FALSE(lx::Audio::get()->isPlaying(second));
    EXPECT_FALSE(lx::Audio::get()->isPlaying(sound->travelId));
}

TEST_F(SoundManagerTest, NoneIsSilentAndEachDeathCryTakesOneDraw) {
    EXPECT_EQ(kSoundEffect_None, nullptr);
    EXPECT_EQ(sound->playEffect(kSoundEffect_None), lx::Audio::kInvalidId);
    srand48(7);
    // The first number is thrown away, as it is the one a cry will use up. If the next number
    // after a cry is the second, exactly one was drawn; none would leave the first, two would give
    // the third.
    lrand48();
    long second = lrand48();
    long third = lrand48();
    srand48(7);
    sound->humanoidDeath();
    EXPECT_EQ(lrand48(), second);
    srand48(7);
    sound->animalDeath();
    EXPECT_EQ(lrand48(), second);
    EXPECT_EQ(lrand48(), third);
}
