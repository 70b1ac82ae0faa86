/*
 * Checks what each kind of animation timeline does to a skeleton's bones, slots and draw order at
 * a chosen time. Most tests go through Posed, which loads one fixture and poses it afresh for each
 * sample, so samples can be taken in any order. Tests that need special or faulty keys build their
 * JSON inline and parse it instead. Expected bone values combine the setup pose with the key: the
 * two are added for rotation, translation and shear, and multiplied for scale.
 */
#include "SkeletonFixtures.h"

#include "engine/skeleton/Skeleton.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lx;

namespace {

struct Posed {
    // Must stay declared before skeleton: members are initialised in declaration order, and
    // skeleton is built from data.
    std::shared_ptr<const SkeletonData> data = loadFixture("timelines.json");
    Skeleton skeleton{data};
    const Bone& b1() const { return skeleton.bones()[1]; }
    std::string attachment(int slot) const {
        int a = skeleton.slots()[slot].attachment;
        return a < 0 ? "" : data->attachments[a].name;
    }
    // Starts from a reset pose so that nothing of an earlier sample remains, then applies the
    // animation and updates the world transforms. ASSERT_NE returns from this function only, so
    // after an unknown animation name the calling test still runs its own checks.
    void at(const std::string& animation, float time) {
        skeleton.resetPose();
        const Animation* anim = data->findAnimation(animation);
        ASSERT_NE(anim, nullptr) << animation;
        anim->apply(skeleton, time, ApplyArgs{});
        skeleton.updateWorldTransform();
    }
};

} // namespace

TEST(Timelines, KeyDefaults) {
    Posed p;
    p.at("defaults", 0.5f);
    EXPECT_FLOAT_EQ(p.b1().rotation, 35); // setup 5 + 30 from a key with no time
    EXPECT_FLOAT_EQ(p.b1().x, 2.5f);      // halfway from x 5 to a key with no values (0)
    EXPECT_FLOAT_EQ(p.b1().y, 0);
    EXPECT_FLOAT_EQ(p.b1().scaleX, 2);
    EXPECT_FLOAT_EQ(p.b1().scaleY, 3); // setup 3 x the absent y (1)
}

TEST(Timelines, EveryBoneTimelineAndItsOneAxisForms) {
    // Each row keys one timeline and lists all six resulting values, so a change leaking into
    // another axis fails too. An axis left out of a key counts as 0 for translate and shear and as
    // 1 for scale: shearx 10 gives 4 + 10 = 14, scalex 2 gives 2 x 2 = 4.
    struct Case {
        const char* timeline;
        const char* key;
        float x, y, scaleX, scaleY, shearX, shearY;
    } cases[] = {
        // setup: x 1, y 2, scale (2, 3), shear (4, 5)
        {"translate", R"({"y": 3})", 1, 5, 2, 3, 4, 5},
        {"translatex", R"({"value": 10})", 11, 2, 2, 3, 4, 5},
        {"translatey", R"({"value": 10})", 1, 12, 2, 3, 4, 5},
        {"scale", R"({"y": 2})", 1, 2, 2, 6, 4, 5},
        {"scalex", R"({"value": 2})", 1, 2, 4, 3, 4, 5},
        {"scaley", R"({"value": 2})", 1, 2, 2, 6, 4, 5},
        {"shear", R"({"x": 1, "y": 2})", 1, 2, 2, 3, 5, 7},
        {"shearx", R"({"value": 10})", 1, 2, 2, 3, 14, 5},
        {"sheary", R"({"value": 10})", 1, 2, 2, 3, 4, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeline);
        std::string json =
            std::string(R"({"bones":[{"name":"root","x":1,"y":2,"scaleX":2,"scaleY":3,"shearX":4,)") +
            R"("shearY":5}],"animations":{"a":{"bones":{"root":{")" + c.timeline + R"(":[)" + c.key +
            "]}}}}}";
        auto data = SkeletonData::parse(json, "axes.json", 1);
        ASSERT_TRUE(data);
        Skeleton skeleton(data);
        // The key has no time, which places it at 0, so applying at 0 lands on it.
        data->findAnimation("a")->apply(skeleton, 0, ApplyArgs{});
        const Bone& b = skeleton.bones()[0];
        EXPECT_FLOAT_EQ(b.x, c.x);
        EXPECT_FLOAT_EQ(b.y, c.y);
        EXPECT_FLOAT_EQ(b.scaleX, c.scaleX);
        EXPECT_FLOAT_EQ(b.scaleY, c.scaleY);
        EXPECT_FLOAT_EQ(b.shearX, c.shearX);
        EXPECT_FLOAT_EQ(b.shearY, c.shearY);
    }
}

TEST(Timelines, SteppedHoldsUntilTheNextKeyAndTheLastKeyHolds) {
    Posed p;
    // Over the setup rotation of 5, the value holds until time 1, jumps to 95, then runs linearly
    // to 185 at time 2. Time 1.5 is halfway: (95 + 185) / 2 = 140.
    const struct {
        float time, rotation;
    } cases[] = {{0, 5}, {0.99f, 5}, {1, 95}, {1.5f, 140}, {2, 185}, {7, 185}};
    for (const auto& c : cases) {
        p.at("stepped", c.time);
        EXPECT_NEAR(p.b1().rotation, c.rotation, 1e-4) << "t=" << c.time;
    }
}

TEST(Timelines, BezierSegment) {
    Posed p;
    // Control times at thirds make x(s) = s, so the value is the cubic at s = 0.5: (0 + 0 + 0 + 80) / 8.
    p.at("bezier", 0.5f);
    EXPECT_NEAR(p.b1().rotation, 5 + 10, 1e-3);
    p.at("bezier", 0.25f); // s = 0.25: 80 x 0.25^3
    EXPECT_NEAR(p.b1().rotation, 5 + 1.25f, 1e-3);
    // Control times 0 and 1 ease the clock itself: x(s) = 3s^2 - 2s^3, which is 0.15625 at s = 0.25.
    p.at("eased", 0.15625f);
    EXPECT_NEAR(p.b1().rotation, 5 + 1.25f, 1e-3);
    // The easing is symmetric, x(0.5) = 0.75 - 0.25 = 0.5, so at the middle it gives the same
    // value as the plain curve.
    p.at("eased", 0.5f);
    EXPECT_NEAR(p.b1().rotation, 5 + 10, 1e-3);
}

TEST(Timelines, AttachmentKeysClearAndSwitchTheSlot) {
    Posed p;
    const struct {
        float time;
        const char* attachment;
    } cases[] = {{0.2f, "a"}, {0.6f, ""}, {1.2f, "b-name"}};
    for (const auto& c : cases) {
        p.at("attach", c.time);
        EXPECT_EQ(p.attachment(0), c.attachment) << "t=" << c.time;
    }
    // Unlike an attachment set through setAttachment, one set by an animation does not outlast a
    // reset.
    p.skeleton.resetPose(); // nothing keys the slot any more: the setup attachment is back
    EXPECT_EQ(p.attachment(0), "a");
}

TEST(Timelines, ColourReplacesTheSetupColour) {
    Posed p;
    EXPECT_NEAR(p.skeleton.slots()[1].color.a, 128 / 255.f, 1e-6);
    p.at("color", 0.5f);
    // The tight tolerance tells 0.5 from the setup alpha, 128 / 255 = 0.50196. Multiplying the two
    // would give about 0.251.
    const Color4F& c = p.skeleton.slots()[1].color;
    EXPECT_NEAR(c.r, 0.5f, 1e-6);
    EXPECT_NEAR(c.g, 0.5f, 1e-6);
    EXPECT_NEAR(c.a, 0.5f, 1e-6);
}

TEST(Timelines, DrawOrderOffsetsMoveOneSlotAndTheRestFillIn) {
    Posed p;
    p.at("order", 0.2f);
    EXPECT_EQ(p.skeleton.drawOrder(), (std::vector<int>{0, 1, 2}));
    // Entries are slot indices: slot 0 has moved two places to the end, and slots 1 and 2 close up
    // in their old order.
    p.at("order", 0.5f);
    EXPECT_EQ(p.skeleton.drawOrder(), (std::vector<int>{1, 2, 0}));
}

TEST(Timelines, DurationIsTheLastKeyIncludingEvents) {
    Posed p;
    EXPECT_FLOAT_EQ(p.data->findAnimation("stepped")->duration, 2);
    EXPECT_FLOAT_EQ(p.data->findAnimation("defaults")->duration, 1);
    EXPECT_FLOAT_EQ(p.data->findAnimation("evented")->duration, 2.5f);
    ASSERT_EQ(p.data->findAnimation("evented")->events.size(), 1u);
    EXPECT_EQ(p.data->findAnimation("evented")->events[0].intValue, 1); // from the event's setup values
}

TEST(Timelines, ADrawOrderKeyThatCannotBeAppliedIsSkippedWithOneLineNamingFileAndAnimation) {
    // Slots a, b and c start at places 0, 1 and 2, and an offset is added to the slot's own place.
    // In the third case b goes to 1 + 1 = 2 and a to 0 + 2 = 2, so the two collide.
    const struct {
        const char* offsets;
        const char* says;
    } cases[] = {
        {R"({"slot":"a","offset":1},{"slot":"a","offset":2})", "moves slot 'a' twice"},
        {R"({"slot":"a","offset":2147483647})", "moves slot 'a' off the order"},
        {R"({"slot":"b","offset":1},{"slot":"a","offset":2})",
         "moves slot 'a' off the order or onto another"},
        {R"({"slot":"zz","offset":1})", "names no slot 'zz'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offsets);
        std::string json =
            std::string(R"({"bones":[{"name":"root"}],"slots":[{"name":"a","bone":"root"},)") +
            R"({"name":"b","bone":"root"},{"name":"c","bone":"root"}],"animations":{"shuffle":)" +
            R"({"drawOrder":[{"time":0.5,"offsets":[)" + c.offsets + "]}]}}}";
        testing::internal::CaptureStderr();
        auto data = SkeletonData::parse(json, "other-editor.json", 1);
        std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(data);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("other-editor.json"), std::string::npos) << err;
        EXPECT_NE(err.find("animation 'shuffle'"), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        Skeleton skeleton(data);
        // Time 1 is past the key at 0.5, so a key that had been kept, even in part, would show in
        // the order.
        data->findAnimation("shuffle")->apply(skeleton, 1, ApplyArgs{});
        EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{0, 1, 2}));
    }
}
