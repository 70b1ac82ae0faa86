/*
 * Checks SkeletonNode inside a running scene: its size and anchor, playback driven by the scene's
 * ticks, the quads it draws, and a failed load. The fixture points the resource root at the test
 * files and shares one atlas, add creates a node and hangs it in the scene, and RecordingRenderer
 * captures what a visit submits.
 */
#include "SkeletonFixtures.h"
#include "tests/engine_core/EngineFixture.h"

#include "engine/render/Program.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/storage/FileReader.h"

using namespace lx;

namespace {

// Keeps what the node submits.
class RecordingRenderer : public NullRenderer {
  public:
    // Texture and state are plain pointers, so an entry is good only while the node and atlas
    // behind it live.
    struct Submitted {
        Quad quad;
        Texture* texture;
        ProgramState* state;
        BlendMode blend;
    };
    // Still passes the quad on, because the base class does the draw call count that the drawing
    // test reads.
    void submit(const Quad& quad, Texture* texture, ProgramState* state, BlendMode blend) override {
        submitted.push_back({quad, texture, state, blend});
        NullRenderer::submit(quad, texture, state, blend);
    }
    std::vector<Submitted> submitted;
};

class SkeletonNodeTest : public EngineTest {
  protected:
    void SetUp() override {
        Program::defaultProgram(); // process-wide, made before the leak count starts
        EngineTest::SetUp();
        // The file reader is shared by the whole process, so its root is saved here and put back
        // in TearDown.
        previousRoot_ = FileReader::get()->getResourceRoot();
        FileReader::get()->setResourceRoot(LUMIVEX_FIXTURES);
        atlas_ = Atlas::parse(readFixture("regions-4x.atlas"), "regions-4x.atlas", "skeleton/");
    }
    void TearDown() override {
        // The atlas and the cached textures go before the base TearDown, so they are not still
        // held when the engine fixture finishes.
        atlas_.reset();
        TextureCache::get()->clear();
        FileReader::get()->setResourceRoot(previousRoot_);
        EngineTest::TearDown();
    }
    // Returns null, with nothing added to the scene, when the node cannot be created.
    SkeletonNode* add(const char* file, float scale = 1) {
        SkeletonNode* node = SkeletonNode::create(std::string("skeleton/") + file, atlas_.get(), scale);
        if (node) scene_->addChild(node);
        return node;
    }
    RefPtr<Atlas> atlas_;
    std::string previousRoot_;
};

void expectPoint(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
}

} // namespace

TEST_F(SkeletonNodeTest, ContentSizeIsTheSetupBoundsAndTheDefaultAnchorIsTheOrigin) {
    SkeletonNode* node = add("tracks.json", 0.5f); // bounds (-30, -5) 100 x 200, halved
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getContentSize(), Size(50, 100));
    // Halved, the bounds start at (-15, -2.5), so the origin lies at 15/50 = 0.3 and 2.5/100 =
    // 0.025 of the size.
    expectPoint(node->getAnchorPoint(), {0.3f, 0.025f});
    node->setPosition(100, 20);
    EXPECT_EQ(node->getBoundingBox(), Rect(85, 17.5f, 50, 100));
    // b1 stands at (5, 25) from the skeleton's origin, which is the node's position.
    expectPoint(node->getBonePosition("b1"), {20, 27.5f});
    // Bone positions count from the box's lower left corner: 15 + 5 = 20 and 2.5 + 25 = 27.5.
    // Adding the box's corner (85, 17.5) gives (105, 45).
    expectPoint(node->convertToWorldSpace(node->getBonePosition("b1")), {105, 45});
    // The box now starts at 100 - 0.77 x 50 = 61.5, and the bone moves with it: 61.5 + 20 = 81.5
    // and 20 + 27.5 = 47.5.
    node->setAnchorPoint(Vec2(0.77f, 0));
    EXPECT_EQ(node->getBoundingBox(), Rect(61.5f, 20, 50, 100));
    expectPoint(node->convertToWorldSpace(node->getBonePosition("b1")), {81.5f, 47.5f});
    testing::internal::CaptureStderr();
    // An unknown bone gives (0, 0) and a message rather than a failure.
    expectPoint(node->getBonePosition("tail"), {0, 0});
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no bone 'tail'"), std::string::npos);
}

TEST_F(SkeletonNodeTest, PlaysOnItsOwnTicksAndReportsEndTimes) {
    SkeletonNode* node = add("tracks.json");
    ASSERT_NE(node, nullptr);
    node->setDefaultMix(0.5f);
    EXPECT_EQ(node->getCurrentAnimation(0), "idle");
    EXPECT_FLOAT_EQ(node->getAnimationDuration("die"), 2);
    EXPECT_FLOAT_EQ(node->getAnimationDuration("dance"), 0);
    EXPECT_TRUE(node->hasAnimation("hit"));
    ticks(12);
    ASSERT_TRUE(node->addAnimation(0, "attack", false)); // onto the idle filler: at once
    EXPECT_EQ(node->getCurrentAnimation(0), "attack");
    EXPECT_FLOAT_EQ(node->getEndTime(0), 1);
    ASSERT_TRUE(node->addAnimation(0, "hit", false)); // mix 0.5 before the attack's end
    // The hit starts at 1 - 0.5 = 0.5 s and lasts 0.5 s, so the end time stays at 1.
    EXPECT_FLOAT_EQ(node->getEndTime(0), 1);
    EXPECT_TRUE(node->isBusy());
    // 36 ticks are 0.6 s: the hit is 0.1 s in, with 0.4 s left. The 30 ticks after that reach 1.1
    // s, past its end, and the idle is back.
    ticks(36);
    EXPECT_EQ(node->getCurrentAnimation(0), "hit");
    EXPECT_NEAR(node->getCurrentRemaining(0), 0.4f, 1e-4);
    ticks(30);
    EXPECT_EQ(node->getCurrentAnimation(0), "idle");
    EXPECT_FALSE(node->isBusy());
    std::vector<std::string> ends;
    // Set after the hit has ended, so the list can hold just the die.
    node->onComplete = [&](int, const std::string& name, bool looping) {
        if (!looping) ends.push_back(name);
    };
    ASSERT_TRUE(node->addAnimation(0, "die", false));
    // 3 s, well past the die's 2 s: it must hold instead of returning to idle.
    ticks(180);
    EXPECT_EQ(node->getCurrentAnimation(0), "die");
    EXPECT_EQ(ends, std::vector<std::string>{"die"});
}

TEST_F(SkeletonNodeTest, DrawsRegionQuadsWithTheNodesProgramStateColourAndBlend) {
    SkeletonNode* node = add("drawn.json");
    ASSERT_NE(node, nullptr);
    node->setPosition(100, 50);
    node->setOpacity(51);
    ProgramState* state = ProgramState::create(Program::defaultProgram());
    ASSERT_NE(state, nullptr);
    node->setProgramState(state);
    RecordingRenderer renderer;
    renderer.beginFrame(Color4B(0, 0, 0, 255));
    scene_->visit(&renderer, Affine::identity(), Color4B(255, 255, 255, 255), false, false);
    renderer.endFrame();
    // Quads arrive in drawing order, the back slot first.
    ASSERT_EQ(renderer.submitted.size(), 2u);
    const auto& back = renderer.submitted[0];
    const auto& front = renderer.submitted[1];
    EXPECT_EQ(back.state, state);
    EXPECT_EQ(front.state, state);
    EXPECT_NE(back.texture, nullptr);
    EXPECT_EQ(back.blend, BlendMode::Normal);
    EXPECT_EQ(front.blend, BlendMode::Additive);
    // The back slot's 10 x 20 image stands on the origin; the front's 8 x 4 is centred on it.
    const Vec2 backCorners[4] = {{95, 50}, {105, 50}, {95, 70}, {105, 70}};
    const Vec2 frontCorners[4] = {{96, 48}, {104, 48}, {96, 52}, {104, 52}};
    for (int i = 0; i < 4; ++i) {
        expectPoint({back.quad.v[i].x, back.quad.v[i].y}, backCorners[i]);
        expectPoint({front.quad.v[i].x, front.quad.v[i].y}, frontCorners[i]);
    }
    // Opacity 0.2 times the red slot, premultiplied, r in the lowest byte.
    EXPECT_EQ(back.quad.v[0].rgba, 0x33000033u);
    // 51 of 255 is 0.2, and 0.2 x 255 = 51 = 0x33. Red keeps that in r and alpha alone; the white
    // front slot has it in all four bytes, so the additive quad keeps its alpha.
    EXPECT_EQ(front.quad.v[0].rgba, 0x33333333u);
    EXPECT_FLOAT_EQ(front.quad.v[3].u, 0.3125f); // the turned region's top-right corner
    EXPECT_FLOAT_EQ(front.quad.v[3].v, 0);
    EXPECT_EQ(renderer.lastFrame().drawCalls, 2u); // the blend differs, so two batches
}

TEST_F(SkeletonNodeTest, MissingFileGivesNullWithADiagnostic) {
    testing::internal::CaptureStderr();
    // The message must carry the path as given to create, relative to the resource root.
    EXPECT_EQ(add("absent.json"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("skeleton/absent.json"), std::string::npos);
}
