// Entering the arena: from the map through the runner's command, refused during a battle, and by a
// second request while the first one's fade still runs.
#include "ScreenFixture.h"

#include "battle/BattleAutomation.h"
#include "battle/Character.h"
#include "battle/Game.h"
#include "board/Gem.h"
#include "board/Grid.h"
#include "data/LevelManager.h"
#include "data/SaveData.h"
#include "presentation/GameScenery.h"
#include "shell/Screen.h"

#include "engine/core/Automation.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"

namespace {

bool runArenaCommand(std::string& error) {
    const lx::Automation::Command* arena = lx::Automation::findCommand("arena");
    if (!arena) {
        error = "no arena command";
        return false;
    }
    return (*arena)({}, error);
}

class ArenaEntryTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The arena's button shows once level 10 is won; the bar is rebuilt at the next swap.
        SaveData::setLevelComplete("10", 5);
        controller()->setState(kState_Spellbook);
        settle();
        controller()->setState(kState_Map);
        settle();
    }
    // A battle that came through whole: on screen and running, with its monsters and a board that
    // takes chains, its scenery done fading and no other screen beside it.
    void expectAWholeBattle() {
        Game* game = Game::get();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(GameController::get()->getState(), kState_Game);
        EXPECT_TRUE(game->isRunning()) << "the battle screen is not in the scene";
        EXPECT_FALSE(game->getEnemies().empty());
        for (const Enemy* enemy : game->getEnemies()) {
            EXPECT_TRUE(enemy->node->isRunning());
            EXPECT_EQ(enemy->node->getOpacity(), 255) << "a monster did not fade in";
        }
        EXPECT_TRUE(game->getGrid()->isActive());
        for (int col = 0; col < 5; ++col)
            for (int row = 0; row < 5; ++row)
                EXPECT_EQ(game->getGrid()->get(col, row)->sprite->getOpacity(), 255)
                    << "gem " << col << "," << row;
        ASSERT_NE(game->getScenery(), nullptr);
        // The scenery's colour comes back in its own update, over two seconds.
        wait(3);
        EXPECT_FALSE(game->getScenery()->isBusy()) << "the scenery's fade was stopped halfway";
        EXPECT_FALSE(GameController::get()->isFading());
        EXPECT_TRUE(game->isQueueIdle());
        size_t screens = 0;
        for (lx::Node* child : GameController::get()->getScene()->getChildren())
            screens += dynamic_cast<Screen*>(child) != nullptr;
        EXPECT_EQ(screens, 1u);
    }
};

} // namespace

TEST_F(ArenaEntryTest, ADoubleTapOnTheArenaButtonStartsOneWholeArenaBattle) {
    lx::Vec2 button = element("nav:arena");
    tap(button);
    tap(button);
    settle();
    expectAWholeBattle();
    EXPECT_EQ(Game::get()->getStage(), 0);
}

TEST_F(ArenaEntryTest, TheArenaButtonTappedJustAfterPlayStillEndsInOneWholeBattle) {
    lx::Vec2 arena = element("nav:arena");
    for (int delayTicks : {6, 9, 12}) {
        SCOPED_TRACE(delayTicks);
        tap(element("level:1"));
        settle();
        tap(element("button:ui.PLAY"));
        tick(delayTicks);
        tap(arena);
        settle();
        expectAWholeBattle();
        controller()->setState(kState_Map);
        settle();
    }
}

TEST_F(ScreenTest, TheArenaCommandDuringABattleIsRefusedAndChangesNothing) {
    controller()->startRound(LevelManager::get()->getByName("1"));
    settle();
    Game* game = Game::get();
    ASSERT_NE(game, nullptr);
    std::string before = battleStateJson(*game);

    std::string error;
    EXPECT_FALSE(runArenaCommand(error));
    EXPECT_NE(error.find("a battle is running"), std::string::npos) << error;
    EXPECT_EQ(controller()->getState(), kState_Game);
    EXPECT_FALSE(controller()->isFading());
    settle();
    EXPECT_TRUE(inScene(game));
    EXPECT_EQ(game->getRound()->name, "1");
    EXPECT_EQ(battleStateJson(*game), before);
}

TEST_F(ScreenTest, TheArenaCommandFromTheMapStartsTheArena) {
    std::string error;
    ASSERT_TRUE(runArenaCommand(error)) << error;
    settle();
    EXPECT_EQ(controller()->getState(), kState_Game);
    Game* game = Game::get();
    EXPECT_TRUE(inScene(game));
    EXPECT_EQ(game->getStage(), 0);
    EXPECT_FALSE(game->getEnemies().empty());
}
