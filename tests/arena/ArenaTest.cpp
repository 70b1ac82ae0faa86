// The arena run through the real screens: the saved document of a new run, resuming it in its
// different states, the spell choice, leaving, the wizard's death and damaged documents.
#include "../ui/ScreenFixture.h"

#include "battle/Character.h"
#include "battle/Game.h"
#include "board/Grid.h"
#include "data/LevelManager.h"
#include "data/Monster.h"
#include "data/SaveData.h"
#include "data/Spell.h"
#include "data/SpellManager.h"
#include "shell/NavigationBar.h"
#include "ui/SpellPicker.h"
#include "ui/Tutorial.h"

#include "engine/storage/UserSettings.h"

#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace {

// A resumable document: stage, enemies, wizard and board as given, everything else plain.
std::string document(int stage, bool gameOver, const std::string& enemies, int wizardHealth,
                     const std::string& inventory = R"(["fireball","","","","",""])",
                     const std::string& wizardBuffs = "[]",
                     const std::string& pool = R"(["firewisp","heal","fireball"])") {
    // The outer list is columns and the inner one rows, so column 0 holds 1 to 5 from row 0 up.
    // Tests below compare against these numbers and cut this exact text, so a change here has to
    // be carried into them.
    std::string grid = "[[1,2,3,4,5],[5,4,3,2,1],[1,1,1,1,1],[2,2,2,2,2],[3,4,3,4,3]]";
    return "{\"stage\":" + std::to_string(stage) + ",\"game_over\":" + (gameOver ? "true" : "false") +
           ",\"enemies\":" + enemies + ",\"wizard\":{\"health\":" + std::to_string(wizardHealth) +
           ",\"inventory\":" + inventory + ",\"buffs\":" + wizardBuffs + "},\"spellpool\":" + pool +
           ",\"grid\":" + grid + "}";
}

// Each test stores an arena document, enters the arena through the controller and checks the live
// battle, the document written back, or both.
class ArenaTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Comes after the base set-up; a tutorial left running could hold the board and stop the
        // player's turn from opening.
        Tutorial::cancelAll();
    }
    Game* game() { return Game::get(); }
    // The text has to be stored before the change of state, since entering the arena is what reads
    // it. Afterwards the controller stands at kState_Game, so a second call is again a real change
    // of state.
    void enter(const std::string& saved) {
        SaveData::setArenaState(saved);
        controller()->setState(kState_Arena);
        settle();
    }
    // Parse copies the strings into the document, so the temporary text may go away. Text that is
    // not JSON leaves a document that is no object, which is why callers check or read members
    // only where a save is expected.
    rapidjson::Document stored() {
        rapidjson::Document doc;
        doc.Parse(SaveData::getArenaState().c_str());
        return doc;
    }
};

TEST_F(ArenaTest, ANewRunStoresStageZeroWithOneGoblinAndAPoolSortedByTier) {
    enter("");
    EXPECT_EQ(controller()->getState(), kState_Game);
    rapidjson::Document doc = stored();
    ASSERT_TRUE(doc.IsObject()) << SaveData::getArenaState();
    // Collected in the order they are written, so the comparison pins the order of the members as
    // well as their names.
    std::vector<std::string> keys;
    for (auto& m : doc.GetObject())
        keys.push_back(m.name.GetString());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"stage", "game_over", "enemies", "wizard", "spellpool", "grid"}));
    EXPECT_EQ(doc["stage"].GetInt(), 0);
    EXPECT_FALSE(doc["game_over"].GetBool());
    ASSERT_EQ(doc["enemies"].Size(), 1u);
    EXPECT_STREQ(doc["enemies"][0]["name"].GetString(), "goblin_sword");
    EXPECT_EQ(doc["wizard"]["health"].GetInt(), 30);
    ASSERT_EQ(doc["wizard"]["inventory"].Size(), 6u);
    for (auto& slot : doc["wizard"]["inventory"].GetArray())
        EXPECT_STREQ(slot.GetString(), "");
    // A new run offers the whole catalogue, and no spell is held back because the wizard starts
    // with six empty slots.
    ASSERT_EQ(doc["spellpool"].Size(), SpellManager::get()->getSpells().size());
    // Each tier may equal the one before but not fall below it, so tiers 1, 1, 2 pass and 1, 2, 1
    // fails.
    int tier = 0;
    for (auto& name : doc["spellpool"].GetArray()) {
        Spell* spell = SpellManager::get()->getByName(name.GetString());
        ASSERT_NE(spell, nullptr) << name.GetString();
        EXPECT_GE(spell->getTier(), tier) << name.GetString();
        tier = spell->getTier();
    }
    // The saved board must be the one on screen, indexed by column and then row.
    ASSERT_EQ(doc["grid"].Size(), 5u);
    for (int c = 0; c < 5; c++)
        for (int r = 0; r < 5; r++)
            EXPECT_EQ(doc["grid"][c][r].GetInt(), game()->getGrid()->get(c, r)->type);
}

TEST_F(ArenaTest, TheBarsArenaButtonLeadsStraightIntoTheBattleWithTheBarHidden) {
    SaveData::setLevelComplete("10", 12);
    controller()->setState(kState_Spellbook);
    settle();
    tap(element("nav:arena"));
    settle();
    EXPECT_EQ(controller()->getState(), kState_Game);
    EXPECT_FALSE(inScene(controller()->getScreen(kState_Arena)));
    EXPECT_TRUE(inScene(game()));
    // The bar still exists when hidden; it is told by a position below zero.
    EXPECT_LT(controller()->getNavigationBar()->getPositionY(), 0);
    EXPECT_EQ(game()->getStage(), 0);
    EXPECT_FALSE(SaveData::getArenaState().empty());
}

TEST_F(ArenaTest, AMapLevelPlayedAfterTheArenaHasNoStage) {
    // Starts from stage 4 so that a stage left over from the arena would show up in the level
    // played next.
    enter(document(4, false, R"([{"name":"goblin_axe","health":5,"attack_clock":1,"buffs":[]}])", 20));
    EXPECT_EQ(game()->getStage(), 4);
    controller()->setState(kState_Map);
    settle();
    controller()->startRound(LevelManager::get()->getByName("3"));
    settle();
    EXPECT_EQ(controller()->getState(), kState_Game);
    // -1 marks a battle that has no stage; 0 would be the first arena stage.
    EXPECT_EQ(game()->getStage(), -1);
}

TEST_F(ArenaTest, ResumingAfterAnEnemyTurnRestoresHealthClocksBuffsAndBoardWithThePlayerToMove) {
    // The two goblins differ in health, clock and buffs, so values swapped between them would be
    // caught. A clock of 0 is included because it must come back as 0 and not be reset.
    std::string enemies =
        R"([{"name":"goblin_sword","health":4,"attack_clock":1,"buffs":[{"type":2,"turns":-1,"charges":2}]},)"
        R"({"name":"goblin_axe","health":11,"attack_clock":0,"buffs":[]}])";
    enter(document(3, false, enemies, 17, R"(["fireball","","heal","","",""])",
                   R"([{"type":7,"turns":2,"charges":-1}])"));
    Game* g = game();
    EXPECT_EQ(g->getStage(), 3);
    EXPECT_EQ(g->getWizard()->health, 17);
    // The displayed value must match at once; a difference would mean the health shown still had
    // to catch up after resuming.
    EXPECT_EQ(g->getWizard()->shownHealth, 17);
    ASSERT_EQ(g->getWizard()->spells.size(), 6u);
    EXPECT_EQ(g->getWizard()->spells[0], SpellManager::get()->getByName("fireball"));
    // An empty name in the inventory becomes a null slot and is not closed up, so heal stays in
    // slot 2.
    EXPECT_EQ(g->getWizard()->spells[1], nullptr);
    EXPECT_EQ(g->getWizard()->spells[2], SpellManager::get()->getByName("heal"));
    // The player's turn has begun, so the focus has ticked once.
    Buff* focus = g->getWizard()->getBuffByType(kBuffType_Focus);
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->turns, 1);
    ASSERT_EQ(g->getEnemies().size(), 2u);
    EXPECT_EQ(g->getEnemies()[0]->health, 4);
    EXPECT_EQ(g->getEnemies()[0]->shownHealth, 4);
    // The clocks are exactly as saved: resuming hands the turn to the player without running an
    // enemy turn first.
    EXPECT_EQ(g->getEnemies()[0]->attackClock, 1);
    Buff* freeze = g->getEnemies()[0]->getBuffByType(kBuffType_Freeze);
    ASSERT_NE(freeze, nullptr);
    EXPECT_EQ(freeze->charges, 2);
    EXPECT_EQ(g->getEnemies()[1]->monster->name, "goblin_axe");
    EXPECT_EQ(g->getEnemies()[1]->health, 11);
    EXPECT_EQ(g->getEnemies()[1]->attackClock, 0);
    // The same numbers as the grid in document(), column first.
    int expected[5][5] = {
        {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {3, 4, 3, 4, 3}};
    for (int c = 0; c < 5; c++)
        for (int r = 0; r < 5; r++)
            EXPECT_EQ(g->getGrid()->get(c, r)->type, expected[c][r]) << c << "," << r;
    EXPECT_EQ(g->getState(), kGameState_WizardTurn);
    EXPECT_TRUE(g->getGrid()->isActive());
    EXPECT_EQ(g->getDialog(), nullptr);
}

// The dead goblin is first in the list, so leaving it out shifts the others: the axe goblin saved
// second becomes enemy 0. Health and clock have to move along with the name.
TEST_F(ArenaTest, ADeadEnemyInTheSavedListIsLeftOutAndTheOthersKeepTheirValuesInOrder) {
    enter(document(2, false,
                   R"([{"name":"goblin_sword","health":0,"attack_clock":2,"buffs":[]},)"
                   R"({"name":"goblin_axe","health":5,"attack_clock":1,"buffs":[]},)"
                   R"({"name":"goblin_sword","health":3,"attack_clock":0,"buffs":[]}])",
                   20));
    Game* g = game();
    ASSERT_EQ(g->getEnemies().size(), 2u);
    EXPECT_EQ(g->getEnemies()[0]->monster->name, "goblin_axe");
    EXPECT_EQ(g->getEnemies()[0]->health, 5);
    EXPECT_EQ(g->getEnemies()[0]->attackClock, 1);
    EXPECT_EQ(g->getEnemies()[1]->monster->name, "goblin_sword");
    EXPECT_EQ(g->getEnemies()[1]->health, 3);
    EXPECT_EQ(g->getEnemies()[1]->attackClock, 0);
}

TEST_F(ArenaTest, AGameOverDocumentOffersThePendingChoiceAndDroppingAnOfferStartsTheNextStage) {
    // A finished stage that was left before the spell was chosen: the flag is set and the only
    // enemy is dead.
    enter(document(4, true, R"([{"name":"goblin_sword","health":0,"attack_clock":2,"buffs":[]}])", 12));
    Game* g = game();
    EXPECT_TRUE(g->getEnemies().empty());
    ASSERT_NE(dynamic_cast<SpellPicker*>(g->getDialog()), nullptr);
    EXPECT_FALSE(g->getGrid()->isActive());
    // Saved as the stage was won, before the two offers left the pool.
    rapidjson::Document doc = stored();
    EXPECT_TRUE(doc["game_over"].GetBool());
    EXPECT_EQ(doc["spellpool"].Size(), 3u);
    // The document still lists three spells while the battle holds one, because firewisp and heal,
    // the first two of the pool, are now on offer.
    ASSERT_EQ(g->getSpellOffers().size(), 1u);
    EXPECT_EQ(g->getSpellOffers()[0]->getId(), "fireball");

    // offer:1 is heal, the second of the pool, and slot 2 is empty in the saved inventory, so
    // fireball in slot 0 must survive the drop.
    drag({element("offer:1"), element("slot:2")});
    settle();
    EXPECT_EQ(g->getWizard()->spells[2], SpellManager::get()->getByName("heal"));
    EXPECT_EQ(g->getWizard()->spells[0], SpellManager::get()->getByName("fireball"));
    EXPECT_EQ(g->getStage(), 5);
    EXPECT_EQ(g->getDialog(), nullptr);
    EXPECT_FALSE(hasElement("offer:0"));
    EXPECT_TRUE(g->getGrid()->isActive());
    EXPECT_FALSE(g->getEnemies().empty());
    doc = stored();
    EXPECT_EQ(doc["stage"].GetInt(), 5);
    EXPECT_STREQ(doc["wizard"]["inventory"][2].GetString(), "heal");
    // Only fireball is left: the offer that was not taken does not return to the pool either.
    EXPECT_EQ(doc["spellpool"].Size(), 1u);
}

TEST_F(ArenaTest, AGameOverDocumentWithFewerThanTwoOffersGoesStraightToTheNextStage) {
    // With heal alone in the pool two offers cannot be made, so no dialog opens and stage 1 moves
    // on to 2.
    enter(document(1, true, "[]", 12, R"(["","","","","",""])", "[]", R"(["heal"])"));
    EXPECT_EQ(game()->getDialog(), nullptr);
    EXPECT_EQ(game()->getStage(), 2);
    EXPECT_EQ(stored()["stage"].GetInt(), 2);
}

TEST_F(ArenaTest, TheBestStageIsKept) {
    // The best so far is 5. Winning stage 2 leads to stage 3, which must not lower it; winning
    // stage 6 leads to 7, which must raise it.
    SaveData::setArenaScore(5);
    enter(document(2, true, "[]", 12, R"(["","","","","",""])", "[]", "[]"));
    EXPECT_EQ(game()->getStage(), 3);
    EXPECT_EQ(SaveData::getArenaScore(), 5);
    enter(document(6, true, "[]", 12, R"(["","","","","",""])", "[]", "[]"));
    EXPECT_EQ(SaveData::getArenaScore(), 7);
}

TEST_F(ArenaTest, AnEnemyTurnThatKillsTheWizardStoresTheEmptyTextAndTheNextVisitStartsANewRun) {
    // The wizard has one health point and the goblin's clock is at 0, so the goblin's next turn is
    // enough to end the run. Its 9 health lets it outlive the basic attack below.
    enter(document(3, false, R"([{"name":"goblin_sword","health":9,"attack_clock":0,"buffs":[]}])", 1,
                   R"(["","","","","",""])"));
    Game* g = game();
    ASSERT_EQ(g->getEnemies().size(), 1u);
    // Two gems of one colour side by side: a basic attack that leaves the goblin standing.
    Grid* grid = g->getGrid();
    // `col` staying negative keeps both loops going, so the first match ends them. Columns 0 and 1
    // hold 1,2,3,4,5 and 5,4,3,2,1 and agree at row 2, which makes the pair (0,2) and (1,2) as
    // long as that kind is not gold.
    int col = -1, row = -1;
    for (int c = 0; c + 1 < 5 && col < 0; c++)
        for (int r = 0; r < 5 && col < 0; r++)
            if (grid->get(c, r)->type == grid->get(c + 1, r)->type &&
                grid->get(c, r)->type != kGemType_Gold) {
                col = c;
                row = r;
            }
    ASSERT_GE(col, 0);
    std::vector<Chain> cells = {{col, row, grid->get(col, row)->type, nullptr}};
    cells.reserve(2);
    // A chain is linked from its last cell back to its first, so the head is the second gem and
    // points at the first. The address is taken after reserve, which may move the elements.
    Chain head{col + 1, row, grid->get(col + 1, row)->type, &cells[0]};
    EXPECT_TRUE(g->onCastSpell(&head));
    settle();
    EXPECT_LT(g->getWizard()->health, 1);
    EXPECT_EQ(SaveData::getArenaState(), "");

    controller()->setState(kState_Map);
    settle();
    // Passes on what the death stored, so the fresh stage 0 and 30 health come from the game's own
    // save and not from a text made up here.
    enter(SaveData::getArenaState());
    EXPECT_EQ(game()->getStage(), 0);
    EXPECT_EQ(game()->getWizard()->health, 30);
}

TEST_F(ArenaTest, LeavingThroughTheMapButtonSavesWithoutAConfirmation) {
    enter("");
    // This text is no document, so reading stage 0 back at the end proves that leaving wrote the
    // save anew.
    SaveData::setArenaState("left untouched until the player leaves");
    tap(element("button:map"));
    settle();
    EXPECT_EQ(controller()->getState(), kState_Map);
    // No dialog may be open, since leaving is meant to ask nothing.
    EXPECT_TRUE(controller()->getDialogs().empty());
    EXPECT_EQ(stored()["stage"].GetInt(), 0);
}

// A damaged document never half-restores a battle: a new run starts and the text is kept aside.
TEST_F(ArenaTest, ADocumentCutShortMissingAMemberOrWithAWrongTypeStartsANewRunAndIsKeptAside) {
    // The intact text that each case below damages in one place. Its stage 3 and health 20 differ
    // from a new run's 0 and 30, so a partial restore would show.
    std::string good =
        document(3, false, R"([{"name":"goblin_axe","health":5,"attack_clock":1,"buffs":[]}])", 20);
    struct Damage {
        std::string from, to;
        bool cutShort = false; // the text ends where the replacement does
    };
    // The cases cover a missing member, a wrong type, a fractional health, a column one gem short,
    // a gem kind of 9, and text that breaks off in the grid or within a member's name.
    std::vector<Damage> damages = {
        {"\"stage\":3,", ""},
        {"\"stage\":3", "\"stage\":\"3\""},
        {"\"game_over\":false", "\"game_over\":0"},
        {"\"attack_clock\":1,", ""},
        {"\"health\":20", "\"health\":20.5"},
        {"\"inventory\":[\"fireball\"", "\"inventory\":[7"},
        {",\"grid\":[[1,2,3,4,5],", ",\"grid\":[[1,2,3,4],"},
        {"[3,4,3,4,3]", "[3,4,3,4,9]"},
        {"[3,4,3,4,3]]}", "[3,4"},
        {"\"game_over\":false", "\"game_ov", true},
    };
    for (const Damage& d : damages) {
        std::string text = good;
        // The first occurrence is replaced, so each `from` has to match the intended place first:
        // "health":20 finds the wizard because the enemy has 5. The assertion keeps a case from
        // passing with undamaged text after document() changes.
        size_t at = text.find(d.from);
        ASSERT_NE(at, std::string::npos) << d.from;
        text.replace(at, d.from.size(), d.to);
        // Everything after the replacement goes, so the text ends in the middle of the name
        // "game_ov.
        if (d.cutShort) text.resize(at + d.to.size());
        ::testing::internal::CaptureStdout();
        enter(text);
        std::string out = ::testing::internal::GetCapturedStdout();
        // Counts every appearance in the output, because the damage must be reported once and not
        // again for each member that fails.
        size_t said = 0;
        for (size_t p = out.find("arena-state-unreadable"); p != std::string::npos;
             p = out.find("arena-state-unreadable", p + 1))
            said++;
        EXPECT_EQ(said, 1u) << text << "\n" << out;
        EXPECT_EQ(game()->getStage(), 0) << text;
        EXPECT_EQ(game()->getWizard()->health, 30) << text;
        EXPECT_EQ(lx::UserSettings::get()->getString("arena-state-unreadable"), text);
        EXPECT_EQ(stored()["stage"].GetInt(), 0) << text;
        // Back to the map, so that the next case enters the arena from the same place as the
        // first.
        controller()->setState(kState_Map);
        settle();
    }
}

TEST_F(ArenaTest, AnUnknownBuffIsSkippedAndAnEnemyAboveItsMaximumIsRestoredAtItsMaximum) {
    // The goblin's 40 health is above its maximum. Of its two buffs type 42 is unknown and type 3
    // is the stun that must remain; the wizard's only buff, type 0, is dropped as well.
    enter(document(2, false,
                   R"([{"name":"goblin_sword","health":40,"attack_clock":1,)"
                   R"("buffs":[{"type":42,"turns":3,"charges":1},{"type":3,"turns":-1,"charges":1}]}])",
                   20, R"(["","","","","",""])", R"([{"type":0,"turns":1,"charges":1}])"));
    Game* g = game();
    ASSERT_EQ(g->getEnemies().size(), 1u);
    EXPECT_EQ(g->getEnemies()[0]->health, g->getEnemies()[0]->maxHealth);
    EXPECT_EQ(g->getEnemies()[0]->shownHealth, g->getEnemies()[0]->maxHealth);
    // One bad buff must not take its neighbour with it, nor turn the whole document into a damaged
    // one: the wizard's 20 health is still restored.
    ASSERT_EQ(g->getEnemies()[0]->buffs.size(), 1u);
    EXPECT_EQ(g->getEnemies()[0]->buffs[0]->type, kBuffType_Stun);
    EXPECT_TRUE(g->getWizard()->buffs.empty());
    EXPECT_EQ(g->getWizard()->health, 20);
}

// Counting a clock or a charge down, or the stage up, must never pass the integer's range.
TEST_F(ArenaTest, ExtremeNumbersInASavedRunAreHeldToTheRangesTheRulesReach) {
    // The two ends of a 32-bit int, where one more step down or up would overflow.
    const std::string low = "-2147483648", high = "2147483647";
    std::string enemies = R"([{"name":"goblin_sword","health":5,"attack_clock":)" + low +
                          R"(,"buffs":[{"type":2,"turns":)" + low + R"(,"charges":)" + low + "}]}," +
                          R"({"name":"goblin_axe","health":5,"attack_clock":)" + high +
                          R"(,"buffs":[{"type":3,"turns":)" + high + R"(,"charges":)" + low + "}]}]";
    std::string text = document(0, false, enemies, 20, R"(["","","","","",""])",
                                R"([{"type":9,"turns":-1,"charges":)" + high + "}]");
    // The 9 is the length of "stage":0 with its quotes, so exactly that member is replaced.
    text.replace(text.find("\"stage\":0"), 9, "\"stage\":" + high);
    ::testing::internal::CaptureStdout();
    enter(text);
    std::string out = ::testing::internal::GetCapturedStdout();
    Game* g = game();
    EXPECT_GE(g->getStage(), 0);
    // The margin of 1000 leaves room for the stage to go on counting after the restore.
    EXPECT_LT(g->getStage(), 2147483647 - 1000) << "moving on must not overflow";
    ASSERT_EQ(g->getEnemies().size(), 2u);
    for (Enemy* e : g->getEnemies()) {
        // The first goblin's clock was saved at the lowest int and the second's at the highest, so
        // these two lines test both ends against the monster's own attack frequency.
        EXPECT_GE(e->attackClock, 0) << e->monster->name;
        EXPECT_LE(e->attackClock, e->monster->attackFrequency) << e->monster->name;
        ASSERT_EQ(e->buffs.size(), 1u) << e->monster->name;
        // -1 is the lowest value allowed for charges and turns, and is itself an ordinary value in
        // the documents above.
        EXPECT_GE(e->buffs[0]->charges, -1) << e->monster->name;
        EXPECT_GE(e->buffs[0]->turns, -1) << e->monster->name;
        EXPECT_LT(e->buffs[0]->turns, 1000) << e->monster->name;
    }
    Buff* bolt = g->getWizard()->getBuffByType(kBuffType_ChargeBolt);
    ASSERT_NE(bolt, nullptr);
    EXPECT_LT(bolt->charges, 1000) << "each charge is a bolt of lightning";
    // The values are not changed silently; the output has to mention the clock that was held.
    EXPECT_NE(out.find("attack_clock"), std::string::npos) << out;
    EXPECT_NE(out.find("arena-state6"), std::string::npos) << out;
    // The rules then play on from the held values: the clocks count down, the charges are used.
    for (int turn = 0; turn < 3 && g->getWizard()->health > 0; turn++) {
        // Enemy turns are run directly, without a player's move between them, and the loop stops
        // early if the wizard dies.
        g->enemyDoTurn();
        settle();
    }
    // After these turns a clock may stand at -1, one below the lowest restored value, but no
    // lower.
    for (Enemy* e : g->getEnemies())
        EXPECT_GE(e->attackClock, -1) << e->monster->name;
}

TEST_F(ArenaTest, ASavedRunOfAThousandEnemiesRestoresAsManyAsAStageHolds) {
    std::string enemies = "[";
    // Health runs 1, 2, 3, 4, 5 and round again, so neighbouring goblins can be told apart
    // although they share a name.
    for (int i = 0; i < 1000; i++)
        enemies += std::string(i ? "," : "") + R"({"name":"goblin_sword","health":)" +
                   std::to_string(1 + i % 5) + R"(,"attack_clock":1,"buffs":[]})";
    enemies += "]";
    enter(document(7, false, enemies, 20));
    Game* g = game();
    // The first three of the list are the ones kept, in order: health 1 and 3 at the ends would
    // differ if others had been chosen.
    ASSERT_EQ(g->getEnemies().size(), 3u);
    EXPECT_EQ(g->getEnemies()[0]->health, 1);
    EXPECT_EQ(g->getEnemies()[2]->health, 3);
    EXPECT_EQ(g->getStage(), 7);
}

TEST_F(ArenaTest, TheArenaScoreNamesTheStageAndTheEquippedSpells) {
    // The filled slots are 1 and 3, so the score's list has to drop the empty ones and keep slot
    // order: heal, then fireball.
    enter(document(6, false, R"([{"name":"goblin_axe","health":5,"attack_clock":1,"buffs":[]}])", 20,
                   R"(["","heal","","fireball","",""])"));
    ArenaScore score = game()->getArenaScore();
    EXPECT_EQ(score.avatar, "avatar");
    EXPECT_EQ(score.killer, "killedby");
    EXPECT_EQ(score.score, 6);
    EXPECT_EQ(score.spells, (std::vector<std::string>{"heal", "fireball"}));
}

} // namespace
