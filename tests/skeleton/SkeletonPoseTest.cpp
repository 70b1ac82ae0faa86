/*
 * Checks the pose a skeleton has after loading: world transforms down a chain of bones, the
 * loader's scale, attachments picked by skin or by name, and how the loader answers bad input. The
 * first three tests build a Skeleton on parsed data and read the result from it. The data holds
 * the setup values and the attachment list, while the skeleton holds the current pose. The last
 * test looks only at what parsing returns and prints to stderr.
 */
#include "SkeletonFixtures.h"

#include "engine/skeleton/Skeleton.h"

#include <gtest/gtest.h>

using namespace lx;

TEST(SkeletonPose, WorldTransformsWithShearNonUniformParentScaleAndLoaderScale) {
    auto data = loadFixture("pose.json", 0.5f);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    skeleton.updateWorldTransform();
    // (a, c) and (b, d) are the bone's world x and y axes. For hand, whose parent has b = -2 and c
    // = 1, the shear gives a = -2 x sin 45 = -1.41421 and c = 1 x cos 45 = 0.70711. The rotation
    // is the angle of (a, c), 153.4349. Tip's worldX is then 15 - 10 x 1.41421 = 0.85786.
    struct Expected {
        const char* bone;
        float x, y, rotation;
        float a, b, c, d;
    };
    // root (5, 10) scale (2, 1); arm at root's (5, 0) turned 90; hand at arm's (10, 0) sheared 45 in x.
    const Expected expected[] = {
        {"root", 5, 10, 0, 2, 0, 0, 1},
        {"arm", 15, 10, 90, 0, -2, 1, 0},
        {"hand", 15, 20, 153.4349f, -1.41421f, -2, 0.70711f, 0},
        {"tip", 0.85786f, 27.07107f, 153.4349f, -1.41421f, -2, 0.70711f, 0},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.bone);
        const Bone* bone = skeleton.findBone(e.bone);
        ASSERT_NE(bone, nullptr);
        EXPECT_NEAR(bone->worldX, e.x, 1e-4);
        EXPECT_NEAR(bone->worldY, e.y, 1e-4);
        EXPECT_NEAR(bone->worldRotation(), e.rotation, 1e-3);
        EXPECT_NEAR(bone->a, e.a, 1e-4);
        EXPECT_NEAR(bone->b, e.b, 1e-4);
        EXPECT_NEAR(bone->c, e.c, 1e-4);
        EXPECT_NEAR(bone->d, e.d, 1e-4);
    }
    EXPECT_FLOAT_EQ(data->x, -10);
    EXPECT_FLOAT_EQ(data->height, 60);
    EXPECT_FLOAT_EQ(data->attachments[0].x, 2);
    EXPECT_FLOAT_EQ(data->attachments[0].width, 5);
}

TEST(SkeletonPose, LoaderScaleAppliesToTranslateKeysAndTheirBezierHeights) {
    auto data = loadFixture("pose.json", 0.5f);
    Skeleton skeleton(data);
    data->findAnimation("reach")->apply(skeleton, 0.5f, ApplyArgs{});
    // x: (0 + 0 + 0 + 80) / 8 = 10, y: (0 + 3 x 40 + 3 x 40 + 40) / 8 = 35, both halved, over setup (5, 10).
    EXPECT_NEAR(skeleton.bones()[0].x, 5 + 5, 1e-3);
    EXPECT_NEAR(skeleton.bones()[0].y, 10 + 17.5f, 1e-3);
}

TEST(SkeletonPose, SkinsFallBackToTheDefaultSkinAndSwapWhatTheyGave) {
    auto data = loadFixture("timelines.json");
    Skeleton skeleton(data);
    // A slot stores an index into the data's attachments, negative when it shows nothing. The
    // lambda reads the slot afresh on each call, so it follows every change made below.
    auto path = [&](int slot) {
        int a = skeleton.slots()[slot].attachment;
        return a < 0 ? std::string("none") : data->attachments[a].path;
    };
    EXPECT_EQ(path(0), "a");
    EXPECT_EQ(path(1), "c");
    ASSERT_TRUE(skeleton.setSkin("red"));
    EXPECT_EQ(path(0), "a-red");
    EXPECT_EQ(path(1), "c"); // red has no "c": the default skin's stays
    ASSERT_TRUE(skeleton.setSkin("blue"));
    EXPECT_EQ(path(0), "a-blue");
    EXPECT_TRUE(skeleton.setAttachment("s1", "b")); // only in the default skin; its path is its name
    EXPECT_EQ(path(0), "b-name");
    EXPECT_TRUE(skeleton.setAttachment("s2", ""));
    EXPECT_EQ(path(1), "none");
    skeleton.resetPose();
    EXPECT_EQ(path(0), "b-name"); // the game's choices outlast a new pose
    EXPECT_EQ(path(1), "none");
    // An unknown skin, attachment or slot name makes the call return false, and slot 0 keeps what
    // it showed.
    EXPECT_FALSE(skeleton.setSkin("green"));
    EXPECT_FALSE(skeleton.setAttachment("s1", "nothing"));
    EXPECT_FALSE(skeleton.setAttachment("s9", "a"));
    EXPECT_EQ(path(0), "b-name");
}

TEST(SkeletonPose, LoaderRefusesWhatItCannotTrustAndSkipsWhatItCannotUse) {
    struct Case {
        const char* json;
        bool loads;
        const char* message;
    };
    const Case cases[] = {
        {R"({"bones":[{"name":"root"},{"name":"b","parent":"root","inherit":"noScale"}]})", false,
         "bone 'b' inherits 'noScale'"},
        {R"({"bones":[{"name":"root"},{"name":"b","parent":"root","transform":"onlyTranslation"}]})", false,
         "inherits 'onlyTranslation'"},
        {R"({"bones":[{"name":"root"},{"name":"b","parent":"x"}]})", false, "unknown or later parent 'x'"},
        {R"({"bones":[)", false, "not valid JSON"},
        {R"({"bones":[{"name":"root","inherit":"normal"}],"animations":{"a":{"bones":{"ghost":{"rotate":[{}]}}}}})",
         true, "animation 'a' bone 'ghost' (skipped)"},
    };
    for (const Case& c : cases) {
        // The capture surrounds the parse alone. Both outcomes must print the source name and the
        // message: a refused file gives no data, while the last case still loads and reports the
        // bone it skipped.
        testing::internal::CaptureStderr();
        auto data = SkeletonData::parse(c.json, "bad.json", 1);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(static_cast<bool>(data), c.loads) << c.json;
        EXPECT_NE(err.find("bad.json"), std::string::npos) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}
