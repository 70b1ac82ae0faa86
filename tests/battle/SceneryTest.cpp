/*
 * Checks the battle's backdrop: how it scales its picture and places the figures, and how the
 * ring, the victory flags, the grey fade and the rising texts come and go. Most tests start a
 * battle, call the scenery directly and step the clock by a few ticks more than an effect lasts,
 * at 60 ticks a second. Effects are judged by the node tree and by the shader state that the
 * figures share with the background, so the exact tick counts matter.
 */
#include "BattleFixture.h"

#include "presentation/TextWisp.h"

#include "engine/nodes/Sprite.h"

namespace {

using SceneryTest = BattleTest;

// The width matches that of the boxes below, so that only the height decides the scale.
lx::Sprite* pictureOfHeight(float height) {
    lx::Sprite* s = lx::Sprite::create();
    s->setContentSize({320, height});
    return s;
}

TEST_F(SceneryTest, TheBackdropNeverScalesFiguresUp) {
    lx::Sprite* shorter = pictureOfHeight(100);
    lx::Sprite* twice = pictureOfHeight(300);
    GameScenery* a = GameScenery::create({320, 150}, shorter);
    GameScenery* b = GameScenery::create({320, 150}, twice);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The box is 150 high. A picture of 100 would need 1.5 to fill it, but the scale stops at 1; a
    // picture of 300 is halved.
    EXPECT_FLOAT_EQ(a->scale, 1);
    EXPECT_FLOAT_EQ(b->scale, 0.5f);
    // The wizard shrinks with the picture: 0.4 at full scale, 0.2 at half.
    EXPECT_FLOAT_EQ(b->wizard->getScale(), 0.2f);
    EXPECT_EQ(b->wizard->getPosition(), lx::Vec2(25, 5));
}

TEST_F(SceneryTest, WavesStandInTheirSlotsWithTheRaisedOneBehind) {
    struct Case {
        std::vector<std::string> wave;
        int behind; // -1: none
    };
    for (const Case& c : {Case{{"test_dummy"}, -1}, Case{{"test_dummy", "test_dummy"}, 0},
                          Case{{"test_dummy", "test_dummy", "test_dummy"}, 1}}) {
        SCOPED_TRACE(c.wave.size());
        start({c.wave});
        GameScenery* s = game->getScenery();
        // Each wave size has its own set of slots, and the monster's index in the wave is its
        // index in the set.
        const lx::Vec2* slots = c.wave.size() == 3   ? s->threeSlots
                                : c.wave.size() == 2 ? s->twoSlots
                                                     : s->oneSlot;
        // The spacing unit k shrinks with the backdrop, while the margin of 25 at the right edge
        // does not.
        float W = s->getContentSize().width, H = s->getContentSize().height, k = 52.5f * s->scale;
        for (size_t i = 0; i < c.wave.size(); i++) {
            EXPECT_EQ(enemy(i)->node->getPosition(), slots[i]);
            // The raised monster stands further back, so the lower z order draws it behind its
            // neighbours.
            EXPECT_EQ(enemy(i)->node->getLocalZOrder(), static_cast<int>(i) == c.behind ? 50 : 100);
            EXPECT_EQ(enemy(i)->node->getAnchorPoint(), lx::Vec2(0.77f, 0));
        }
        if (c.wave.size() == 3) {
            EXPECT_FLOAT_EQ(slots[1].y, 0.1f * H + 8);
            // At scale 1 and a width of 320, k is 52.5: the first of three stands at 320 - 25 -
            // 105 = 190, and a lone monster at 320 - 25 - 26.25 = 268.75.
            EXPECT_FLOAT_EQ(slots[0].x, W - 25 - 2 * k);
        }
        if (c.wave.size() == 1) {
            EXPECT_FLOAT_EQ(slots[0].x, W - 25 - 0.5f * k);
        }
    }
}

TEST_F(SceneryTest, TheRingShowsOnceAndHidingAHiddenRingDoesNothing) {
    start({{"test_dummy"}});
    GameScenery* s = game->getScenery();
    s->setRedRingVisibility(true);
    // The second call must not add the ring again, which the count of children below would show.
    s->setRedRingVisibility(true);
    int rings = 0;
    for (lx::Node* child : s->getChildren())
        rings += child == s->redRing;
    EXPECT_EQ(rings, 1);
    // Just over half a second, enough for the fade in; the same wait below covers the fade out.
    ticks(31);
    EXPECT_EQ(s->redRing->getOpacity(), 255);
    s->setRedRingVisibility(false);
    ticks(31);
    // The ring is still read after leaving the tree, so the scenery has to keep it alive between
    // showings.
    EXPECT_EQ(s->redRing->getParent(), nullptr);
    s->setRedRingVisibility(false);
    EXPECT_EQ(s->redRing->getParent(), nullptr);
}

TEST_F(SceneryTest, FlagsComeWithTheGreyFadeAndGoWithTheNextWave) {
    start({{"test_dummy"}});
    GameScenery* s = game->getScenery();
    s->showFlags(0);
    EXPECT_EQ(s->leftFlag, nullptr) << "hiding no flags only turns the fade back";
    EXPECT_EQ(s->greyness, 0);
    s->showFlags(1);
    ASSERT_NE(s->leftFlag, nullptr);
    // The right flag is the left one mirrored, hence the negative horizontal scale.
    EXPECT_FLOAT_EQ(s->rightFlag->getScaleX(), -s->scale);
    EXPECT_EQ(s->title->getString(), Strings::translate("level_end.CONGRATULATIONS"));
    lx::ProgramState* grey = s->background->getProgramState();
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(s->wizard->getProgramState(), grey);
    EXPECT_EQ(enemy(0)->node->getProgramState(), grey) << "one state for the whole backdrop";
    // The direction is 1 while the colour drains and -1 while it returns.
    EXPECT_EQ(grey->getUniformInt("u_direction"), 1);
    EXPECT_TRUE(s->isBusy());
    ticks(121);
    EXPECT_FALSE(s->isBusy());
    // The fade adds up in steps, so it may end slightly above 1.
    EXPECT_GE(grey->getUniformFloat("u_greyness"), 1.0f);
    EXPECT_FLOAT_EQ(s->leftFlag->getPositionX(), 0);
    lx::Sprite* left = s->leftFlag;
    // Keeps the flag alive after the scenery lets go of it, so that its removal from the tree can
    // still be checked.
    left->retain();
    s->showFlags(0);
    EXPECT_EQ(s->leftFlag, nullptr);
    ticks(7);
    EXPECT_EQ(left->getParent(), nullptr);
    left->release();
    // Fetched again, because the fade back need not use the same state object as the fade to grey.
    lx::ProgramState* back = s->background->getProgramState();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getUniformInt("u_direction"), -1);
    EXPECT_EQ(enemy(0)->node->getProgramState(), back);
    ticks(121);
    EXPECT_FALSE(s->isBusy());
    EXPECT_EQ(s->background->getProgramState(), nullptr) << "back in colour, the plain program draws";
    EXPECT_EQ(enemy(0)->node->getProgramState(), nullptr);
    EXPECT_EQ(s->wizard->getProgramState(), nullptr);
}

TEST_F(SceneryTest, TextWispsRiseApartAndRemoveThemselves) {
    start({{"test_dummy"}});
    GameScenery* s = game->getScenery();
    auto wisps = [s] {
        std::vector<TextWisp*> found;
        for (lx::Node* child : s->getChildren())
            if (auto* w = dynamic_cast<TextWisp*>(child)) found.push_back(w);
        return found;
    };
    s->addTextWisp(enemy(0), "-3", RED);
    // This gap gives the two texts different ages, which the counts at the end rely on.
    ticks(6);
    s->addTextWisp(enemy(0), "-4", RED);
    ASSERT_EQ(wisps().size(), 2u);
    lx::Node* node = enemy(0)->node;
    EXPECT_FLOAT_EQ(wisps()[0]->getPositionY(),
                    node->getPositionY() + node->getBoundingBox().size.height + 5);
    s->addTextWisp(wizard(), "+2", GREEN);
    // The wizard's text starts from a fixed height of 295 times his scale above his feet, not from
    // his bounding box as a monster's does.
    EXPECT_FLOAT_EQ(wisps()[2]->getPositionY(), s->wizard->getPositionY() + 295 * s->wizard->getScale());
    // The first wisp is now 6 + 31 = 37 ticks old, past the 36 ticks of 0.6 s; the others are at
    // 31 and go after 7 more.
    ticks(31);
    EXPECT_EQ(wisps().size(), 2u) << "the first wisp has gone after 0.6 s, the later two not yet";
    ticks(7);
    EXPECT_EQ(wisps().size(), 0u);
}

} // namespace
