// Both atlases hold every frame the game can ask for and every picture a skeleton names, the hd
// picture twice the base one's size, on pages the game can load.
#include "ContentTestSupport.h"

#include "shell/FrameNames.h"

#include "engine/core/Ref.h"
#include "engine/skeleton/Atlas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

namespace {

class AtlasContentTest : public content::ShippedAtlases {
  protected:
    // The region's untrimmed size: what a sprite of that frame measures.
    static std::pair<int, int> original(const lx::AtlasRegion& r) {
        return {r.originalWidth ? r.originalWidth : r.width, r.originalHeight ? r.originalHeight : r.height};
    }
    void expectPair(const std::string& region) {
        const lx::AtlasRegion* b = base->findRegion(region);
        const lx::AtlasRegion* h = hd->findRegion(region);
        ASSERT_NE(b, nullptr) << region << " missing from the base atlas";
        ASSERT_NE(h, nullptr) << region << " missing from the hd atlas";
        auto [bw, bh] = original(*b);
        auto [hw, hh] = original(*h);
        EXPECT_NEAR(hw, 2 * bw, 2) << region;
        EXPECT_NEAR(hh, 2 * bh, 2) << region;
    }
};

TEST_F(AtlasContentTest, EveryFrameTheGameNamesIsInBothAtlasesAtBothDensities) {
    std::vector<std::string> names = AllFrameNames();
    ASSERT_GT(names.size(), 300u);
    for (const std::string& frame : names) {
        ASSERT_EQ(frame.substr(frame.size() - 4), ".png") << frame;
        expectPair(frame.substr(0, frame.size() - 4));
    }
}

TEST_F(AtlasContentTest, BothAtlasesHoldTheSameRegions) {
    std::set<std::string> inBase, inHd;
    for (const lx::AtlasRegion& r : base->regions())
        inBase.insert(r.name);
    for (const lx::AtlasRegion& r : hd->regions())
        inHd.insert(r.name);
    EXPECT_EQ(inBase, inHd);
    for (const std::string& name : inBase)
        if (name != lx::kWhiteRegionName) expectPair(name); // the white patch is the same at both densities
}

// One page a density lets a screen's sprites, skeletons and colour layers share one draw call. The
// white patch travels with the full-colour pictures in the page's overlay, which fits inside it.
TEST_F(AtlasContentTest, EachDensityIsOnePageWithAPatchOfOpaqueWhite) {
    for (lx::Atlas* atlas : {base, hd}) {
        ASSERT_EQ(atlas->pages().size(), 1u);
        const lx::AtlasPage& page = atlas->pages()[0];
        const lx::AtlasRegion* white = atlas->findRegion(lx::kWhiteRegionName);
        ASSERT_NE(white, nullptr);
        ASSERT_FALSE(page.overlay.empty());
        content::PixelSize overlay = content::PngSize(content::ResourceDir() + "/atli/" + page.overlay);
        EXPECT_LE(page.overlayX + overlay.width, page.width) << page.overlay;
        EXPECT_LE(page.overlayY + overlay.height, page.height) << page.overlay;
        content::Pixels pixels = content::LoadAtlasPage(*atlas, 0);
        ASSERT_EQ(pixels.width, page.width) << page.file;
        for (int y = white->y; y < white->y + white->height; ++y)
            for (int x = white->x; x < white->x + white->width; ++x)
                for (int c = 0; c < 4; ++c)
                    EXPECT_EQ(pixels.at(x, y)[c], 255) << page.file << " at " << x << "," << y;
    }
}

TEST_F(AtlasContentTest, PagesExistAtTheirDeclaredSizeAndFitTheTextureLimit) {
    for (lx::Atlas* atlas : {base, hd}) {
        ASSERT_FALSE(atlas->pages().empty());
        for (const lx::AtlasPage& page : atlas->pages()) {
            std::string path = content::ResourceDir() + "/atli/" + page.file;
            content::PixelSize size = content::PngSize(path);
            EXPECT_EQ(size.width, page.width) << path;
            EXPECT_EQ(size.height, page.height) << path;
            // What WebGL 1 and GL ES 2 devices commonly allow.
            EXPECT_LE(page.width, 4096) << path;
            EXPECT_LE(page.height, 4096) << path;
        }
        for (const lx::AtlasRegion& r : atlas->regions()) {
            const lx::AtlasPage& page = atlas->pages()[r.page];
            int w = r.degrees == 90 ? r.height : r.width;
            int h = r.degrees == 90 ? r.width : r.height;
            EXPECT_LE(r.x + w, page.width) << r.name;
            EXPECT_LE(r.y + h, page.height) << r.name;
        }
    }
}

TEST_F(AtlasContentTest, NineSlicePanelsKeepTheirWholeRectangleForTheirCapInsets) {
    // The cap insets count from the picture's top-left corner, so these pictures are never trimmed,
    // and they must be larger than their insets' far edges.
    struct Panel {
        const char* region;
        int minWidth, minHeight;
    } panels[] = {{"popup/popup9", 12 + 7 + 1, 12 + 9 + 1}, {"popup/banner9", 39 + 12 + 1, 19 + 9 + 1}};
    for (const Panel& p : panels) {
        const lx::AtlasRegion* b = base->findRegion(p.region);
        ASSERT_NE(b, nullptr) << p.region;
        auto [w, h] = original(*b);
        EXPECT_EQ(b->width, w) << p.region << " is trimmed";
        EXPECT_EQ(b->height, h) << p.region << " is trimmed";
        EXPECT_GE(w, p.minWidth) << p.region;
        EXPECT_GE(h, p.minHeight) << p.region;
    }
}

} // namespace

TEST_F(AtlasContentTest, TheBattlesCornerIconsFitBetweenTheirCentreAndTheScreenEdge) {
    // Drawn at 0.8 with their centres 14 points from the edges (one base pixel is one point).
    for (const char* frame : {kFrame_IconMap, kFrame_IconSpeaker, kFrame_IconSpeakerCross}) {
        std::string name(frame, std::strlen(frame) - 4);
        const lx::AtlasRegion* region = base->findRegion(name);
        ASSERT_NE(region, nullptr) << name;
        EXPECT_LE(region->originalWidth * 0.8f / 2, 14.0f) << name;
    }
}
