// Every picture the game ships, and a glyph page, must fit the largest texture the driver takes: a
// page that outgrows it fails to upload and the whole atlas is gone. 4096 is what GL ES 2 phones and
// WebGL 1 commonly allow, so the pages stay within it even where the driver here allows more.
#include "GLFrame.h"

#include "engine/render/GL.h"
#include "engine/render/GlyphAtlas.h"
#include "tests/content/ContentTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace lx::test {
namespace {

constexpr int kCommonLimit = 4096;

using TextureLimitTest = GLFrameTest;

TEST_F(TextureLimitTest, EveryShippedPictureAndAGlyphPageFitTheLargestTextureTheDriverTakes) {
    GLint reported = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &reported);
    ASSERT_GT(reported, 0) << "GL_MAX_TEXTURE_SIZE";
    RecordProperty("GL_MAX_TEXTURE_SIZE", reported);
    const int limit = std::min<int>(reported, kCommonLimit);
    EXPECT_LE(GlyphAtlas::kPageSize, limit) << "a glyph page";

    int pictures = 0, largest = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(LUMIVEX_RESOURCES)) {
        if (entry.path().extension() != ".png") continue;
        auto [width, height] = content::PngSize(entry.path().string());
        ASSERT_GT(width, 0) << entry.path() << " has no PNG header";
        EXPECT_LE(std::max(width, height), limit) << entry.path() << " is " << width << " x " << height;
        largest = std::max({largest, width, height});
        ++pictures;
    }
    EXPECT_GT(pictures, 10) << "the shipped pictures were not found under " << LUMIVEX_RESOURCES;
    std::printf("GL_MAX_TEXTURE_SIZE %d; the largest of %d shipped pictures is %d pixels on a side\n",
                reported, pictures, largest);
}

} // namespace
} // namespace lx::test
