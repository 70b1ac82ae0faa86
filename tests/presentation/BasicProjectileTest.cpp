/*
 * Launches projectiles and follows them through launch, flight and impact on a tick clock. The
 * kKinds table holds the expected values, and framesOf registers the images of a row before launch
 * builds the projectile. Time must be advanced with run rather than tick, because the arrival
 * callback stores run's counter. In the timed cases launch and impact frames last 0.02 s, and the
 * callback comes at the end of the flight, while the impact is still to be shown.
 */
#include "SpellAnimFixture.h"

#include "engine/actions/Action.h"
#include "presentation/BasicProjectile.h"
#include "presentation/SoundManager.h"

#include <algorithm>
#include <cmath>

namespace {

// Expected values for one kind. `sound` holds the address of the sound's name, so the name is read
// when the test runs and not while this table is being built at startup.
struct KindRow {
    int id;
    const char* folder;
    float offsetX, offsetY;
    int shoot, travel, hit;
    const char* const* sound;
    bool ownScale; // drawn at scale 1 whatever the caller asks
};

// Tests pick rows by index: 0 is fire, 4 the meteor, 6 the dart and 7 the anvil. Reordering the
// rows would make those tests register the wrong images.
const std::vector<KindRow> kKinds = {
    {kProjectileType_Fire, "fireball", 0, 7, 19, 4, 10, &kSoundEffect_PHFire, false},
    {kProjectileType_Wind, "windball", 20, 0, 13, 4, 9, &kSoundEffect_PHAir, false},
    {kProjectileType_Earth, "earthball", 0, 0, 28, 1, 23, &kSoundEffect_PHEarth, false},
    {kProjectileType_Water, "waterball", 20, 0, 13, 3, 10, &kSoundEffect_PHWater, false},
    {kProjectileType_Meteor, "meteor", 20, 0, 0, 3, 9, &kSoundEffect_PHFire, true},
    {kProjectileType_Purple, "drainlife", 10, 0, 11, 3, 9, &kSoundEffect_PHWater, false},
    {kProjectileType_Dart, "dart", 0, 5, 10, 3, 8, &kSoundEffect_None, true},
    {kProjectileType_Anvil, "anvil", 0, 0, 0, 3, 8, &kSoundEffect_PHEarth, true},
    {kProjectileType_Ice, "icebolt", 0, 5, 10, 3, 8, &kSoundEffect_PHIce, true},
};

class BasicProjectileTest : public SpellAnimFixture {
  protected:
    struct Phases {
        std::vector<lx::SpriteFrame*> shoot, travel, hit;
    };
    // Names look like "spells/fireball/shoot/shoot01.png". A count of 0, as for the meteor's
    // launch, registers nothing and gives an empty list.
    Phases framesOf(const KindRow& k) {
        return {addFrames("spells/%s/%s/shoot%02d.png", k.folder, "shoot", k.shoot),
                addFrames("spells/%s/%s/travel%02d.png", k.folder, "travel", k.travel),
                addFrames("spells/%s/%s/hit%02d.png", k.folder, "hit", k.hit)};
    }
    // Launches and keeps a reference so the test can look at it after it has removed itself.
    BasicProjectile* launch(int kind, lx::Vec2 from, lx::Vec2 to, float scale) {
        BasicProjectile* p = BasicProjectile::makeFromType(kind, from, to, scale, lx::act::call([this] {
                                                               ++arrivals;
                                                               arrivalTick = ticks;
                                                           }));
        EXPECT_NE(p, nullptr);
        // This extra reference keeps the projectile and its sprite readable after it leaves the
        // scene; TearDown gives it back.
        p->retain();
        held.push_back(p);
        scene->addChild(p);
        return p;
    }
    void run(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the tick, so a callback that fires during the nth tick stores n.
            ++ticks;
            tick();
        }
    }
    void TearDown() override {
        // The held references go first, while the director and the scene still exist; the base
        // class then tears those down.
        for (BasicProjectile* p : held)
            p->release();
        SpellAnimFixture::TearDown();
    }
    int arrivals = 0, arrivalTick = -1, ticks = 0;
    std::vector<BasicProjectile*> held;
};

TEST_F(BasicProjectileTest, EveryKindCarriesItsRow) {
    // Each shot goes right at a requested scale of 2, so offsets keep their sign and only the
    // scale rule differs between rows.
    for (const KindRow& k : kKinds) {
        framesOf(k);
        BasicProjectile* p = launch(k.id, lx::Vec2(0, 0), lx::Vec2(100, 0), 2.f);
        EXPECT_EQ(p->projectileType, k.id);
        EXPECT_EQ(p->folder, k.folder);
        EXPECT_EQ(p->offsetX, k.offsetX) << k.folder;
        EXPECT_EQ(p->offsetY, k.offsetY) << k.folder;
        EXPECT_EQ(p->shootFrames, k.shoot) << k.folder;
        EXPECT_EQ(p->travelFrames, k.travel) << k.folder;
        EXPECT_EQ(p->hitFrames, k.hit) << k.folder;
        EXPECT_EQ(p->hitSound, *k.sound) << k.folder;
        // The vertical scale is compared because the horizontal one also carries the mirroring
        // sign.
        EXPECT_FLOAT_EQ(p->sprite->getScaleY(), k.ownScale ? 1.f : 2.f) << k.folder;
        // Offsets grow with the scale in use: wind starts at 20 * 2 = 40, while the meteor keeps
        // its own scale and starts at 20.
        EXPECT_EQ(p->sprite->getPosition(),
                  lx::Vec2(k.offsetX * (k.ownScale ? 1 : 2), k.offsetY * (k.ownScale ? 1 : 2)))
            << k.folder;
    }
}

TEST_F(BasicProjectileTest, ALeftwardShotIsMirroredAndPlaysItsThreePhasesOnTime) {
    Phases frames = framesOf(kKinds[0]);
    BasicProjectile* p = launch(kProjectileType_Fire, lx::Vec2(300, 100), lx::Vec2(0, 100), 2.f);
    EXPECT_EQ(p->getPosition(), lx::Vec2(0, 0));
    // The fire offset 7 times scale 2 is 14, and the leftward direction turns it negative: 100 -
    // 14 = 86.
    EXPECT_EQ(p->sprite->getPosition(), lx::Vec2(300, 86)) << "both offsets take the direction's sign";
    EXPECT_FLOAT_EQ(p->sprite->getScaleX(), -2.f);
    EXPECT_FLOAT_EQ(p->sprite->getScaleY(), 2.f);

    run(10); // launch: 19 frames of 0.02 s
    // Ten ticks are about 0.167 s, and 0.167 / 0.02 is 8.3, so the frame with index 8 shows.
    EXPECT_EQ(p->sprite->getSpriteFrame(), frames.shoot[8]);
    EXPECT_EQ(p->sprite->getPosition(), lx::Vec2(300, 86));
    // 0.38 s is 22.8 ticks, so the launch ends within tick 23.
    run(13); // tick 23: the launch (0.38 s) is over, the flight starts
    run(27); // tick 50
    EXPECT_NE(std::find(frames.travel.begin(), frames.travel.end(), p->sprite->getSpriteFrame()),
              frames.travel.end());
    EXPECT_LT(p->sprite->getPositionX(), 300.f);
    EXPECT_EQ(arrivals, 0);
    run(40);
    EXPECT_EQ(arrivals, 1);
    // Launch and flight take 0.38 + 1 = 1.38 s, or 82.8 ticks, which is first reached at tick 83.
    EXPECT_EQ(arrivalTick, 83) << "one second of flight at 300 points a second after the launch";
    EXPECT_EQ(p->sprite->getPosition(), lx::Vec2(0, 100)) << "the flight ends on the target itself";
    EXPECT_NE(std::find(frames.hit.begin(), frames.hit.end(), p->sprite->getSpriteFrame()), frames.hit.end());
    run(4); // tick 94
    EXPECT_EQ(p->getParent(), scene);
    // The impact adds 0.2 s: 1.58 s is 94.8 ticks, so the projectile is still in the scene at tick
    // 94 and gone at tick 95.
    run(1); // tick 95: ten impact frames of 0.02 s after the arrival
    EXPECT_EQ(p->getParent(), nullptr);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(BasicProjectileTest, KindsWithoutLaunchFramesFlyAtOnce) {
    framesOf(kKinds[4]);
    BasicProjectile* meteor = launch(kProjectileType_Meteor, lx::Vec2(0, 300), lx::Vec2(0, 0), 4.f);
    // A straight drop has no leftward part, so the offset stays positive, and the requested scale
    // 4 does not stretch it.
    EXPECT_EQ(meteor->sprite->getPosition(), lx::Vec2(20, 300));
    run(1);
    EXPECT_LT(meteor->sprite->getPositionY(), 300.f);
    // Stops at tick 59, one short of the full second that 300 points take.
    run(58);
    EXPECT_EQ(arrivals, 0);
    run(1);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(arrivalTick, 60);
}

TEST_F(BasicProjectileTest, TheAnvilAcceleratesAndTheDartAlwaysTakesThreeTenths) {
    framesOf(kKinds[7]);
    framesOf(kKinds[6]);
    BasicProjectile* anvil = launch(kProjectileType_Anvil, lx::Vec2(0, 300), lx::Vec2(0, 0), 1.f);
    run(30); // half the time, a quarter of the way
    // The distance grows with the square of the time: half the time gives 0.25 * 300 = 75 points
    // fallen, leaving 225.
    EXPECT_NEAR(anvil->sprite->getPositionY(), 225.f, 0.5f);
    run(30);
    EXPECT_EQ(arrivals, 1);

    // The anvil has already reported its arrival, so the shared counters can start again for the
    // dart.
    arrivals = 0;
    ticks = 0;
    BasicProjectile* dart = launch(kProjectileType_Dart, lx::Vec2(0, 0), lx::Vec2(900, 0), 3.f);
    EXPECT_FLOAT_EQ(dart->sprite->getScaleX(), 1.f);
    run(40);
    EXPECT_EQ(arrivals, 1);
    // The 900 points do not lengthen the flight: 12 ticks of launch and 18 of flight make 30.
    EXPECT_EQ(arrivalTick, 30) << "0.2 s of launch frames, then 0.3 s of flight";
}

TEST_F(BasicProjectileTest, AnUnknownKindIsReportedAndFliesAsAFireball) {
    // The fireball's images are the ones needed, since kind 42 falls back to it.
    framesOf(kKinds[0]);
    ::testing::internal::CaptureStdout();
    BasicProjectile* p = launch(42, lx::Vec2(0, 0), lx::Vec2(30, 0), 1.f);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Unrecognised projectile type!\n");
    EXPECT_EQ(p->projectileType, kProjectileType_Fire);
    EXPECT_EQ(p->folder, "fireball");
}

TEST_F(BasicProjectileTest, RotationTurnsOnlyTheSprite) {
    framesOf(kKinds[4]);
    BasicProjectile* p = launch(kProjectileType_Meteor, lx::Vec2(0, 300), lx::Vec2(0, 0), 1.f);
    // The layer sits at the origin while the sprite is far from it; turning the layer would swing
    // the whole flight path round.
    p->setRotation(90);
    EXPECT_FLOAT_EQ(p->getRotation(), 0.f);
    EXPECT_FLOAT_EQ(p->sprite->getRotation(), 90.f);
}

} // namespace
