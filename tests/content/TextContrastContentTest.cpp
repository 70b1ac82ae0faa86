// Texts on art stay readable: the floating numbers against their rim and, through the halo, the rim
// against every battle background where the numbers rise; the spellbook's page counter and the
// banners' titles against the parchment beneath them. Contrast is the WCAG ratio of relative
// luminances.
#include "ContentTestSupport.h"

#include "battle/Character.h"
#include "shell/FrameNames.h"
#include "shell/TextInks.h"
#include "ui/Banner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

struct Rgb {
    double r, g, b;
};

double channel(double c8) {
    double c = c8 / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(Rgb c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double contrast(Rgb a, Rgb b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
Rgb rgb(lx::Color4B c) {
    return {double(c.r), double(c.g), double(c.b)};
}
Rgb rgb(lx::Color3B c) {
    return {double(c.r), double(c.g), double(c.b)};
}
// Drawing blends in the stored (gamma) values, as the renderer does.
Rgb over(Rgb top, double alpha, Rgb under) {
    return {top.r * alpha + under.r * (1 - alpha), top.g * alpha + under.g * (1 - alpha),
            top.b * alpha + under.b * (1 - alpha)};
}

// The shipped screens: a 9:16 phone at two densities, a tall phone and a 3:4 tablet, all of which use
// the hd atlas and draw two background pixels a point.
const std::pair<int, int> kScreens[] = {{360, 640}, {640, 1136}, {720, 1560}, {1536, 2048}};
constexpr double kPicturePoints[2] = {480, 230}; // a 960 x 460 background at two pixels a point

// Where floating numbers can rise on a background, as a rectangle of the picture's pixels from its
// top-left: over the wizard's hat and over the heads of the lowest to the tallest monster in every
// slot, from where a number appears to 15 points higher, with half an 18-point label around it.
struct PixelBox {
    int x0, y0, x1, y1;
};
PixelBox wispArea(int pixelsWide, int pixelsHigh, double columnPoints) {
    const double W = 320, H = 320.0 * pixelsHigh / pixelsWide;
    double T = columnPoints;
    if (H - T < 105) T = H - 105;
    const double cover = std::max(W / kPicturePoints[0], (H - T + 5) / kPicturePoints[1]);
    const double sceneryHeight = H - T + 5;
    const double sigma = std::min(1.0, sceneryHeight / (kPicturePoints[1] * cover));
    // Monster tops at scenery scale 1: the dog is the lowest (50 points), the goblin king the tallest
    // (100); the middle of three stands a tenth of the scenery higher.
    const double lowest = 8 + 50 * sigma + 5, highest = 8 + 0.1 * sceneryHeight + 100 * sigma + 5;
    const double wizardHat = 10 * sigma + 295 * 0.4 * sigma;
    const double halfWide = 22, halfHigh = 12, rise = 15;
    double left = 50 * sigma - halfWide, right = W - 25 + halfWide;
    double bottom = std::min(lowest, wizardHat) - halfHigh;
    double top = std::max(highest, wizardHat) + rise + halfHigh;
    // Scenery points to picture pixels: the scenery starts 5 points below the picture's lower edge,
    // and the picture is centred and scaled by cover.
    const double pictureLeft = W / 2 - kPicturePoints[0] * cover / 2;
    auto px = [&](double x) { return (x - pictureLeft) / cover * 2; };
    auto rowFromTop = [&](double y) { return 460 - (y - 5) / cover * 2; };
    // Only what the screen shows: the visible width and the scenery's height.
    left = std::max(left, 0.0);
    right = std::min(right, W);
    top = std::min(top, sceneryHeight);
    return {std::max(0, int(px(left))), std::max(0, int(rowFromTop(top))), std::min(959, int(px(right))),
            std::min(459, int(rowFromTop(bottom)))};
}

class TextContrastContentTest : public content::ShippedAtlases {
  protected:
    // The mean opaque colour of a box of a region (hd pixels of the original picture).
    Rgb meanOf(const char* frame, int x0, int y0, int x1, int y1) {
        std::string name = std::string(frame).substr(0, std::string(frame).size() - 4);
        const lx::AtlasRegion* r = hd->findRegion(name);
        EXPECT_NE(r, nullptr) << name;
        if (!r) return {0, 0, 0};
        content::Pixels& page = pageImage(r->page);
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (const uint8_t* p = content::RegionPixel(*r, page, x, y); p && p[3] > 250) {
                    for (int c = 0; c < 3; ++c)
                        sum[c] += p[c];
                    ++n;
                }
        EXPECT_GT(n, (x1 - x0) * (y1 - y0) / 2) << name << " is not opaque where the text lies";
        return n ? Rgb{sum[0] / n, sum[1] / n, sum[2] / n} : Rgb{0, 0, 0};
    }
    content::Pixels& pageImage(int page) {
        if (!pages.count(page)) pages[page] = content::LoadAtlasPage(*hd, page);
        return pages[page];
    }
    std::map<int, content::Pixels> pages;
};

TEST_F(TextContrastContentTest, FloatingNumbersStandOutFromTheirRimAndTheRimFromEveryBattleBackground) {
    for (Rgb ink : {rgb(RED), rgb(GREEN)})
        EXPECT_GE(contrast(ink, rgb(kInk_WispRim)), 4.5);

    const lx::AtlasRegion* column = hd->findRegion("ui/column_right");
    ASSERT_NE(column, nullptr);
    const double columnPoints = (column->originalHeight ? column->originalHeight : column->height) / 2.0;

    std::set<std::string> files = {"bg_arena.png"};
    rapidjson::Document levels;
    ASSERT_TRUE(content::ReadJson("data/levels.json", levels));
    for (const auto& level : levels.GetObject())
        files.insert(std::string("bg_") + level.value["bg"].GetString() + ".png");
    const Rgb rim = rgb(kInk_WispRim), halo = rgb(kInk_WispHalo);
    const double haloAlpha = kInk_WispHaloOpacity / 255.0;
    // Each background and its hd copy (twice the pixels each way), which hd screens draw instead.
    std::vector<std::pair<std::string, int>> pictures;
    for (const std::string& file : files) {
        pictures.push_back({file, 1});
        pictures.push_back({file.substr(0, file.size() - 4) + "-hd.png", 2});
    }
    for (const auto& [file, density] : pictures) {
        content::Pixels bg = content::LoadPng(content::ResourceDir() + "/large/" + file);
        ASSERT_EQ(bg.width, 960 * density) << file;
        ASSERT_EQ(bg.height, 460 * density) << file;
        for (auto [w, h] : kScreens) {
            PixelBox box = wispArea(w, h, columnPoints);
            ASSERT_LT(box.x0, box.x1);
            ASSERT_LT(box.y0, box.y1);
            double worst = 100;
            for (int y = box.y0 * density; y < (box.y1 + 1) * density; ++y)
                for (int x = box.x0 * density; x < (box.x1 + 1) * density; ++x) {
                    const uint8_t* p = bg.at(x, y);
                    worst = std::min(worst, contrast(rim, over(halo, haloAlpha,
                                                               {double(p[0]), double(p[1]), double(p[2])})));
                }
            EXPECT_GE(worst, 3.0) << file << " at " << w << "x" << h;
        }
    }
}

TEST_F(TextContrastContentTest, PageCounterAndBannerTitlesStandOutFromTheirParchment) {
    // The counter is centred on the top bar, 5 points below its middle, about 36 x 22 points.
    const lx::AtlasRegion* bar = hd->findRegion("ui/bar_top");
    ASSERT_NE(bar, nullptr);
    int bw = bar->originalWidth ? bar->originalWidth : bar->width;
    int bh = bar->originalHeight ? bar->originalHeight : bar->height;
    int cx = bw / 2, cy = bh / 2 + 10;
    Rgb parchment = meanOf(kFrame_BarTop, cx - 36, cy - 22, cx + 36, cy + 22);
    EXPECT_GE(contrast(rgb(kInk_PageCounter), parchment), 4.5);

    // A banner's title lies over the ribbon's stretched middle (39..51 by 19..28 points). Its black ink
    // is laid twice over the strokes: once by the outline, once by the glyphs.
    Rgb ribbon = meanOf(kFrame_Banner9, 78, 38, 102, 56);
    const double layer = kBannerTextOpacity / 255.0, strokes = 1 - (1 - layer) * (1 - layer);
    EXPECT_GT(kInk_BannerOutlineWidth, 0);
    EXPECT_GE(contrast(over({0, 0, 0}, strokes, ribbon), ribbon), 4.5);
}

TEST_F(TextContrastContentTest, TheSmokeBandThinsOutBeforeTheMonsterListsFirstRow) {
    // The band hangs from the column's top edge; the list's first row lies some 12 to 36 points below it.
    const lx::AtlasRegion* smoke = hd->findRegion("ui/smoke");
    ASSERT_NE(smoke, nullptr);
    content::Pixels& page = pageImage(smoke->page);
    int w = smoke->originalWidth ? smoke->originalWidth : smoke->width;
    double alpha = 0;
    int n = 0;
    for (int y = 24; y < 72; ++y)
        for (int x = 0; x < w; ++x, ++n)
            if (const uint8_t* p = content::RegionPixel(*smoke, page, x, y)) alpha += p[3] / 255.0;
    EXPECT_LT(alpha / n, 0.06) << "mean opacity of the smoke over the first row";
}

} // namespace
