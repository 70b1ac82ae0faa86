// Entering the arena: from the map through the runner's command, refused during a battle.
#include "ScreenFixture.h"

#include "battle/BattleAutomation.h"
#include "battle/Game.h"
#include "data/LevelManager.h"

#include "engine/core/Automation.h"

namespace {

bool runArenaCommand(std::string& error) {
    const lx::Automation::Command* arena = lx::Automation::findCommand("arena");
    if (!arena) {
        error = "no arena command";
        return false;
    }
    return (*arena)({}, error);
}

} // namespace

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
    EXPECT_EQ(game->round->name, "1");
    EXPECT_EQ(battleStateJson(*game), before);
}

TEST_F(ScreenTest, TheArenaCommandFromTheMapStartsTheArena) {
    std::string error;
    ASSERT_TRUE(runArenaCommand(error)) << error;
    settle();
    EXPECT_EQ(controller()->getState(), kState_Game);
    Game* game = Game::get();
    EXPECT_TRUE(inScene(game));
    EXPECT_EQ(game->stage, 0);
    EXPECT_FALSE(game->enemies.empty());
}
