/*
 * Plays spell animations on a hand-driven clock and checks which frame is on show, when the
 * callback runs and what is left afterwards. A test that plays one first registers the frames it
 * will look up by name, then creates the layer, adds it to the scene and advances ticks. A frame
 * lasts 0.1 s and sixty ticks make a second, so a frame covers six ticks. Position, scale and
 * frames belong to a child sprite, which can be removed while the layer stays.
 */
#include "SpellAnimFixture.h"

#include "engine/actions/Action.h"
#include "presentation/BasicAnim.h"

#include <functional>
#include <memory>

namespace {

class BasicAnimTest : public SpellAnimFixture {
  protected:
    // "spells/<folder>/<prefix><NN>.png"
    std::vector<lx::SpriteFrame*> framesOf(const char* folder, const char* prefix, int count) {
        // The images must be registered before the animation is created. With "icecrystal/grow",
        // "grow00" and count 5 the names run from "spells/icecrystal/grow/grow0001.png" to
        // "grow0005.png".
        return addFrames("spells/%s/%s%02d.png", folder, prefix, count);
    }
};

// One expected row. `make` is a factory rather than an object, so an animation exists only while
// its own row is checked.
struct AnimCase {
    std::function<BasicAnim*()> make;
    const char* folder;
    const char* prefix;
    int frames;
};

// A plain TEST without the fixture: the constructors alone must fill in these values, with no
// scene and no registered frames.
TEST(BasicAnimTable, EachKindNamesItsFrames) {
    const std::vector<AnimCase> cases = {
        {[] { return new IceGrow(); }, "icecrystal/grow", "grow00", 5},
        {[] { return new IceShatter(); }, "icecrystal/shatter", "shatter00", 6},
        {[] { return new AnimStarsTop(); }, "stars/top", "starsfront00", 4},
        {[] { return new AnimStarsBottom(); }, "stars/bottom", "starsback00", 4},
        {[] { return new AnimBlueGlow(); }, "fountain", "fountain", 26},
        {[] { return new AnimHeal(); }, "castheal", "castheal", 11},
        {[] { return new AnimFire(); }, "castfire", "castfire", 11},
        {[] { return new AnimLightning1(); }, "lightning/1", "LightningStrike100", 11},
        {[] { return new AnimLightning2(); }, "lightning/2", "LightningStrike200", 11},
        {[] { return new AnimLightning3(); }, "lightning/3", "LightningStrike300", 11},
        {[] { return new AnimDeath(); }, "death", "pc_death00", 9},
    };
    for (const AnimCase& c : cases) {
        BasicAnim* anim = c.make();
        EXPECT_EQ(anim->folder, c.folder);
        EXPECT_EQ(anim->prefix, c.prefix);
        EXPECT_EQ(anim->frameCount, c.frames) << c.folder;
        // Gives back the reference that came with `new`; these objects were never handed to the
        // scene.
        anim->release();
    }
    // The deleter calls release instead of delete, because the object is reference counted. The
    // name joins the prefix "grow00" and the two-digit number "03", hence four digits in the file
    // name.
    std::unique_ptr<IceGrow, void (*)(IceGrow*)> grow(new IceGrow(), [](IceGrow* a) { a->release(); });
    EXPECT_EQ(grow->frameName(3), "spells/icecrystal/grow/grow0003.png");
}

TEST_F(BasicAnimTest, OnceThenRemoveWithoutCallbackRemovesItsSpriteAfterItsFrames) {
    std::vector<lx::SpriteFrame*> frames = framesOf("icecrystal/shatter", "shatter00", 6);
    IceShatter* anim =
        lx::createObject<IceShatter>(lx::Vec2(40, 60), 0.8f, nullptr, kAnimType_OnceThenRemove);
    ASSERT_NE(anim, nullptr);
    scene->addChild(anim);
    lx::Sprite* sprite = anim->getSprite();
    EXPECT_EQ(sprite->getPosition(), lx::Vec2(40, 60));
    EXPECT_FLOAT_EQ(sprite->getScale(), 0.8f);
    // The position given at creation goes to the sprite alone; the layer stays at the origin, so
    // the two offsets are not added twice.
    EXPECT_EQ(anim->getPosition(), lx::Vec2(0, 0));
    tick(1);
    EXPECT_EQ(sprite->getSpriteFrame(), frames[0]);
    // Tick 7 is about 0.117 s, just past the first 0.1 s, so the second frame shows.
    tick(6); // 0.1 s a frame
    EXPECT_EQ(sprite->getSpriteFrame(), frames[1]);
    tick(28); // tick 35: last frame still shown
    EXPECT_EQ(anim->getChildrenCount(), 1u);
    EXPECT_EQ(sprite->getSpriteFrame(), frames[5]);
    tick(1); // 0.6 s
    EXPECT_EQ(anim->getChildrenCount(), 0u);
    EXPECT_EQ(anim->getParent(), scene) << "the empty layer is left to its creator";
}

TEST_F(BasicAnimTest, OnceRunsTheCallbackAndKeepsTheLastFrame) {
    std::vector<lx::SpriteFrame*> frames = framesOf("icecrystal/grow", "grow00", 5);
    int calls = 0, callTick = -1, ticks = 0;
    // The callback copies `ticks`, which the loop raises before each tick, so a call made during
    // tick 30 stores 30.
    IceGrow* anim = lx::createObject<IceGrow>(lx::Vec2(0, 0), 1.f, lx::act::call([&] {
                                                  ++calls;
                                                  callTick = ticks;
                                              }),
                                              kAnimType_Once);
    scene->addChild(anim);
    // Runs to 120 ticks, four times the length of the animation, so that a repeated callback would
    // show up in `calls`.
    for (; ticks < 120;) {
        ++ticks;
        tick();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callTick, 30) << "five frames of 0.1 s";
    ASSERT_EQ(anim->getChildrenCount(), 1u);
    EXPECT_EQ(anim->getSprite()->getSpriteFrame(), frames[4]);

    // Without a callback it also ends on its last frame and stays.
    IceGrow* quiet = lx::createObject<IceGrow>(lx::Vec2(0, 0), 1.f, nullptr, kAnimType_Once);
    scene->addChild(quiet);
    tick(100);
    ASSERT_EQ(quiet->getChildrenCount(), 1u);
    EXPECT_EQ(quiet->getSprite()->getSpriteFrame(), frames[4]);
}

TEST_F(BasicAnimTest, LoopRepeatsUntilRemoved) {
    std::vector<lx::SpriteFrame*> frames = framesOf("stars/top", "starsfront00", 4);
    AnimStarsTop* anim = lx::createObject<AnimStarsTop>(lx::Vec2(0, 0), 1.f, nullptr, kAnimType_Loop);
    scene->addChild(anim);
    // A round is 4 frames of 6 ticks, 24 in all. Tick 121 is one tick into the sixth round, which
    // shows the first frame again.
    tick(1 + 24 * 5); // five full rounds of four frames
    EXPECT_EQ(anim->getSprite()->getSpriteFrame(), frames[0]);
    // Now at tick 139, 19 ticks into the round: 19 / 6 gives index 3, the last frame.
    tick(18);
    EXPECT_EQ(anim->getSprite()->getSpriteFrame(), frames[3]);
    EXPECT_EQ(anim->getChildrenCount(), 1u);
    // An endless animation does not count as a finite action, although the sprite is still
    // playing.
    EXPECT_FALSE(anim->getSprite()->hasFiniteActions());
}

// Both are added together and share the ticks, so their different lengths show that each ends on
// its own time: 9 frames take 54 ticks, 11 frames take 66.
TEST_F(BasicAnimTest, HealAndDeathPlayOnceCallBackAndRemoveTheirSprite) {
    framesOf("castheal", "castheal", 11);
    framesOf("death", "pc_death00", 9);
    int healed = 0, died = 0;
    AnimHeal* heal = AnimHeal::create(lx::Vec2(10, 10), 1.5f, lx::act::call([&] { ++healed; }));
    AnimDeath* death = AnimDeath::create(lx::Vec2(10, 10), 3.f, lx::act::call([&] { ++died; }));
    ASSERT_NE(heal, nullptr);
    ASSERT_NE(death, nullptr);
    scene->addChild(heal);
    scene->addChild(death);
    tick(54); // 0.9 s: the nine death frames are over
    EXPECT_EQ(died, 1);
    EXPECT_EQ(death->getChildrenCount(), 0u);
    EXPECT_EQ(healed, 0);
    EXPECT_EQ(heal->getChildrenCount(), 1u);
    tick(12); // 1.1 s
    EXPECT_EQ(healed, 1);
    EXPECT_EQ(heal->getChildrenCount(), 0u);
}

TEST_F(BasicAnimTest, FadingTheLayerFadesItsSprite) {
    framesOf("castfire", "castfire", 11);
    AnimFire* anim = lx::createObject<AnimFire>(lx::Vec2(0, 0), 1.f, nullptr, kAnimType_OnceThenRemove);
    scene->addChild(anim);
    // The sprite's displayed opacity takes in its parent's at once; no tick is needed between
    // setting and reading it.
    anim->setOpacity(100);
    EXPECT_EQ(anim->getSprite()->getDisplayedOpacity(), 100);
}

} // namespace
