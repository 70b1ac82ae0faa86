/*
 * Tests the player options as a layer over the stored user settings: load() reads the keys, the
 * getters return the values, and speed and volume are passed on to the Director and Audio
 * singletons. Each test has its own temporary directory, and restart() stands for quitting and
 * launching again. The parameterised suite stores one bad value at a time and checks that the
 * other options keep theirs.
 */
#include "data/PlayerOptions.h"

#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/storage/UserSettings.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include <filesystem>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

class PlayerOptionsTest : public testing::Test {
  protected:
    void SetUp() override {
        dir = makeTempDir("lumivex-options-");
        settings()->resetForTests();
        // The settings must be open before load(), which takes its values from them.
        settings()->open(dir.string());
        PlayerOptions::load();
    }
    void TearDown() override {
        // With the settings emptied, load() returns the options to their defaults, so nothing
        // carries over to the next test. The directory is removed last, once the settings have
        // been reset.
        settings()->resetForTests();
        PlayerOptions::load();
        lx::Director::get()->reset();
        std::filesystem::remove_all(dir);
    }
    // Writes the document and reads it back as the next launch would.
    void restart() {
        // Flushing comes before the reset because the values are read back from the document in
        // dir.
        settings()->flush();
        settings()->resetForTests();
        settings()->open(dir.string());
        PlayerOptions::load();
    }
    static lx::UserSettings* settings() { return lx::UserSettings::get(); }
    std::filesystem::path dir;
};

TEST_F(PlayerOptionsTest, AbsentKeysAreTheDefaultsThatPlayAsBefore) {
    EXPECT_EQ(PlayerOptions::volume(), 100);
    EXPECT_EQ(PlayerOptions::speed(), 1);
    EXPECT_FALSE(PlayerOptions::tapChain());
    EXPECT_FALSE(PlayerOptions::longPress());
    EXPECT_FALSE(PlayerOptions::reducedMotion());
    EXPECT_EQ(lx::Director::get()->getDisplaySpeed(), 1);
    EXPECT_FLOAT_EQ(lx::Audio::get()->getMasterGain(), 1.0f);
    // Defaults are supplied on reading and are not stored, so an untouched option stays absent
    // from the document.
    EXPECT_TRUE(settings()->all().empty()) << "reading the options writes nothing";
}

TEST_F(PlayerOptionsTest, EveryOptionSurvivesARestartAndReachesTheEngine) {
    PlayerOptions::setVolume(40);
    PlayerOptions::setSpeed(0);
    PlayerOptions::setTapChain(true);
    PlayerOptions::setLongPress(true);
    PlayerOptions::setReducedMotion(true);
    // Undoes what the setters may have passed to the engine, so the values checked after restart()
    // must come from load().
    lx::Director::get()->setDisplaySpeed(1);
    lx::Audio::get()->setMasterGain(1);
    restart();
    EXPECT_EQ(settings()->getInteger("option-volume"), 40);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(settings()->getInteger("option-speed", -1), 0);
    EXPECT_EQ(PlayerOptions::volume(), 40);
    EXPECT_EQ(PlayerOptions::speed(), 0);
    EXPECT_TRUE(PlayerOptions::tapChain());
    EXPECT_TRUE(PlayerOptions::longPress());
    EXPECT_TRUE(PlayerOptions::reducedMotion());
    EXPECT_EQ(lx::Director::get()->getDisplaySpeed(), lx::Director::kSpeedInstant);
    // Volume is a percentage and gain a fraction, so 40 becomes 0.4.
    EXPECT_FLOAT_EQ(lx::Audio::get()->getMasterGain(), 0.4f);
    PlayerOptions::setVolume(130);
    EXPECT_EQ(PlayerOptions::volume(), 100) << "volume is clamped";
}

struct BadValue {
    const char* key;
    int integer; // stored when text is null
    const char* text;
};

class BadOptionValueTest : public PlayerOptionsTest, public testing::WithParamInterface<BadValue> {};

TEST_P(BadOptionValueTest, IsIgnoredWithOneLineNamingTheKey) {
    const BadValue& bad = GetParam();
    // Speed 2 and tap chain on both differ from their defaults, so finding them after the restart
    // proves they were read. If the bad key is one of these two, the raw write below replaces it.
    PlayerOptions::setSpeed(2);
    PlayerOptions::setTapChain(true);
    // Writes straight to the settings, as the option setters could correct the value first;
    // setVolume, for one, clamps.
    if (bad.text)
        settings()->setString(bad.key, bad.text);
    else
        settings()->setInteger(bad.key, bad.integer);
    CaptureStdout();
    restart();
    std::string out = GetCapturedStdout();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find(bad.key), std::string::npos) << out;
    // The bad key falls back to its default; the others keep their stored values.
    std::string key = bad.key;
    EXPECT_EQ(PlayerOptions::volume(), 100);
    // For a stored speed of 3 this expects 1, while tap chain stays on. For a bad volume it
    // expects the stored 2.
    EXPECT_EQ(PlayerOptions::speed(), key == "option-speed" ? 1 : 2);
    EXPECT_EQ(PlayerOptions::tapChain(), key != "option-tap-chain");
    EXPECT_FALSE(PlayerOptions::longPress());
    EXPECT_FALSE(PlayerOptions::reducedMotion());
    EXPECT_TRUE(settings()->has(bad.key)) << "the document is left as it was";
}

// The cases cover numbers just outside the volume range of 0 to 100, text where a number belongs,
// unknown speeds, and switches holding something other than 0 or 1.
INSTANTIATE_TEST_SUITE_P(
    Values, BadOptionValueTest,
    testing::Values(BadValue{"option-volume", 101, nullptr}, BadValue{"option-volume", -1, nullptr},
                    BadValue{"option-volume", 0, "loud"}, BadValue{"option-speed", 3, nullptr},
                    BadValue{"option-speed", 8, nullptr}, BadValue{"option-tap-chain", 2, nullptr},
                    BadValue{"option-long-press", 0, "yes"}, BadValue{"option-reduced-motion", -1, nullptr}));

} // namespace
