// Programs from source files with attributes at fixed locations, and program states shared between
// nodes: one uniform change shows on all of them.
#include "GLFrame.h"

#include "engine/nodes/Sprite.h"
#include "engine/render/GL.h"
#include "engine/render/Program.h"
#include "engine/render/SpriteFrame.h"

namespace lx::test {
namespace {

// The attribute names matter: the test below looks them up and expects position, colour and
// texture coordinate at locations 0, 1 and 2.
const char* const kVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() { gl_Position = u_mvp * a_position; v_color = a_color; v_texCoord = a_texCoord; }
)";

// Scales the picture's colour by u_gain; u_flip swaps red and blue when 1.
const char* const kFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_gain;
uniform int u_flip;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_color;
    if (u_flip == 1) c = c.bgra;
    gl_FragColor = vec4(c.rgb * u_gain, c.a);
}
)";

using ProgramTest = GLFrameTest;

TEST_F(ProgramTest, SharedStateChangesEveryNodeThatUsesIt) {
    Program* program = Program::createFromSource(kVertex, kFragment, "gain");
    ASSERT_NE(program, nullptr);
    ASSERT_NE(program->getHandle(), 0u);
    // The shader source gives no locations itself, so these values show that the program fixed
    // them when it was built.
    EXPECT_EQ(glGetAttribLocation(program->getHandle(), "a_position"), 0);
    EXPECT_EQ(glGetAttribLocation(program->getHandle(), "a_color"), 1);
    EXPECT_EQ(glGetAttribLocation(program->getHandle(), "a_texCoord"), 2);

    ProgramState* shared = ProgramState::create(program);
    // A gain of 1 without the swap leaves the texture's colour as it is, which makes the first
    // frame the reference for the change.
    shared->setUniformFloat("u_gain", 1.0f);
    shared->setUniformInt("u_flip", 0);
    Texture* tex = texture("program-red", 2, 2, std::vector<uint32_t>(4, rgba(200, 0, 0)));
    Sprite* left = Sprite::createWithFrame(SpriteFrame::create(tex, Rect(0, 0, 2, 2)));
    Sprite* right = Sprite::createWithFrame(SpriteFrame::create(tex, Rect(0, 0, 2, 2)));
    for (Sprite* s : {left, right}) {
        s->setScale(10);
        // Both sprites get the same state object, not one each, which is what lets a single change
        // reach both.
        s->setProgramState(shared);
        scene()->addChild(s);
    }
    left->setPosition(50, 50);
    right->setPosition(150, 50);
    Frame before = draw();
    EXPECT_TRUE(before.at(50, 50).near({200, 0, 0, 255})) << before.at(50, 50);

    // Only the shared state is touched from here on; neither sprite is told about the new values.
    shared->setUniformFloat("u_gain", 0.5f);
    shared->setUniformInt("u_flip", 1);
    EXPECT_FLOAT_EQ(shared->getUniformFloat("u_gain"), 0.5f);
    EXPECT_EQ(shared->getUniformInt("u_flip"), 1);
    Frame after = draw();
    // The texel (200, 0, 0) becomes (0, 0, 200) by the swap and (0, 0, 100) by the gain of 0.5.
    EXPECT_TRUE(after.at(50, 50).near({0, 0, 100, 255})) << after.at(50, 50);
    EXPECT_TRUE(after.at(150, 50).near({0, 0, 100, 255})) << after.at(150, 50);
    // Two sprites with equal state and texture can go into one batch; separate states would need
    // separate calls.
    EXPECT_EQ(after.stats.drawCalls, 1u) << "one state, one texture";
}

TEST_F(ProgramTest, TheGameShadersBuildFromTheirFiles) {
    for (const char* fragment :
         {"shaders/none.frag", "shaders/grey.frag", "shaders/bright.frag", "shaders/hit.frag"}) {
        Program* p = Program::createFromFiles("shaders/none.vert", fragment);
        ASSERT_NE(p, nullptr) << fragment;
        EXPECT_NE(p->getHandle(), 0u) << fragment;
        // GL reports a uniform that is absent or optimised away as -1, so this also checks that
        // the vertex shader really uses the matrix.
        EXPECT_GE(p->uniformLocation("u_mvp"), 0) << fragment;
    }
}

TEST_F(ProgramTest, BrokenSourceOrMissingFileGivesNull) {
    // The fragment source is malformed, so compilation fails; the next line fails earlier, at
    // reading the file.
    EXPECT_EQ(Program::createFromSource(kVertex, "void main() { nonsense }", "broken"), nullptr);
    EXPECT_EQ(Program::createFromFiles("shaders/none.vert", "shaders/absent.frag"), nullptr);
}

TEST_F(ProgramTest, WithoutGLProgramsAreMadeButNotCompiled) {
    gl::setAvailable(false);
    Program* p = Program::createFromSource(kVertex, kFragment, "no context");
    // The flag is global, so it is restored before the first assertion: a fatal failure would
    // otherwise leave GL switched off for later tests.
    gl::setAvailable(true);
    ASSERT_NE(p, nullptr);
    // A handle of 0 is never a real GL program, so it marks one that exists without having been
    // compiled.
    EXPECT_EQ(p->getHandle(), 0u);
}

} // namespace
} // namespace lx::test
