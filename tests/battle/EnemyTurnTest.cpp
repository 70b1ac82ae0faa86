/*
 * Plays single wizard turns against one or two test monsters and checks what the enemy turn that
 * follows does to health, clocks and buffs. A blow is already in the wizard's health when passTurn
 * returns, while shownHealth follows only as the queued animations play, so each test looks at the
 * rules first, then calls settle() and looks at the display. Setting attackClock to 0 makes a
 * monster due in the coming enemy turn, which saves playing the turns its clock would need.
 */
#include "BattleFixture.h"

#include "engine/skeleton/SkeletonNode.h"

namespace {

class EnemyTurnTest : public BattleTest {
  protected:
    // One wizard turn that cannot kill a 40-health monster, followed by its enemy turn.
    void passTurn() { ASSERT_TRUE(game->onCastSpell(line(kGemType_Water, 2))); }
};

TEST_F(EnemyTurnTest, AClockOfTwoFiresOnTheThirdSixthAndNinthTurn) {
    start({{"test_brute"}});
    std::vector<int> strikes;
    // The clock stands at 2, 1 and 0 as the first three enemy turns begin; the monster strikes at
    // 0 and the clock goes back to 2, which gives a strike every third turn.
    for (int turn = 1; turn <= 9; turn++) {
        int before = wizard()->health;
        passTurn();
        if (wizard()->health < before) strikes.push_back(turn);
        ASSERT_TRUE(settle());
    }
    EXPECT_EQ(strikes, (std::vector<int>{3, 6, 9}));
    // Three blows of 1 each take the wizard from 30 to 27.
    EXPECT_EQ(wizard()->shownHealth, 27);
}

TEST_F(EnemyTurnTest, AFrozenMonsterSkipsWithItsClockStandingStill) {
    start({{"test_brute"}});
    enemy(0)->attackClock = 0;
    // The freeze has two charges and each skipped turn uses one, so it is gone after the loop. The
    // clock stays at 0 meanwhile, which is why the monster strikes on the very next turn.
    enemy(0)->addBuff(Buff::createFreeze(2), true);
    for (int turn = 0; turn < 2; turn++) {
        passTurn();
        EXPECT_EQ(wizard()->health, 30);
        EXPECT_EQ(enemy(0)->attackClock, 0);
        ASSERT_TRUE(settle());
    }
    EXPECT_EQ(enemy(0)->getBuffByType(kBuffType_Freeze), nullptr);
    passTurn();
    EXPECT_EQ(wizard()->health, 29);
    EXPECT_EQ(enemy(0)->attackClock, 2);
}

TEST_F(EnemyTurnTest, AStunnedMonsterLosesTheAttackAndItsClockRestarts) {
    start({{"test_brute"}});
    enemy(0)->attackClock = 0;
    enemy(0)->addBuff(Buff::createStun(), true);
    passTurn();
    EXPECT_EQ(wizard()->health, 30);
    // Unlike a freeze, a stun uses up the attack: the clock is back at 2 as if the blow had been
    // struck.
    EXPECT_EQ(enemy(0)->attackClock, 2);
    EXPECT_EQ(enemy(0)->getBuffByType(kBuffType_Stun), nullptr);
}

TEST_F(EnemyTurnTest, APhasedWizardTakesNoMeleeDamageButTheAttackerStillWalks) {
    start({{"test_brute"}});
    // Lets the opening animations finish, so that the position read below is the monster's resting
    // place.
    ASSERT_TRUE(settle());
    wizard()->addBuff(Buff::createPhasing(), true);
    enemy(0)->attackClock = 0;
    lx::Vec2 home = enemy(0)->node->getPosition();
    passTurn();
    EXPECT_EQ(wizard()->health, 30);
    float closest = home.x;
    // Follows the walk tick by tick and keeps the leftmost x, since the monster is back home by
    // the time the queue is idle. The limit of 600 ticks keeps a stuck queue from hanging the
    // test.
    for (int i = 0; i < 600 && !game->isQueueIdle(); i++) {
        ticks(1);
        closest = std::min(closest, enemy(0)->node->getPositionX());
    }
    EXPECT_FLOAT_EQ(closest, game->getLayout().meleePoint.x);
    ASSERT_TRUE(settle());
    EXPECT_EQ(enemy(0)->node->getPosition(), home);
    EXPECT_EQ(wizard()->shownHealth, 30);
}

TEST_F(EnemyTurnTest, ProjectilesHitTheWizardAndMissHimWhenPhased) {
    for (bool phased : {false, true}) {
        SCOPED_TRACE(phased ? "phased" : "not phased");
        start({{"test_archer"}});
        if (phased) wizard()->addBuff(Buff::createPhasing(), true);
        passTurn();
        // Taken with the attack; given back to be taken again (or not, when it misses) at the launch.
        EXPECT_EQ(wizard()->health, 28);
        ASSERT_TRUE(settle());
        // The 2 points taken with the attack come back when the arrow misses a phased wizard: 30,
        // 28, 30. Otherwise they stay taken.
        EXPECT_EQ(wizard()->health, phased ? 30 : 28);
        EXPECT_EQ(wizard()->shownHealth, phased ? 30 : 28);
    }
}

TEST_F(EnemyTurnTest, HealersHealTheWoundedUncappedFirstAndCappedWhenShown) {
    start({{"test_mender", "test_dummy"}});
    enemy(1)->health = enemy(1)->shownHealth = 38;
    passTurn(); // hits the healer, which does not heal itself
    EXPECT_EQ(enemy(0)->health, 38);
    // The heal is 4: 38 becomes 42 in the rules at once, and is cut to the maximum of 40 when the
    // display plays it.
    EXPECT_EQ(enemy(1)->health, 42) << "uncapped until shown";
    EXPECT_EQ(enemy(1)->shownHealth, 38);
    ASSERT_TRUE(settle());
    EXPECT_EQ(enemy(1)->health, 40);
    EXPECT_EQ(enemy(1)->shownHealth, 40);
    EXPECT_EQ(wizard()->health, 30);
}

TEST_F(EnemyTurnTest, AHealerWithNoOneToHealFallsBackToItsNextAttack) {
    start({{"test_mender", "test_dummy"}});
    passTurn(); // only the healer is wounded, and heal_other skips it
    EXPECT_EQ(enemy(0)->health, 38);
    EXPECT_EQ(enemy(1)->health, 40);
    EXPECT_EQ(wizard()->health, 30 - 2) << "the fallback melee";
    ASSERT_TRUE(settle());
    EXPECT_EQ(wizard()->shownHealth, 28);
}

TEST_F(EnemyTurnTest, AHealFallingBackOnAHealIsLostLikeAStun) {
    start({{"test_lone_mender"}});
    passTurn();
    EXPECT_EQ(wizard()->health, 30);
    EXPECT_EQ(enemy(0)->health, 38) << "no heal: the wounded healer only heals others";
    EXPECT_EQ(enemy(0)->attackClock, 0);
    ASSERT_TRUE(settle());
    // A lost attack must still hand the turn back, or the battle would wait for an action that
    // never comes.
    EXPECT_EQ(game->getState(), kGameState_WizardTurn);
}

TEST_F(EnemyTurnTest, KingsCourtAtTwoTurnsShowsTheNumberButNotTheHitPose) {
    for (bool court : {false, true}) {
        SCOPED_TRACE(court ? "king's court" : "no king's court");
        start({{"test_brute"}});
        if (court) wizard()->addBuff(Buff::createKingsCourt(), true);
        enemy(0)->attackClock = 0;
        passTurn();
        lx::SkeletonNode* sk = wizard()->skeleton();
        ASSERT_NE(sk, nullptr);
        int i = 0;
        // Stops on the very tick the number changes, so the pose is read while the blow is being
        // shown. If it never changes, the loop gives up and the next check fails.
        while (wizard()->shownHealth == 30 && i++ < 600)
            ticks(1);
        EXPECT_EQ(wizard()->shownHealth, 29);
        EXPECT_EQ(sk->getCurrentAnimation(0) == "hit", !court);
        ASSERT_TRUE(settle());
    }
}

TEST_F(EnemyTurnTest, TheMudShieldTakesOneHitPerCharge) {
    start({{"test_brute"}});
    Buff* shield = Buff::createMudshield();
    wizard()->addBuff(shield, true);
    for (int hit = 0; hit < 2; hit++) {
        enemy(0)->attackClock = 0;
        passTurn();
        EXPECT_EQ(wizard()->health, 30);
        ASSERT_TRUE(settle());
        EXPECT_EQ(wizard()->shownHealth, 30);
        // The pointer is read only after the first hit; the second takes the last charge and
        // removes the shield from the wizard.
        if (hit == 0) {
            EXPECT_EQ(shield->charges, 1);
        }
    }
    EXPECT_EQ(wizard()->getBuffByType(kBuffType_Mudshield), nullptr);
    enemy(0)->attackClock = 0;
    passTurn();
    EXPECT_EQ(wizard()->health, 29);
}

} // namespace
