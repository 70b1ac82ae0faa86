// Atlas frames registered for sprites, spell pictures built from them, and monster skeletons
// dressed from the catalogue, all on the small fixture atlas.
#include "DataTestSupport.h"

#include "data/MonsterManager.h"
#include "data/Spell.h"
#include "shell/ImageManager.h"
#include "shell/Sprites.h"

#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteFrame.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonInstance.h"
#include "engine/skeleton/SkeletonNode.h"

#include <gtest/gtest.h>

#include <cstdlib>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class FramesTest : public testing::Test {
  protected:
    void SetUp() override {
        UseFixtures();
        // With a scale factor of 1 the sizes in points expected below can be compared directly
        // with the fixture's pixels.
        lx::Director::get()->setContentScaleFactor(1);
        // The frame cache is shared by the whole process, so frames left by another test could
        // satisfy a lookup here. It is emptied again in TearDown for the tests that follow.
        lx::SpriteFrameCache::get()->clear();
        atlas = lx::Atlas::load("atli/frames.atlas");
        ASSERT_NE(atlas, nullptr);
        registered = RegisterAtlasFrames(atlas);
    }
    void TearDown() override {
        lx::SpriteFrameCache::get()->clear();
        // Releases the autoreleased objects a test has made, since no main loop runs here to do it
        // between tests.
        lx::AutoreleasePool::drain();
    }
    lx::Atlas* atlas = nullptr;
    int registered = 0;
};

TEST_F(FramesTest, EveryRegionBecomesAFrameNamedWithPng) {
    // The return value counts all regions of the fixture; the names below are only a selection of
    // them.
    EXPECT_EQ(registered, 8);
    for (const char* name : {"gems/fire.png", "turned.png", "trimmed.png", "club.png", "round.png"}) {
        EXPECT_NE(lx::SpriteFrameCache::get()->find(name), nullptr) << name;
    }
    // A region already ending in ".png" gets a second one.
    EXPECT_NE(lx::SpriteFrameCache::get()->find("already.png.png"), nullptr);
    EXPECT_EQ(lx::SpriteFrameCache::get()->find("already.png"), nullptr);
    EXPECT_EQ(lx::SpriteFrameCache::get()->find("gems/fire"), nullptr);
}

TEST_F(FramesTest, RotationTrimAndOriginalSizeCarryOver) {
    lx::SpriteFrame* turned = LoadSpriteFrame("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    // The rectangle keeps the picture's upright size, 8 x 4, the same as the original size,
    // although the frame is flagged as rotated.
    EXPECT_EQ(turned->getRectInPixels(), lx::Rect(20, 0, 8, 4));
    EXPECT_EQ(turned->getOriginalSizeInPixels(), lx::Size(8, 4));

    lx::SpriteFrame* trimmed = LoadSpriteFrame("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_FALSE(trimmed->isRotated());
    EXPECT_EQ(trimmed->getOriginalSizeInPixels(), lx::Size(10, 8));
    // Trimmed 6 x 4 at (1, 2) inside 10 x 8: its centre is 1 left of the original's, level with it.
    EXPECT_EQ(trimmed->getOffsetInPixels(), lx::Vec2(-1, 0));

    CaptureStdout();
    EXPECT_EQ(LoadSpriteFrame("missing.png"), nullptr);
    // Comparing the whole output, with its line break, shows that a miss prints this one line and
    // nothing more.
    EXPECT_EQ(GetCapturedStdout(), "No sprite frame missing.png\n");
}

TEST_F(FramesTest, SpellPictureIsCentredOnItsOrigin) {
    Spell spell("corner");
    spell.setCell(0, 0, kGemType_Fire);
    spell.setCell(1, 0, kGemType_Fire);
    spell.setCell(0, 1, kGemType_Fire);
    lx::Node* node = spell.makeNode(false);
    ASSERT_EQ(node->getChildrenCount(), 3u);
    EXPECT_TRUE(node->isCascadeOpacityEnabled());
    // The size is fixed rather than fitted to the cells: two columns and two rows of fire gems
    // would cover only 20 x 24.
    EXPECT_EQ(node->getContentSize(), lx::Size(40, 50));
    // The fire frame is 10 x 12: cells sit at (col - 0.5) x 10, (row - 0.5) x 12.
    std::vector<lx::Vec2> positions;
    for (lx::Node* child : node->getChildren())
        positions.push_back(child->getPosition());
    // The children come column by column from the bottom, not in the order the cells were set.
    // Cell (0, 1) gives (-0.5 x 10, 0.5 x 12) = (-5, 6) and is second, though it was set last.
    EXPECT_EQ(positions, (std::vector<lx::Vec2>{{-5, -6}, {-5, 6}, {5, -6}}));

    spell.setup();
    ASSERT_NE(spell.getIcon(), nullptr);
    EXPECT_EQ(spell.getIcon()->getContentSize(), lx::Size(40, 40));
    EXPECT_EQ(spell.getIcon()->getAnchorPoint(), lx::Vec2(0, 0));
}

TEST_F(FramesTest, MonsterSkeletonIsScaledDressedAndGivenOneOfItsSkins) {
    ImageManager::get()->init(atlas);
    // The manager is shared too, so monsters loaded elsewhere are dropped before the fixture's are
    // read, and these are dropped at the end.
    MonsterManager::get()->clear();
    CaptureStdout();
    MonsterManager::get()->loadFile("monsters.json");
    // Ends the capture and discards whatever loading printed; this test does not judge those
    // messages.
    GetCapturedStdout();
    const Monster* brute = MonsterManager::get()->get("brute");
    ASSERT_NE(brute, nullptr);
    for (long seed : {1L, 2L, 3L, 4L, 5L}) {
        srand48(seed);
        // Predicts the skin from the seed's first draw, then seeds again so that makeSkeleton
        // meets the same draw. A draw of 7 gives 7 % 3 = 1, the second skin. Another draw made
        // before the skin's would shift the choice and fail the test.
        const std::string expectedSkin = brute->skins[lrand48() % 3];
        srand48(seed);
        lx::SkeletonNode* node = brute->makeSkeleton();
        ASSERT_NE(node, nullptr);
        // Catalogue scale 2 times 0.25: the 40 x 100 setup bounds shrink to half.
        EXPECT_EQ(node->getContentSize(), lx::Size(20, 50));
        const lx::Skeleton& skeleton = node->instance()->skeleton();
        ASSERT_NE(skeleton.skin(), nullptr);
        EXPECT_EQ(skeleton.skin()->name, expectedSkin) << "seed " << seed;
        std::map<std::string, std::string> shown;
        for (const lx::Slot& slot : skeleton.slots()) {
            // A negative index marks an empty slot and must not be used to look into the
            // attachments.
            if (slot.attachment >= 0)
                shown[slot.data->name] = skeleton.data().attachments[slot.attachment].name;
        }
        // The whole map is compared, so an attachment showing in some further slot fails as surely
        // as a missing one.
        EXPECT_EQ(shown, (std::map<std::string, std::string>{
                             {"hat", "cap"}, {"shield", "round"}, {"weapon", "club"}}));
        // Frees this seed's node before the next is made, instead of keeping all five until
        // TearDown.
        lx::AutoreleasePool::drain();
    }
    // No skins: the skeleton keeps its default and draws no random number.
    const Monster* plain = MonsterManager::get()->get("plain");
    srand48(3);
    long first = lrand48();
    srand48(3);
    lx::SkeletonNode* node = plain->makeSkeleton();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getContentSize(), lx::Size(10, 25));
    // If makeSkeleton had drawn once, this call would return the seed's second value instead of
    // its first.
    EXPECT_EQ(lrand48(), first);
    MonsterManager::get()->clear();
}
