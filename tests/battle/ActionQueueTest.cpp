/*
 * Checks how a battle orders its displays: actionQueued raises a count of running animations,
 * actionDone lowers it, and closures given to runPendingAction wait until that count is back at
 * zero. The first tests move the count by hand; the later ones let projectiles, a death and
 * lightning move it while ticks run. Damage follows two paths, health changing with the call and
 * shownHealth when the hit is displayed, so the order of ticks and checks matters.
 */
#include "BattleFixture.h"

#include "presentation/BasicProjectile.h"

#include "engine/skeleton/SkeletonNode.h"

namespace {

using ActionQueueTest = BattleTest;

// Looks only at direct children of the scenery, so a projectile counts from the moment it is added
// there until it is removed.
int projectilesInFlight(Game* game) {
    int n = 0;
    for (lx::Node* child : game->getScenery()->getChildren())
        if (dynamic_cast<BasicProjectile*>(child)) n++;
    return n;
}

TEST_F(ActionQueueTest, ActionsRunAtOnceWhenIdleAndOtherwiseAfterTheLastEnd) {
    start({{"test_dummy"}});
    std::vector<int> order;
    game->runPendingAction([&] { order.push_back(1); });
    EXPECT_EQ(order, (std::vector<int>{1}));
    // Two animations are now open, so actions 2 and 3 both wait. The first end brings the count
    // from 2 to 1 and releases nothing; the second brings it to 0 and runs both in the order
    // given.
    game->actionQueued();
    game->actionQueued();
    game->runPendingAction([&] { order.push_back(2); });
    game->runPendingAction([&] { order.push_back(3); });
    game->actionDone();
    EXPECT_EQ(order.size(), 1u) << "one animation is still in flight";
    game->actionDone();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    game->actionDone();
    EXPECT_EQ(game->getPendingCount(), 0) << "a stray end does not go below zero";
}

TEST_F(ActionQueueTest, AnActionThatStartsAnimationsHoldsTheRest) {
    start({{"test_dummy"}});
    std::vector<int> order;
    game->actionQueued();
    // This closure raises the count again while the queue is being emptied, so emptying has to
    // look at the count after each action, or action 2 would run in the same actionDone.
    game->runPendingAction([&] {
        order.push_back(1);
        game->actionQueued();
    });
    game->runPendingAction([&] { order.push_back(2); });
    game->actionDone();
    EXPECT_EQ(order, (std::vector<int>{1}));
    game->actionDone();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(ActionQueueTest, ASecondShotLaunchesOnlyAfterTheFirstAndTheGestureHaveEnded) {
    start({{"test_dummy"}});
    ASSERT_TRUE(settle());
    game->makeProjectile(wizard(), enemy(0), 4, kProjectileType_Fire, nullptr);
    game->makeProjectile(wizard(), enemy(0), 5, kProjectileType_Fire, nullptr);
    EXPECT_EQ(enemy(0)->health, 31) << "both take their damage at once";
    EXPECT_EQ(game->getWaitingCount(), 1u);
    int most = 0;
    bool launched = false;
    // At 60 ticks a second the limit is 20 seconds, which keeps a stuck queue from hanging the
    // test.
    for (int i = 0; i < 1200 && !game->isQueueIdle(); i++) {
        ticks(1);
        most = std::max(most, projectilesInFlight(game));
        // The waiting count drops to 0 when the second shot leaves the queue. By then the shown
        // value must be 40 - 4 = 36; the second hit later takes it to 31.
        if (!launched && game->getWaitingCount() == 0) {
            launched = true;
            EXPECT_EQ(enemy(0)->shownHealth, 36) << "the first shot has landed before the second launch";
        }
    }
    EXPECT_TRUE(launched);
    EXPECT_EQ(most, 1) << "never two in flight";
    EXPECT_EQ(enemy(0)->shownHealth, 31);
}

TEST_F(ActionQueueTest, AShotAtAPhasedEnemyMissesAndShowsNoNumber) {
    start({{"test_dummy"}});
    enemy(0)->addBuff(Buff::createPhasing(), true);
    game->makeProjectile(wizard(), enemy(0), 4, kProjectileType_Fire, nullptr);
    EXPECT_EQ(enemy(0)->health, 40);
    // Keeps the last position seen, since the projectile is gone once the queue is idle. Starting
    // at 0 also makes the check below fail if no shot was ever seen.
    float endX = 0;
    for (int i = 0; i < 1200 && !game->isQueueIdle(); i++) {
        ticks(1);
        for (lx::Node* child : game->getScenery()->getChildren())
            if (auto* shot = dynamic_cast<BasicProjectile*>(child)) endX = shot->sprite->getPositionX();
    }
    ASSERT_TRUE(settle());
    EXPECT_EQ(enemy(0)->shownHealth, 40);
    EXPECT_LT(endX, 0) << "it flies on past the wizard's side";
}

TEST_F(ActionQueueTest, ADeathHoldsTheQueueForItsAnimationAndAFifthOfASecond) {
    start({{"test_dummy", "test_dummy"}});
    ASSERT_TRUE(settle());
    Enemy* e = enemy(0);
    lx::SkeletonNode* sk = e->skeleton();
    ASSERT_NE(sk, nullptr);
    float length = sk->getAnimationDuration("die");
    ASSERT_GT(length, 0);
    // Only the shown value is emptied; the death display is started by hand, without dealing
    // damage.
    e->shownHealth = 0;
    game->onDamageTarget(e, true);
    bool ran = false;
    game->runPendingAction([&] { ran = true; });
    // A one-second animation gives (1 + 0.2) * 60 = 72 ticks: still held after 70, run by 74. The
    // margin of two ticks absorbs rounding.
    int expectedTicks = static_cast<int>((length + 0.2) * 60);
    ticks(expectedTicks - 2);
    EXPECT_FALSE(ran);
    ticks(4);
    EXPECT_TRUE(ran);
}

TEST_F(ActionQueueTest, LightningTakesHealthAtOnceAndShowsTheHitLater) {
    start({{"test_dummy"}});
    enemy(0)->health = enemy(0)->shownHealth = 3;
    game->makeLightning(enemy(0), 5);
    EXPECT_EQ(enemy(0)->health, -2);
    EXPECT_EQ(enemy(0)->shownHealth, 3);
    // The hit is due at tick 18, so 17 ticks fall just short and three more go past it.
    ticks(17);
    EXPECT_EQ(enemy(0)->shownHealth, 3);
    ticks(3);
    EXPECT_EQ(enemy(0)->shownHealth, -2) << "shown 0.3 s after the strike";
    EXPECT_EQ(enemy(0)->skeleton()->getCurrentAnimation(0), "die");
}

TEST_F(ActionQueueTest, ASetUpDiscardsWhatTheLastBattleQueued) {
    start({{"test_dummy"}});
    bool ran = false;
    game->actionQueued();
    game->runPendingAction([&] { ran = true; });
    start({{"test_dummy"}});
    EXPECT_TRUE(game->isQueueIdle());
    // A late end from the discarded battle must not bring its closure back.
    game->actionDone();
    EXPECT_FALSE(ran);
}

} // namespace
