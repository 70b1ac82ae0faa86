// The battle backgrounds at both densities: where the hd atlas is drawn the game shows the hd copy
// of a background, at the base picture's size, so the scenery's scale and the backdrop's drawn size
// are the same as with the base picture; a missing or broken copy leaves the base picture, said once.
#include "FixtureArt.h"
#include "ScreenFixture.h"

#include "battle/Game.h"
#include "data/LevelManager.h"
#include "presentation/GameScenery.h"
#include "shell/Backgrounds.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/storage/FileReader.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Backdrop {
    float sceneryScale = 0;
    lx::Size drawn;
    std::string picture;
};

class BackgroundDensityTest : public ScreenTest {
  protected:
    static std::string large(const std::string& file) {
        return lx::FileReader::get()->getResourceRoot() + "/large/" + file;
    }
    // A fresh set of screens, as after a start, so that the frame measures its picture again.
    void restart() {
        scene = lx::Scene::create();
        ASSERT_TRUE(GameController::init(scene));
        lx::Director::get()->runWithScene(scene);
        controller()->setState(kState_Map);
        settle();
    }
    Backdrop battleOn(const std::string& bg) {
        RoundDef* level = nullptr;
        for (RoundDef* def : LevelManager::get()->levels)
            if (!level && def->background == bg) level = def;
        EXPECT_NE(level, nullptr) << bg;
        if (!level) return {};
        controller()->startRound(level);
        settle();
        GameScenery* scenery = Game::get()->getScenery();
        lx::Texture* texture = scenery->background->getTexture();
        Backdrop seen{scenery->scale, scenery->background->getBoundingBox().size,
                      texture ? texture->getPath() : ""};
        controller()->setState(kState_Map);
        settle();
        return seen;
    }
};

TEST_F(BackgroundDensityTest, TheHdCopyIsDrawnAtTheBasePicturesSizeAndABadCopyLeavesTheBasePicture) {
    ASSERT_EQ(lx::Director::get()->getContentScaleFactor(), 2) << "a 640 x 1136 frame draws the hd atlas";
    // First the base pictures alone (the fixture ships no hd copies).
    const Backdrop forestBase = battleOn("bg_forest.png");
    const Backdrop castleBase = battleOn("bg_castle.png");
    EXPECT_EQ(forestBase.picture, "bg_forest.png");
    EXPECT_GT(forestBase.sceneryScale, 0);

    // Then hd copies of the measured picture and the forest, and a castle copy that is no picture.
    for (const char* bg : {"bg_graveyard1.png", "bg_forest.png"})
        writeBlankPng(large(HdBackgroundName(bg)), 960 * 2, 460 * 2);
    std::ofstream(large("bg_castle-hd.png")) << "not a picture";
    restart();
    testing::internal::CaptureStdout();
    const Backdrop forestHd = battleOn("bg_forest.png");
    const Backdrop castleBroken = battleOn("bg_castle.png");
    const Backdrop castleAgain = battleOn("bg_castle.png");
    std::string said = testing::internal::GetCapturedStdout();

    EXPECT_EQ(forestHd.picture, "bg_forest-hd.png");
    EXPECT_EQ(castleBroken.picture, "bg_castle.png");
    for (const Backdrop* seen : {&forestHd, &castleBroken, &castleAgain}) {
        EXPECT_FLOAT_EQ(seen->sceneryScale, forestBase.sceneryScale) << seen->picture;
        EXPECT_FLOAT_EQ(seen->drawn.width, forestBase.drawn.width) << seen->picture;
        EXPECT_FLOAT_EQ(seen->drawn.height, forestBase.drawn.height) << seen->picture;
    }
    EXPECT_FLOAT_EQ(castleBase.drawn.height, forestBase.drawn.height);
    const std::string fallback = "Background bg_castle-hd.png does not load: drawing bg_castle.png\n";
    size_t at = said.find(fallback);
    EXPECT_NE(at, std::string::npos) << said;
    EXPECT_EQ(said.find(fallback, at + 1), std::string::npos) << "said twice:\n" << said;
    EXPECT_EQ(said.find("bg_forest-hd.png"), std::string::npos) << said;
}

} // namespace
