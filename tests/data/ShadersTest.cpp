// The game's three programs compiled and linked for real on an offscreen GL ES 2 context.
#include "DataTestSupport.h"

#include "presentation/Shaders.h"

#include "engine/platform/headless/OffscreenGL.h"
#include "engine/render/Program.h"

#include <gtest/gtest.h>

// The offscreen context has to exist before the first call to Shaders, as compiling and linking
// need a current GL context.
TEST(ShadersTest, ProgramsBuildOnceFromTheShippedSources) {
    UseShippedResources();
    std::string error;
    // A machine that cannot create the context skips the test instead of failing it, and the
    // reason is shown.
    if (!lx::createOffscreenGLRenderer(64, 64, error)) GTEST_SKIP() << "no offscreen GL: " << error;

    lx::Program* none = Shaders::none();
    lx::Program* grey = Shaders::greyscale();
    lx::Program* bright = Shaders::bright();
    ASSERT_NE(none, nullptr);
    ASSERT_NE(grey, nullptr);
    ASSERT_NE(bright, nullptr);
    EXPECT_NE(none->getHandle(), 0u);
    EXPECT_NE(grey->getHandle(), 0u);
    EXPECT_NE(bright->getHandle(), 0u);
    EXPECT_NE(none, grey);
    EXPECT_NE(grey, bright);
    // Cached: the same program every time.
    EXPECT_EQ(Shaders::none(), none);
    EXPECT_EQ(Shaders::greyscale(), grey);
    EXPECT_EQ(Shaders::bright(), bright);

    for (lx::Program* program : {none, grey, bright}) {
        // GL reports -1 for a uniform that is missing or that the linker dropped as unused, so 0
        // or more means the program really uses it.
        EXPECT_GE(program->uniformLocation("u_mvp"), 0) << program->getName();
        EXPECT_GE(program->uniformLocation("u_texture"), 0) << program->getName();
    }
    // These two are expected of the greyscale program in addition to the pair shared by the three.
    EXPECT_GE(grey->uniformLocation("u_greyness"), 0);
    EXPECT_GE(grey->uniformLocation("u_direction"), 0);
}
