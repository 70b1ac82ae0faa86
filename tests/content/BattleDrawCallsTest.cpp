// The shipped art batches: the busiest battle frame, volcanic's eruption and meteors against three
// monsters with the monster list, the counters and their labels, stays within six draw calls at the
// phone frame and at the tablet frame. Counted by the null renderer, which batches as the GL one does.
#include "ContentTestSupport.h"

#include "battle/Character.h"
#include "battle/DoSpell.h"
#include "battle/Game.h"
#include "data/LevelManager.h"
#include "data/MonsterManager.h"
#include "data/SaveData.h"
#include "data/SpellManager.h"
#include "data/Strings.h"
#include "presentation/SoundManager.h"
#include "shell/ImageManager.h"
#include "shell/Sprites.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/storage/UserSettings.h"

#include <algorithm>
#include <cstdlib>

namespace {

class BattleDrawCallsTest : public testing::TestWithParam<lx::Size> {
  protected:
    static void SetUpTestSuite() {
        // The staged resources: the shipped content with the fonts the build adds.
        const char* staged = std::getenv("LUMIVEX_RESOURCES");
        lx::FileReader::get()->setResourceRoot(staged && *staged ? staged : LUMIVEX_RESOURCES);
        lx::FileReader::get()->setSearchPaths({"large"});
        lx::Director::get()->setContentScaleFactor(2);
        lx::Atlas* atlas = lx::Atlas::load("atli/spritesheet-hd.atlas");
        ASSERT_NE(atlas, nullptr);
        RegisterAtlasFrames(atlas);
        ImageManager::get()->init(atlas);
        SpellManager::get()->init();
        MonsterManager::get()->init();
        Strings::get()->init();
        SoundManager::get()->init();
        lx::UserSettings::get()->resetForTests();
        SaveData::init();
    }
};

TEST_P(BattleDrawCallsTest, VolcanicAgainstThreeMonstersTakesAtMostSixDrawCallsAFrame) {
    srand48(1);
    lx::Director* director = lx::Director::get();
    director->reset();
    director->setDesignResolution({320, 568});
    director->setFrameSize(GetParam());
    director->setContentScaleFactor(2);
    lx::NullRenderer renderer;
    director->setRenderer(&renderer);
    lx::Scene* scene = lx::Scene::create();
    director->runWithScene(scene);
    Game* game = Game::create();
    Spell* volcanic = SpellManager::get()->getByName("volcanic");
    ASSERT_NE(game, nullptr);
    ASSERT_NE(volcanic, nullptr);
    scene->addChild(game);
    RoundDef round;
    round.name = "draw calls";
    round.background = "bg_forest.png";
    round.monsters = {{"goblin_sword", "goblin_axe", "dog"}};
    game->startRound(&round);
    for (int i = 0; i < 120; i++)
        director->tick();
    for (Enemy* e : game->getEnemies())
        e->health = e->shownHealth = e->maxHealth = 1000;
    Chain chain{0, 0, kGemType_Fire, nullptr};
    DoSpell::run(game, volcanic, &chain, false);
    unsigned most = 0, frames = 0;
    for (; frames < 1200 && (frames < 10 || !game->isQueueIdle()); ++frames) {
        director->tick();
        most = std::max(most, renderer.lastFrame().drawCalls);
    }
    EXPECT_TRUE(game->isQueueIdle()) << "the spell's display did not end";
    EXPECT_LE(most, 6u) << "over " << frames << " frames of the display";
    EXPECT_GT(renderer.lastFrame().quads, 100u) << "the whole battle screen was drawn";
    director->reset();
    director->setRenderer(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Frames, BattleDrawCallsTest,
                         testing::Values(lx::Size(640, 1136), lx::Size(1536, 2048)), [](const auto& info) {
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

} // namespace
