// The batching rule as a table: a sequence of quads and the draw calls it must cost, on the GL
// renderer and the null renderer alike (the game's dump and the benchmarks count with either).
#include "GLFrame.h"

#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Program.h"
#include "engine/render/SpriteFrame.h"

#include <functional>

namespace lx::test {
namespace {

// One instruction for a renderer: submit `count` equal quads, or push or pop a scissor. The fields
// after `kind` matter only for quads.
struct Step {
    enum Kind { Quads, PushScissor, PopScissor } kind = Quads;
    int count = 1;
    // 0 = none (untextured), 1 = page A, 2 = page B, 3 = the white texel itself, 4 = page W, which has
    // a white patch
    int texture = 0;
    int state = 0; // 0 = default, 1 = program state S
    BlendMode blend = BlendMode::Normal;
};

// The name also becomes part of the test's name, so it must be unique and use only letters, digits
// and underscores.
struct BatchCase {
    const char* name;
    std::vector<Step> steps;
    unsigned drawCalls;
    unsigned quads;
};

Step quads(int count, int texture, int state = 0, BlendMode blend = BlendMode::Normal) {
    return {Step::Quads, count, texture, state, blend};
}
Step push() {
    return {Step::PushScissor, 0, 0, 0, BlendMode::Normal};
}
Step pop() {
    return {Step::PopScissor, 0, 0, 0, BlendMode::Normal};
}

// Textures go 1, 2, 1, 2 and so on, so no quad can join the one before it and n quads cost n draw
// calls.
std::vector<Step> alternating(int n) {
    std::vector<Step> steps;
    for (int i = 0; i < n; ++i)
        steps.push_back(quads(1, 1 + i % 2));
    return steps;
}

// The capacity cases are computed from the engine's own limit and so follow it when it changes.
const unsigned kCap = kMaxQuadsPerBatch;

// A run ends when the page, program state, blend mode or scissor changes, or when the batch is
// full: 2 * kCap + 1 quads fill two batches and leave one quad for a third. Untextured quads need
// white texels, so they join a page that has a white patch and break the run on one that has none.
// An empty scissor pair still splits the run around it, hence 2 calls, but adds none of its own.
const BatchCase kCases[] = {
    {"one_page", {quads(500, 1)}, 1, 500},
    {"alternating_pages", alternating(10), 10, 10},
    {"state_change_mid_run", {quads(5, 1), quads(5, 1, 1), quads(5, 1)}, 3, 15},
    {"blend_change", {quads(3, 1), quads(3, 1, 0, BlendMode::Additive)}, 2, 6},
    {"untextured_with_white_texel", {quads(4, 0), quads(4, 3), quads(4, 0)}, 1, 12},
    {"untextured_joins_a_page_with_a_white_patch", {quads(3, 4), quads(2, 0), quads(3, 4)}, 1, 8},
    {"untextured_after_a_page_without_one_breaks", {quads(3, 1), quads(2, 0), quads(3, 1)}, 3, 8},
    {"untextured_with_another_blend_breaks", {quads(3, 4), quads(2, 0, 0, BlendMode::Additive)}, 2, 5},
    {"sprites_then_glyphs_then_sprites", {quads(3, 1), quads(20, 2), quads(3, 1)}, 3, 26},
    {"past_capacity", {quads(int(kCap) + 10, 1)}, 2, kCap + 10},
    {"exactly_capacity", {quads(int(kCap), 1)}, 1, kCap},
    {"twice_capacity_and_one", {quads(2 * int(kCap) + 1, 1)}, 3, 2 * kCap + 1},
    {"scissor_splits_a_run", {quads(5, 1), push(), quads(5, 1), pop(), quads(5, 1)}, 3, 15},
    {"empty_scissor_costs_nothing", {quads(5, 1), push(), pop(), quads(5, 1)}, 2, 10},
    {"empty_frame", {}, 0, 0},
};

class BatchingTest : public GLFrameTest, public ::testing::WithParamInterface<BatchCase> {};

// Plays a case as one frame. It takes the base class, so both renderers get exactly the same
// calls. The quad is all zeros because only texture, state, blend mode and scissor matter for the
// counts, not what appears on screen.
void run(Renderer& r, const BatchCase& c, Texture* a, Texture* b, Texture* w, ProgramState* s) {
    Quad q{};
    r.beginFrame(Color4B(0, 0, 0, 255));
    for (const Step& step : c.steps) {
        if (step.kind == Step::PushScissor) r.pushScissor(Rect(0, 0, 50, 50));
        if (step.kind == Step::PopScissor) r.popScissor();
        if (step.kind != Step::Quads) continue;
        Texture* tex = step.texture == 1   ? a
                       : step.texture == 2 ? b
                       : step.texture == 3 ? TextureCache::get()->white()
                       : step.texture == 4 ? w
                                           : nullptr;
        // The quads go in one at a time, so any merging is the renderer's own work.
        for (int i = 0; i < step.count; ++i)
            r.submit(q, tex, step.state ? s : nullptr, step.blend);
    }
    r.endFrame();
}

TEST_P(BatchingTest, DrawCallsFollowTheRule) {
    const BatchCase& c = GetParam();
    Texture* a = texture("page-a", 2, 2, std::vector<uint32_t>(4, rgba(1, 2, 3)));
    Texture* b = texture("page-b", 2, 2, std::vector<uint32_t>(4, rgba(3, 2, 1)));
    Texture* w = texture("page-w", 2, 2, std::vector<uint32_t>(4, rgba(255, 255, 255)));
    // Being white is not enough: the page has to be told where its white patch is before
    // untextured quads can use it. This is the middle of the 2x2 texture.
    w->setWhiteRegion({0.5f, 0.5f});
    // The state is built on the default program, and the table still expects a break between it
    // and quads submitted without a state.
    ProgramState* s = ProgramState::create(Program::defaultProgram());

    // The upload count is read from the concrete GL class; the assertion ends the test before a
    // failed cast could be dereferenced.
    auto* gl = dynamic_cast<GLRenderer*>(renderer());
    ASSERT_NE(gl, nullptr);
    run(*gl, c, a, b, w, s);
    EXPECT_EQ(gl->lastFrame().drawCalls, c.drawCalls) << c.name << " (GL)";
    EXPECT_EQ(gl->lastFrame().quads, c.quads) << c.name << " (GL)";
    EXPECT_EQ(gl->lastFrameUploads(), c.drawCalls) << c.name << ": one buffer upload per batch";

    NullRenderer null;
    // The same objects go through the null renderer, which must reach the same totals as the GL
    // one.
    run(null, c, a, b, w, s);
    EXPECT_EQ(null.lastFrame().drawCalls, c.drawCalls) << c.name << " (null)";
    EXPECT_EQ(null.lastFrame().quads, c.quads) << c.name << " (null)";
}

// Names each instance after its case, so a failure points to the table row instead of an index.
INSTANTIATE_TEST_SUITE_P(Sequences, BatchingTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GLFrameTest, ASceneOfSpritesLayersAndLabelsBatchesByPage) {
    Texture* page = texture("scene-page", 8, 8, std::vector<uint32_t>(64, rgba(200, 100, 50)));
    SpriteFrame* frame = SpriteFrame::create(page, Rect(0, 0, 4, 4));
    // All fifty sprites share one frame and so one page, which makes them a single batch.
    for (int i = 0; i < 50; ++i) {
        Sprite* s = Sprite::createWithFrame(frame);
        s->setPosition(10 + i * 5, 100);
        scene()->addChild(s);
    }
    Label* label = Label::create("Fifty sprites, one label", "fonts/eb_garamond.ttf", 16);
    ASSERT_NE(label, nullptr);
    label->setPosition(160, 200);
    scene()->addChild(label);
    // The layer comes after the label in drawing order, so the batch it can join is the one
    // holding the glyphs.
    scene()->addChild(ColorLayer::create(Color4B(10, 10, 10, 255), 20, 20));
    Frame f = draw();
    EXPECT_EQ(f.stats.drawCalls, 2u)
        << "sprites, then glyphs with the colour layer on their page's white patch";
}

TEST_F(GLFrameTest, AColourLayerOnAPagesWhitePatchKeepsItsColour) {
    // A page whose only white texels are in its top-right corner: a layer drawn anywhere else on it
    // would come out tinted.
    std::vector<uint32_t> texels(64, rgba(0, 0, 255));
    for (int y = 0; y < 2; ++y)
        for (int x = 6; x < 8; ++x)
            texels[size_t(y) * 8 + x] = rgba(255, 255, 255);
    Texture* page = texture("patch-page", 8, 8, texels);
    // (7/8, 1/8) is the corner where the four white texels, columns 6 and 7 of rows 0 and 1, meet,
    // so even a filtered sample there stays white.
    page->setWhiteRegion({7 / 8.f, 1 / 8.f});
    // This frame covers columns 0 to 3 of rows 4 to 7, which are all blue, so the sprite shows the
    // page's own colour.
    Sprite* sprite = Sprite::createWithFrame(SpriteFrame::create(page, Rect(0, 4, 4, 4)));
    sprite->setPosition(20, 20);
    scene()->addChild(sprite);
    ColorLayer* layer = ColorLayer::create(Color4B(200, 120, 40, 255), 30, 30);
    layer->setPosition(100, 100);
    scene()->addChild(layer);
    Frame f = draw();
    // A single call shows that the layer shares the sprite's page; the pixel checks below show
    // that it samples the white patch there and not the blue.
    EXPECT_EQ(f.stats.drawCalls, 1u);
    EXPECT_TRUE(f.at(115, 115).near({200, 120, 40, 255})) << f.at(115, 115);
    EXPECT_TRUE(f.at(20, 20).near({0, 0, 255, 255})) << f.at(20, 20);
}

} // namespace
} // namespace lx::test
