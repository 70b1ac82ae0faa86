/*
 * Checks that an atlas written in either text form parses to the same pages and regions, and that
 * bad text is refused with a message pointing at its place. Both forms go through one helper and
 * are compared with one table, so any difference between them fails a named row.
 */
#include "SkeletonFixtures.h"

#include "engine/skeleton/Atlas.h"

#include <gtest/gtest.h>

using lx::Atlas;
using lx::AtlasRegion;
using lx::RefPtr;

namespace {

// The folder is handed in separately and must come back unchanged from folder().
RefPtr<Atlas> parseFixture(const std::string& name) {
    return Atlas::parse(readFixture(name), name, "atli/");
}

} // namespace

TEST(Atlas, BothTextFormsGiveTheSameRegionsInFileOrder) {
    RefPtr<Atlas> modern = parseFixture("regions-4x.atlas");
    RefPtr<Atlas> legacy = parseFixture("regions-legacy.atlas");
    ASSERT_TRUE(modern);
    ASSERT_TRUE(legacy);
    for (Atlas* atlas : {modern.get(), legacy.get()}) {
        ASSERT_EQ(atlas->pages().size(), 2u);
        EXPECT_EQ(atlas->pages()[0].file, "page.png");
        EXPECT_EQ(atlas->pages()[0].width, 64);
        EXPECT_EQ(atlas->pages()[0].height, 32);
        EXPECT_EQ(atlas->pages()[1].file, "page2.png");
        EXPECT_EQ(atlas->folder(), "atli/");
    }
    struct Expected {
        const char* name;
        int page, x, y, w, h, degrees, ox, oy, ow, oh, index;
    };
    // A turned region keeps its unturned size: 8 x 4 with 90 degrees. A trimmed one has its stored
    // size, its offset and the original size: 6 x 4 at (1, 2) in 10 x 8. Where nothing was
    // trimmed, the original size equals the stored one.
    const Expected expected[] = {
        {"plain", 0, 0, 0, 10, 20, 0, 0, 0, 10, 20, -1},
        {"turned", 0, 20, 0, 8, 4, 90, 0, 0, 8, 4, -1},
        {"trimmed", 0, 30, 2, 6, 4, 0, 1, 2, 10, 8, -1},
        {"other", 1, 1, 1, 4, 4, 0, 0, 0, 4, 4, 3},
    };
    for (Atlas* atlas : {modern.get(), legacy.get()}) {
        ASSERT_EQ(atlas->regions().size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            const AtlasRegion& r = atlas->regions()[i];
            const Expected& e = expected[i];
            SCOPED_TRACE(e.name);
            EXPECT_EQ(r.name, e.name);
            EXPECT_EQ(r.page, e.page);
            EXPECT_EQ(r.x, e.x);
            EXPECT_EQ(r.y, e.y);
            EXPECT_EQ(r.width, e.w);
            EXPECT_EQ(r.height, e.h);
            EXPECT_EQ(r.degrees, e.degrees);
            EXPECT_EQ(r.offsetX, e.ox);
            EXPECT_EQ(r.offsetY, e.oy);
            EXPECT_EQ(r.originalWidth, e.ow);
            EXPECT_EQ(r.originalHeight, e.oh);
            EXPECT_EQ(r.index, e.index);
        }
    }
    ASSERT_NE(modern->findRegion("trimmed"), nullptr);
    EXPECT_EQ(modern->findRegion("trimmed")->x, 30);
    EXPECT_EQ(modern->findRegion("missing"), nullptr);
}

TEST(Atlas, ErrorsNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"page.png\nsize: 8, 8\nr\nbounds: 1, x, 2, 2\n", "broken.atlas:4:"},
        {"page.png\nsize: 8, 8\nr\nrotate: 45\n", "broken.atlas:4:"},
        {"page.png\nsize: 8, 8\nr\nindex: 1\n", "broken.atlas:3: region 'r' has no bounds"},
        {"", "broken.atlas: no pages"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        RefPtr<Atlas> atlas = Atlas::parse(c.text, "broken.atlas", "");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(atlas) << c.text;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}
