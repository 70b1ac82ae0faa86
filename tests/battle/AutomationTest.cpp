/*
 * Drives a battle through the named automation commands and reads it back as JSON. The first
 * fixture puts a bare battle on the screen, registers the commands itself and links the
 * automation's touch and tick hooks to the director, so a chain command travels through real touch
 * handling. The second starts the whole screen controller, because the start command has to move
 * from the map to a battle. Commands answer false and fill an error text when they refuse.
 */
#include "BattleFixture.h"

#include "battle/BattleAutomation.h"

#include "shell/GameController.h"

#include "engine/core/Automation.h"
#include "engine/input/Touch.h"

#include <rapidjson/document.h>

namespace {

class BattleAutomationTest : public BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The screen controller registers the commands in the game; this battle has none.
        registerBattleAutomation();
        // Taken after the base SetUp, which resets the director, so the hooks work on the director
        // as this test uses it.
        lx::TouchDispatcher* touches = lx::Director::get()->getTouchDispatcher();
        lx::Automation::touchDown = [touches](int id, float x, float y) { touches->touchBegan(id, {x, y}); };
        lx::Automation::touchMove = [touches](int id, float x, float y) { touches->touchMoved(id, {x, y}); };
        lx::Automation::touchUp = [touches](int id, float x, float y) { touches->touchEnded(id, {x, y}); };
        lx::Automation::runTicks = [this](int n) { ticks(n); };
    }
    // The hooks are static and outlive the fixture, while runTicks holds a pointer to it. They are
    // cleared here so that no later test can call into a destroyed object.
    void TearDown() override {
        lx::Automation::touchDown = lx::Automation::touchMove = lx::Automation::touchUp = nullptr;
        lx::Automation::runTicks = nullptr;
        BattleTest::TearDown();
    }
    // Returns false both for an unknown name and for a command that refuses its arguments; the
    // error text tells the two apart.
    bool run(const std::string& name, std::vector<std::string> args, std::string& error) {
        const lx::Automation::Command* command = lx::Automation::findCommand(name);
        if (!command) {
            error = "no command " + name;
            return false;
        }
        return (*command)(args, error);
    }
};

TEST_F(BattleAutomationTest, TheBattleMemberListsTheRulesValues) {
    start({{"test_dummy", "test_hound"}}, {"fireball", "", "heal"});
    // Only health is set, so the JSON must report 12 as health and still 40 as shown.
    enemy(1)->health = 12;
    enemy(0)->addBuff(Buff::createFreeze(2), true);
    rapidjson::Document doc;
    // Parse copies the strings it keeps, so the document stays valid after the temporary JSON text
    // is gone.
    doc.Parse(battleStateJson(*game).c_str());
    ASSERT_TRUE(doc.IsObject());
    for (const char* key : {"state", "wave", "waves", "moves", "stage", "selected", "pending", "wizard",
                            "enemies", "board", "chain"})
        EXPECT_TRUE(doc.HasMember(key)) << key;
    EXPECT_EQ(doc["waves"].GetInt(), 1);
    EXPECT_EQ(doc["stage"].GetInt(), -1);
    const rapidjson::Value& w = doc["wizard"];
    EXPECT_EQ(w["health"].GetInt(), 30);
    EXPECT_EQ(w["max"].GetInt(), 30);
    // All six slots are listed, empty ones as empty strings, so a position in the array is the
    // slot number. The size is asserted first because indexing past the end of a rapidjson array
    // is not allowed.
    ASSERT_EQ(w["spells"].Size(), 6u);
    EXPECT_STREQ(w["spells"][0].GetString(), "fireball");
    EXPECT_STREQ(w["spells"][1].GetString(), "");
    EXPECT_STREQ(w["spells"][2].GetString(), "heal");
    const rapidjson::Value& enemies = doc["enemies"];
    ASSERT_EQ(enemies.Size(), 2u);
    EXPECT_STREQ(enemies[1]["name"].GetString(), "test_hound");
    EXPECT_EQ(enemies[1]["health"].GetInt(), 12);
    EXPECT_EQ(enemies[1]["shown"].GetInt(), 40);
    EXPECT_EQ(enemies[0]["clock"].GetInt(), 99);
    ASSERT_EQ(enemies[0]["buffs"].Size(), 1u);
    EXPECT_EQ(enemies[0]["buffs"][0]["type"].GetInt(), kBuffType_Freeze);
    EXPECT_EQ(enemies[0]["buffs"][0]["charges"].GetInt(), 2);
    ASSERT_EQ(doc["board"].Size(), 5u);
    for (const auto& column : doc["board"].GetArray()) {
        ASSERT_EQ(column.Size(), 5u);
        // A settled cell holds a gem value from 1 to 5; a zero would mean a hole in the board.
        for (const auto& cell : column.GetArray())
            EXPECT_TRUE(cell.GetInt() >= 1 && cell.GetInt() <= 5);
    }
    EXPECT_EQ(doc["chain"].Size(), 0u);
}

TEST_F(BattleAutomationTest, TheChainCommandDrawsThroughTheBoardAndCasts) {
    start({{"test_dummy"}});
    ASSERT_TRUE(settle());
    // Twenty-five presets fill the five by five board with earth gems, so the chain below is of
    // one type whatever the seed deals.
    game->getGrid()->presetQueue.assign(25, kGemType_Earth);
    game->getGrid()->scramble(nullptr);
    std::string error;
    // The numbers are read in pairs: 0 0, 1 0, 2 1 and 3 1, with a diagonal step in the middle.
    // Four gems take the dummy from 40 to 36.
    ASSERT_TRUE(run("chain", {"0", "0", "1", "0", "2", "1", "3", "1"}, error)) << error;
    EXPECT_EQ(enemy(0)->health, 36) << "four earth gems";
    EXPECT_EQ(game->getMoves(), 1);
    EXPECT_FALSE(game->isQueueIdle());
}

TEST_F(BattleAutomationTest, MalformedCommandsAreRefusedWithAReason) {
    start({{"test_dummy"}});
    std::string error;
    EXPECT_FALSE(run("chain", {"0", "0", "1"}, error));
    EXPECT_NE(error.find("pairs"), std::string::npos);
    // The first cell is valid and the second lies outside 0 to 4. The error names the bad pair,
    // and the unchanged health at the end shows that no part of the chain was cast.
    EXPECT_FALSE(run("chain", {"0", "0", "5", "0"}, error));
    EXPECT_NE(error.find("5 0"), std::string::npos);
    EXPECT_FALSE(run("start", {"no_such_level"}, error));
    EXPECT_NE(error.find("no_such_level"), std::string::npos);
    EXPECT_EQ(enemy(0)->health, 40);
}

} // namespace

namespace {

// The whole screen table, so `start` goes the way of the pre-level dialog's play button.
class BattleRunnerTest : public BattleTest {
  protected:
    // Does not call the base SetUp, which would create a battle of its own; here
    // GameController::init builds it and Game::get fetches it. The seed is set before that, so
    // random draws made while building repeat from run to run.
    void SetUp() override {
        lx::Director* director = lx::Director::get();
        director->reset();
        director->setDesignResolution({320, 568});
        director->setFrameSize({640, 1136});
        lx::UserSettings::get()->resetForTests();
        SaveData::init();
        srand48(kSeed);
        scene = lx::Scene::create();
        director->runWithScene(scene);
        ASSERT_TRUE(GameController::init(scene));
        game = Game::get();
        ASSERT_NE(game, nullptr);
    }
    // The controller goes first, while the director and the scene it was built on still stand.
    void TearDown() override {
        GameController::destroy();
        BattleTest::TearDown();
    }
};

TEST_F(BattleRunnerTest, StartOpensTheBattleOfThatLevel) {
    const lx::Automation::Command* start = lx::Automation::findCommand("start");
    const lx::Automation::Command* chain = lx::Automation::findCommand("chain");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(chain, nullptr);
    std::string error;
    EXPECT_FALSE((*chain)({"0", "0", "0", "1"}, error)) << "no board to draw on from the map";
    EXPECT_NE(error.find("not shown"), std::string::npos);
    ASSERT_TRUE((*start)({"1"}, error)) << error;
    // Half a second of ticks lets the change of screen finish before the state is read.
    ticks(30);
    EXPECT_EQ(GameController::get()->getState(), kState_Game);
    ASSERT_NE(game->getRound(), nullptr);
    EXPECT_EQ(game->getRound()->name, "1");
    ASSERT_FALSE(game->getEnemies().empty());
    EXPECT_EQ(game->getEnemies()[0]->monster->name, LevelManager::get()->getByName("1")->monsters[0][0]);
    // If no member is called battle, the text stays empty, parsing fails and the IsObject check
    // stops the test.
    std::string dump;
    for (const auto& member : lx::Automation::dumpMembers())
        if (member.first == "battle") member.second(dump);
    rapidjson::Document doc;
    doc.Parse(dump.c_str());
    ASSERT_TRUE(doc.IsObject()) << dump;
    // Compared with the loaded round rather than a fixed number, so edits to the shipped level do
    // not break the test.
    EXPECT_EQ(doc["waves"].GetInt(), static_cast<int>(game->getRound()->monsters.size()));
}

} // namespace
