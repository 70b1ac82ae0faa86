/*
 * Runs the skeleton probe on fixtures and checks its JSON, its messages and its exit status. Most
 * tests call runSkeletonProbe in-process with an argument list and two strings that receive the
 * output and the errors; the last one starts the built executable through a pipe. The bone numbers
 * are worked out by hand from the fixture, so they test the pose calculation as well as the
 * printing.
 */
#include "SkeletonFixtures.h"

#include "engine/skeleton/SkeletonProbe.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

using lx::runSkeletonProbe;

namespace {

// Expected world position and rotation in degrees of one bone.
struct BoneSample {
    const char* name;
    double x, y, rotation;
};

// Compares bones by position in the list, so their order counts too. The size check guards the
// indexing below, but a failed ASSERT leaves just this helper: the calling test goes on.
void expectBones(const rapidjson::Value& sample, const std::vector<BoneSample>& bones) {
    const auto& got = sample["bones"];
    ASSERT_EQ(got.Size(), bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        SCOPED_TRACE(bones[i].name);
        EXPECT_STREQ(got[i]["name"].GetString(), bones[i].name);
        EXPECT_NEAR(got[i]["worldX"].GetDouble(), bones[i].x, 1e-3);
        EXPECT_NEAR(got[i]["worldY"].GetDouble(), bones[i].y, 1e-3);
        EXPECT_NEAR(got[i]["worldRotation"].GetDouble(), bones[i].rotation, 1e-3);
    }
}

} // namespace

TEST(SkeletonProbe, PrintsAnimationsAndPosedSamplesForAFixture) {
    std::string out, err;
    // The arguments are the atlas, the skeleton, the animation, a comma-separated list of times
    // and then the options. The scale of 0.5 halves positions and lengths but not angles.
    int status = runSkeletonProbe(
        {fixturePath("regions-4x.atlas"), fixturePath("pose.json"), "reach", "0,0.5", "--scale", "0.5"}, out,
        err);
    ASSERT_EQ(status, 0) << err;
    // The fixture's atlas has no image for the body attachment: the artist is told.
    EXPECT_NE(err.find("attachment 'body': no region 'body' in the atlas"), std::string::npos) << err;
    rapidjson::Document doc;
    doc.Parse(out.c_str());
    ASSERT_FALSE(doc.HasParseError()) << out;
    ASSERT_EQ(doc["animations"].Size(), 1u);
    EXPECT_STREQ(doc["animations"][0]["name"].GetString(), "reach");
    EXPECT_DOUBLE_EQ(doc["animations"][0]["duration"].GetDouble(), 1);
    const auto& samples = doc["samples"];
    ASSERT_EQ(samples.Size(), 2u);
    EXPECT_DOUBLE_EQ(samples[0]["time"].GetDouble(), 0);
    // The root's x scale of 2 bends directions. The hand's axis is 90 + 45 = 135 degrees before
    // it, (-0.7071, 0.7071); doubling x gives (-1.4142, 0.7071), which is 153.4349 degrees. The
    // tip lies 10 units along that from (15, 20): 15 - 14.1421 = 0.8579 and 20 + 7.0711 = 27.0711.
    expectBones(samples[0], {{"root", 5, 10, 0},
                             {"arm", 15, 10, 90},
                             {"hand", 15, 20, 153.4349},
                             {"tip", 0.8579, 27.0711, 153.4349}});
    // At 0.5 s the root has moved by the Bezier (5, 17.5) and the arm turned back by 45 degrees.
    EXPECT_DOUBLE_EQ(samples[1]["time"].GetDouble(), 0.5);
    // The arm at 45 degrees flattens to 26.5651 in the same way. The hand, at 45 + 45 = 90, has no
    // x part to stretch and stays at 90.
    expectBones(samples[1], {{"root", 10, 27.5, 0},
                             {"arm", 20, 27.5, 26.5651},
                             {"hand", 34.1421, 34.5711, 90},
                             {"tip", 34.1421, 44.5711, 90}});
    // The slot still reports its attachment by name although the atlas has no image for it.
    ASSERT_EQ(samples[1]["slots"].Size(), 1u);
    EXPECT_STREQ(samples[1]["slots"][0]["name"].GetString(), "body");
    EXPECT_STREQ(samples[1]["slots"][0]["attachment"].GetString(), "body");
}

TEST(SkeletonProbe, SetupPoseSkinsAndClearedSlots) {
    std::string out, err;
    ASSERT_EQ(runSkeletonProbe({fixturePath("regions-4x.atlas"), fixturePath("timelines.json"), "attach",
                                "0.6", "--skin", "red"},
                               out, err),
              0)
        << err;
    rapidjson::Document doc;
    doc.Parse(out.c_str());
    ASSERT_FALSE(doc.HasParseError()) << out;
    const auto& slots = doc["samples"][0]["slots"];
    EXPECT_TRUE(slots[0]["attachment"].IsNull()); // the attachment key at 0.5 s cleared it
    EXPECT_STREQ(slots[1]["attachment"].GetString(), "c");
    EXPECT_TRUE(slots[2]["attachment"].IsNull());

    // Emptied so that the second parse sees the second run's output alone.
    out.clear();
    // A dash in place of the animation name asks for the setup pose, so the time of 3 changes
    // nothing; the file's animations are still listed.
    ASSERT_EQ(runSkeletonProbe({fixturePath("regions-4x.atlas"), fixturePath("timelines.json"), "-", "3"},
                               out, err),
              0);
    doc.Parse(out.c_str());
    EXPECT_EQ(doc["animations"].Size(), 8u);
    EXPECT_NEAR(doc["samples"][0]["bones"][1]["worldRotation"].GetDouble(), 5, 1e-4); // setup pose
}

TEST(SkeletonProbe, BadArgumentsAndFilesFailWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const std::string atlas = fixturePath("regions-4x.atlas"), skel = fixturePath("pose.json");
    // Status 2 marks arguments that cannot be understood, status 1 well-formed ones naming an
    // animation, skin or file that is not there.
    const Case cases[] = {
        {{atlas, skel, "reach"}, 2, "usage:"},
        {{atlas, skel, "reach", "0,x"}, 2, "bad TIMES"},
        {{atlas, skel, "reach", "0", "--scale", "-1"}, 2, "bad --scale"},
        {{atlas, skel, "jump", "0"}, 1, "no animation 'jump'"},
        {{atlas, skel, "reach", "0", "--skin", "gold"}, 1, "no skin 'gold'"},
        {{atlas, "/nonexistent/file.json", "reach", "0"}, 1, "cannot read skeleton"},
    };
    for (const Case& c : cases) {
        std::string out, err;
        EXPECT_EQ(runSkeletonProbe(c.args, out, err), c.status) << c.message;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // A failed run must leave the output empty, so a reader does not take part of a document
        // for a result.
        EXPECT_TRUE(out.empty());
    }
}

// The executable itself: JSON on standard output, the artist's warnings on standard error, status 0.
// It is built beside the game, in the build tree's engine/skeleton/probe folder.
TEST(SkeletonProbe, ExecutablePrintsTheJsonOnStandardOutput) {
    namespace fs = std::filesystem;
    // The first parent_path drops the game's file name, the second the folder that holds it.
    fs::path probe =
        fs::path(LUMIVEX_BINARY).parent_path().parent_path() / "engine/skeleton/probe/lumivex-skeleton-probe";
    ASSERT_TRUE(fs::exists(probe)) << probe;
    // The quotes keep a path with spaces in one piece for the shell.
    std::string command = "'" + probe.string() + "' '" + fixturePath("regions-4x.atlas") + "' '" +
                          fixturePath("pose.json") + "' reach 1 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    // fread returns 0 at the end of the output. The buffer is not null-terminated, so exactly n
    // bytes are appended.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    // pclose waits for the process and returns a wait status, not an exit code. WEXITSTATUS has a
    // meaning only after a normal exit, hence WIFEXITED first; death by a signal fails the test.
    int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    rapidjson::Document doc;
    doc.Parse(out.c_str());
    ASSERT_FALSE(doc.HasParseError()) << out;
    // At 1 s the arm has turned back to 0 and the root stands at (10, 20) + (80, 40); the root's x scale
    // of 2 flattens the hand's 45 degree shear to 26.57 degrees.
    expectBones(doc["samples"][0], {{"root", 90, 60, 0},
                                    {"arm", 110, 60, 0},
                                    {"hand", 150, 60, 26.5651},
                                    {"tip", 178.2843, 74.1421, 26.5651}});
}
