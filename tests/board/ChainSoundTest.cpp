// The board's sounds through the real sound facade and audio module, on OpenAL Soft's null backend.
#include "BoardFixture.h"

#include "engine/audio/Audio.h"
#include "engine/storage/FileReader.h"
#include "presentation/BoardSounds.h"
#include "presentation/SoundManager.h"

#include "tests/support/TempDir.h"
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ChainSoundTest : public BoardFixture {
  protected:
    void SetUp() override {
        // OpenAL Soft reads this variable when it initialises, so it has to be set before open()
        // below.
        setenv("ALSOFT_DRIVERS", "null", 1);
        root = makeTempDir("lumivex-board-sound-");
        fs::create_directories(root / "sound");
        // The three effects share one short clip, because the tests ask whether a sound plays and
        // not which one. copy_file makes no parent folders, which is why the sound folder is
        // created first.
        for (const char* file : {kSoundEffect_Hum, kSoundEffect_SelectGem, kSoundEffect_DeselectGem})
            fs::copy_file(fs::path(LUMIVEX_FIXTURES) / "data/blip.ogg", root / file,
                          fs::copy_options::overwrite_existing);
        // The file reader is shared by the whole program, so its root is kept here and put back in
        // TearDown.
        savedRoot = lx::FileReader::get()->getResourceRoot();
        lx::FileReader::get()->setResourceRoot(root.string());
        ASSERT_TRUE(lx::Audio::get()->open());
        SoundManager::get()->setMute(false);
        BoardFixture::SetUp();
        // As the battle screen hands them on.
        grid->setSoundObserver([this](const char* effect) {
            sounds.push_back(effect);
            PlayBoardSound(effect);
        });
    }
    void TearDown() override {
        // The board goes first, then the hum stops while the audio module is still open, and the
        // folder is deleted last, after the reader has stopped pointing at it.
        BoardFixture::TearDown();
        SoundManager::get()->stopHum();
        lx::Audio::get()->stopAll();
        lx::Audio::get()->close();
        lx::FileReader::get()->setResourceRoot(savedRoot);
        fs::remove_all(root);
    }
    // Asks the audio module about the sound's id, so it reports real playback and not a flag of
    // the facade.
    bool humming() const { return lx::Audio::get()->isPlaying(SoundManager::get()->humId); }

    fs::path root;
    std::string savedRoot;
};

TEST_F(ChainSoundTest, TheHumPlaysFromTheFirstGemUntilTheFingerLifts) {
    EXPECT_FALSE(humming());
    down(at(1, 1));
    EXPECT_TRUE(humming());
    move(at(2, 2));
    EXPECT_TRUE(humming());
    up(at(4, 4, 30, 30));
    EXPECT_FALSE(humming());
}

TEST_F(ChainSoundTest, APlatformCancelStopsTheHum) {
    down(at(3, 1));
    ASSERT_TRUE(humming());
    // The cancel goes straight to the touch dispatcher without a finger lift, so the hum has to
    // end on this path as well as on the one through up().
    lx::Director::get()->getTouchDispatcher()->touchCancelled(1);
    EXPECT_FALSE(humming());
}

} // namespace
