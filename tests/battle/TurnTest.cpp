/*
 * Plays battle turns through the game object: the tests start waves of named monsters, hand chains
 * to onCastSpell and compare the state right after the cast with the state once settle() has run.
 * The two moments differ because damage reaches health at once, while shownHealth, the next wave
 * and the game-over popup wait for the presentation. Tests therefore set health and shownHealth
 * together when they weaken a fighter. A refused chain returns false and leaves the turn with the
 * wizard.
 */
#include "BattleFixture.h"

#include "presentation/BasicProjectile.h"
#include "ui/GameOverPopup.h"

#include "engine/input/Touch.h"

namespace {

using TurnTest = BattleTest;

// Kind of the first projectile flying over the scenery, -1 when none.
int flyingKind(Game* game) {
    // The cast picks projectiles out from the other scenery children, so the answer is the first
    // one in child order.
    for (lx::Node* child : game->getScenery()->getChildren())
        if (auto* shot = dynamic_cast<BasicProjectile*>(child)) return shot->projectileType;
    return -1;
}

// One row of the damage table. The cells run from the first drawn to the head, so in "gold head,
// two water" the gold gem at (2, 0) is the head.
struct BasicAttackCase {
    const char* name;
    std::vector<Cell> cells;
    bool fury, focus;
    // Taken off the 40 health that the dummy starts with. The same three-gem chain deals 3 plain,
    // 6 with fury, and 4 with both buffs, so fury's doubling is not applied once focus is present.
    int damage;
    int kind; // -1: any of the four colours
    // The head's type after the cast, which can differ from the drawn one: gold becomes water when
    // water lies behind it, but a chain of nothing but gold stays gold.
    GemType head;
};

TEST_F(TurnTest, BasicAttackDamageAndKindFollowTheChain) {
    const BasicAttackCase cases[] = {
        {"fire gold fire",
         {{0, 0, kGemType_Fire}, {1, 0, kGemType_Gold}, {2, 0, kGemType_Fire}},
         false,
         false,
         3,
         0,
         kGemType_Fire},
        {"with fury",
         {{0, 0, kGemType_Fire}, {1, 0, kGemType_Gold}, {2, 0, kGemType_Fire}},
         true,
         false,
         6,
         0,
         kGemType_Fire},
        {"focus wins over fury",
         {{0, 0, kGemType_Fire}, {1, 0, kGemType_Gold}, {2, 0, kGemType_Fire}},
         true,
         true,
         4,
         0,
         kGemType_Fire},
        {"gold head, two water",
         {{0, 0, kGemType_Water}, {1, 0, kGemType_Water}, {2, 0, kGemType_Gold}},
         false,
         false,
         3,
         3,
         kGemType_Water},
        {"earth", {{0, 0, kGemType_Earth}, {1, 0, kGemType_Earth}}, false, false, 2, 2, kGemType_Earth},
        {"air", {{0, 0, kGemType_Air}, {1, 0, kGemType_Air}}, false, false, 2, 1, kGemType_Air},
        {"all gold", {{0, 0, kGemType_Gold}, {1, 0, kGemType_Gold}}, false, false, 2, -1, kGemType_Gold},
    };
    for (const BasicAttackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting afresh for every row puts the dummy back to 40 health and keeps one row's buffs
        // out of the next.
        start({{"test_dummy"}});
        if (c.fury) wizard()->addBuff(Buff::createFury(), true);
        if (c.focus) wizard()->addBuff(Buff::createFocus(), true);
        Chain* chain = chainOf(c.cells);
        ASSERT_TRUE(game->onCastSpell(chain));
        EXPECT_EQ(enemy(0)->health, 40 - c.damage) << "taken at once";
        EXPECT_EQ(enemy(0)->shownHealth, 40) << "shown when it lands";
        // The projectile has to be in the scenery when its kind is read, so the check comes part
        // way through the flight, before settle() lets it land.
        ticks(30);
        int kind = flyingKind(game);
        // The colour of an all-gold shot is left open, but the range 0 to 3 still rejects the -1
        // that flyingKind gives when no projectile is found.
        if (c.kind >= 0)
            EXPECT_EQ(kind, c.kind);
        else
            EXPECT_TRUE(kind >= 0 && kind <= 3) << kind;
        EXPECT_EQ(chain->type, c.head) << "a gold head takes the colour behind it";
        ASSERT_TRUE(settle());
        EXPECT_EQ(enemy(0)->shownHealth, 40 - c.damage);
    }
}

// Gold joins gems of one colour but cannot bridge two: fire, gold, water is refused just like
// fire, water. A single gem is refused as well.
TEST_F(TurnTest, MixedOrSingleChainsFizzleWithoutUsingTheTurn) {
    start({{"test_dummy"}});
    // One battle serves all three chains, because a fizzle must leave the state, the move count
    // and the health as they were for the next one.
    std::vector<Chain*> fizzles = {
        chainOf({{0, 0, kGemType_Fire}, {1, 0, kGemType_Water}}),
        chainOf({{0, 0, kGemType_Fire}, {1, 0, kGemType_Gold}, {2, 0, kGemType_Water}}),
        chainOf({{0, 0, kGemType_Fire}})};
    for (Chain* chain : fizzles) {
        EXPECT_FALSE(game->onCastSpell(chain));
        EXPECT_EQ(game->getState(), kGameState_WizardTurn);
        EXPECT_EQ(game->getMoves(), 0);
        EXPECT_EQ(enemy(0)->health, 40);
        EXPECT_TRUE(game->getGrid()->isActive());
    }
}

TEST_F(TurnTest, TheNextWaveComesOnlyAfterTheKillingShotLands) {
    start({{"test_dummy"}, {"test_hound"}, {"test_dummy"}});
    // Three health against a three-gem chain that deals 3, so the cast takes the dummy to exactly
    // 0.
    enemy(0)->health = enemy(0)->shownHealth = 3;
    ASSERT_TRUE(game->onCastSpell(line(kGemType_Fire, 3)));
    EXPECT_EQ(enemy(0)->health, 0);
    // The rules already report an outcome here, yet the wave index stays at 0 and the board stays
    // locked until the shot has landed.
    EXPECT_TRUE(game->checkGameOver());
    EXPECT_EQ(game->getWaveIndex(), 0) << "the outcome waits for the projectile";
    EXPECT_FALSE(game->getGrid()->isActive());
    ASSERT_TRUE(settle());
    EXPECT_EQ(game->getWaveIndex(), 1);
    ASSERT_EQ(game->getEnemies().size(), 1u);
    EXPECT_EQ(enemy(0)->monster->name, "test_hound");
    // The cast that killed the first wave is not carried over into the new wave's move count.
    EXPECT_EQ(game->getMoves(), 0);
    EXPECT_EQ(game->getState(), kGameState_WizardTurn);
    EXPECT_TRUE(game->getGrid()->isActive());
    // The label counts from one: wave index 1 of three waves reads as 2 of 3.
    EXPECT_EQ(game->getWaveNumberLabel()->getString(), Strings::translate("level.WAVE_NUM", {"2", "3"}));
}

TEST_F(TurnTest, AWonLevelStoresTheTurnsOfItsLastWave) {
    start({{"test_dummy"}, {"test_dummy"}}, {}, "test_moves");
    // Two casts of 2 damage use up these 4 health points, so the first wave takes two turns.
    enemy(0)->health = enemy(0)->shownHealth = 4;
    for (int turn = 0; turn < 2; turn++) {
        ASSERT_TRUE(game->onCastSpell(line(kGemType_Water, 2)));
        ASSERT_TRUE(settle());
    }
    ASSERT_EQ(game->getWaveIndex(), 1);
    // Casts of 3 take the second dummy from 10 to 7, 4, 1 and -2, so the fourth one wins the
    // level.
    enemy(0)->health = enemy(0)->shownHealth = 10;
    for (int turn = 0; turn < 4; turn++) {
        ASSERT_TRUE(game->onCastSpell(line(kGemType_Water, 3)));
        ASSERT_TRUE(settle());
    }
    // The stored value is a turn count, not a flag: 4 for the last wave alone, not 6 for both
    // waves. A level that has not been won gives 0.
    EXPECT_EQ(SaveData::isLevelComplete("test_moves"), 4);
    EXPECT_NE(game->getDialog(), nullptr) << "the post-level dialog is shown";
}

TEST_F(TurnTest, APoisonedEnemyAtOneDiesFromTheTickEvenWhenTheShotMisses) {
    start({{"test_dummy", "test_dummy"}});
    enemy(0)->addBuff(Buff::createPhasing(), true);
    enemy(1)->health = enemy(1)->shownHealth = 1;
    enemy(1)->addBuff(Buff::createPoison(), true);
    ASSERT_TRUE(game->onCastSpell(line(kGemType_Fire, 3)));
    EXPECT_EQ(enemy(0)->health, 40) << "the phased target is missed";
    // The poison takes 2 from the last health point, and the result is kept as -1 instead of being
    // raised to 0. It applies although the shot at the other enemy did nothing.
    EXPECT_EQ(enemy(1)->health, -1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(enemy(1)->shownHealth, -1);
    EXPECT_TRUE(enemy(1)->buffs.empty()) << "a dying enemy loses its buffs";
    EXPECT_EQ(game->getSelected(), 0);
}

TEST_F(TurnTest, SelectionSkipsTheDeadAndReportsWhenAllAreDead) {
    start({{"test_dummy", "test_dummy", "test_dummy"}});
    // Only health is changed, so the search for a living target must go by the rules' value and
    // not by shownHealth.
    enemy(0)->health = 0;
    enemy(2)->health = 0;
    EXPECT_TRUE(game->setSelected(0));
    EXPECT_EQ(game->getSelected(), 1);
    // From 2, which is dead, the search goes on to 0, also dead, and stops at 1.
    EXPECT_TRUE(game->setSelected(2));
    EXPECT_EQ(game->getSelected(), 1) << "wraps round to the living one";
    enemy(1)->health = 0;
    EXPECT_FALSE(game->setSelected(2));
    EXPECT_EQ(game->getSelected(), 2) << "keeps the start index";
}

TEST_F(TurnTest, TheTargetPickerNeverWrapsPastTheLastEnemy) {
    start({{"test_dummy", "test_dummy", "test_dummy"}});
    // The touch points below are worked out from node positions, so the scene comes to rest before
    // they are read.
    settle();
    float sigma = game->getScenery()->scale;
    // The picker's right end lies beyond the screen; the right-most touch possible is at its edge, where
    // the index formula gives more than the last enemy and must be clamped.
    float right =
        std::min(enemy(2)->node->getPositionX() + 30 * sigma, game->getScenery()->getContentSize().width);
    // Half a point inside the edge, so that the touch still falls on the picker.
    lx::Vec2 inScenery(right - 0.5f, game->getScenery()->getContentSize().height / 2);
    lx::Vec2 world = game->getScenery()->convertToWorldSpace(inScenery);
    lx::Director::get()->getTouchDispatcher()->touchBegan(1, world);
    lx::Director::get()->getTouchDispatcher()->touchEnded(1, world);
    ticks(1);
    EXPECT_EQ(game->getSelected(), 2);
    // The same half point inside the left end, where the index must come out as 0.
    lx::Vec2 left(enemy(0)->node->getPositionX() - 30 * sigma + 0.5f, inScenery.y);
    lx::Director::get()->getTouchDispatcher()->touchBegan(2, game->getScenery()->convertToWorldSpace(left));
    lx::Director::get()->getTouchDispatcher()->touchEnded(2, game->getScenery()->convertToWorldSpace(left));
    ticks(1);
    EXPECT_EQ(game->getSelected(), 0);
}

// There is no settle() here: with no monster attacking, the enemy phase ends inside onCastSpell.
// The wizard's phasing has run out and the board is open by the time the call returns.
TEST_F(TurnTest, NoMonsterActingHandsTheTurnBackAtOnceAndTicksTheWizardsBuffs) {
    start({{"test_dummy"}});
    wizard()->addBuff(Buff::createPhasing(), true);
    ASSERT_TRUE(game->onCastSpell(line(kGemType_Air, 2)));
    EXPECT_EQ(game->getState(), kGameState_WizardTurn);
    EXPECT_EQ(wizard()->getBuffByType(kBuffType_Phasing), nullptr);
    EXPECT_TRUE(game->getGrid()->isActive());
    EXPECT_EQ(game->getMoves(), 1);
}

TEST_F(TurnTest, ALostBattleShowsTheGameOverPopupAfterTheDeath) {
    start({{"test_brute"}});
    wizard()->health = wizard()->shownHealth = 1;
    // A clock at 0 makes the brute strike in the turn that this cast ends.
    enemy(0)->attackClock = 0;
    ASSERT_TRUE(game->onCastSpell(line(kGemType_Air, 2)));
    EXPECT_EQ(wizard()->health, 0);
    ASSERT_TRUE(settle());
    ASSERT_NE(game->getGameOverPopup(), nullptr);
    EXPECT_EQ(game->getGameOverPopup()->getParent(), game);
    EXPECT_NE(game->getScenery()->leftFlag, nullptr);
    EXPECT_EQ(game->getScenery()->title->getString(), Strings::translate("level_end.GAME_OVER"));
    EXPECT_FALSE(game->getGrid()->isActive());
    EXPECT_EQ(SaveData::isLevelComplete("test_level"), 0);

    // The retry starts the level over on the same screen: the popup goes, the wizard is whole again.
    lx::RefPtr<GameOverPopup> popup(game->getGameOverPopup());
    // The reference taken above keeps the popup alive after the game lets go of it, so its cleared
    // parent can still be read.
    game->restartRound();
    EXPECT_EQ(game->getGameOverPopup(), nullptr);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(wizard()->health, 30);
    EXPECT_EQ(enemy(0)->health, 40);
    EXPECT_TRUE(game->getGrid()->isActive());
}

} // namespace

TEST_F(TurnTest, AnEquippedSpellTheCatalogueLacksIsNamedAndLeavesItsSlotEmpty) {
    ::testing::internal::CaptureStdout();
    // The message is printed while the battle is being set up, so the capture has to be running
    // before this call.
    start({{"test_dummy"}}, {"fireball", "no_such_spell"});
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("no_such_spell"), std::string::npos) << out;
    // The slots keep their positions: the unknown second spell leaves a null at index 1, and the
    // list still has six entries.
    ASSERT_EQ(wizard()->spells.size(), 6u);
    ASSERT_NE(wizard()->spells[0], nullptr);
    EXPECT_EQ(wizard()->spells[0]->getId(), "fireball");
    EXPECT_EQ(wizard()->spells[1], nullptr);
}

TEST_F(TurnTest, AnOverkillOnTheWizardShowsZeroHealth) {
    start({{"test_dummy"}});
    wizard()->health = wizard()->shownHealth = 2;
    enemy(0)->attackClock = 0;
    ASSERT_TRUE(game->onCastSpell(line(kGemType_Air, 2)));
    // Without health below zero the label check would prove nothing. Here 2 minus 3 gives -1,
    // which the label must show as 0.
    ASSERT_LT(wizard()->health, 0) << "the dummy hits for 3";
    ASSERT_TRUE(settle());
    EXPECT_EQ(game->getHealthLabel()->getString(), "0");
}
