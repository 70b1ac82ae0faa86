// A nine-slice panel keeps its corners unscaled at any size and at both densities: the cap insets are
// points from the image's top-left, so the hd image (twice the pixels) stretches the same part.
#include "GLFrame.h"

#include "engine/nodes/NineSlice.h"
#include "engine/render/SpriteFrame.h"

namespace lx::test {
namespace {

// The panel image of the game: 32 x 32 points, centre x 12..19, y 12..21 (from the top).
const Rect kInsets(12, 12, 7, 9);
constexpr int kImage = 32;

// Each of the nine slices in its own colour (column c, row r from the top).
uint32_t sliceColour(int c, int r) {
    return rgba(40 + c * 100, 40 + r * 100, 200 - 50 * c - 30 * r);
}
Pixel slicePixel(int c, int r) {
    uint32_t v = sliceColour(c, r);
    return {int(v & 255), int((v >> 8) & 255), int((v >> 16) & 255), 255};
}

int sliceOf(float p, float start, float length) {
    return p < start ? 0 : p < start + length ? 1 : 2;
}

std::vector<uint32_t> panelPixels(int density) {
    int n = kImage * density;
    std::vector<uint32_t> px(size_t(n) * n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            float px_ = (x + 0.5f) / density, py = (y + 0.5f) / density; // points from the top-left
            px[size_t(y) * n + x] = sliceColour(sliceOf(px_, kInsets.minX(), kInsets.size.width),
                                                sliceOf(py, kInsets.minY(), kInsets.size.height));
        }
    }
    return px;
}

struct PanelCase {
    const char* name;
    int density;         // 1 base image, 2 hd image
    float width, height; // panel size in points
};

class NineSliceTest : public GLFrameTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(NineSliceTest, CornersKeepTheirSize) {
    const PanelCase& c = GetParam();
    useFrame(320, 480, float(c.density));
    int n = kImage * c.density;
    Texture* tex = texture(std::string("panel") + std::to_string(c.density), n, n, panelPixels(c.density));
    NineSlice* panel = NineSlice::create(SpriteFrame::create(tex, Rect(0, 0, float(n), float(n))), kInsets);
    panel->setAnchorPoint({0, 0});
    panel->setPosition(20, 30);
    panel->setPreferredSize(Size(c.width, c.height));
    scene()->addChild(panel);
    Frame f = draw();

    // Corner sizes in points (= pixels here): left 12, right 13, top 12, bottom 11.
    const float left = kInsets.minX(), right = kImage - kInsets.maxX();
    const float top = kInsets.minY(), bottom = kImage - kInsets.maxY();
    const float xs[3][2] = {{0, left}, {left, c.width - right}, {c.width - right, c.width}};
    const float ys[3][2] = {
        {c.height - top, c.height}, {bottom, c.height - top}, {0, bottom}}; // rows from the top
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Both first and last pixel of every slice, so a corner one pixel too wide or narrow fails.
            for (int x : {int(xs[col][0]), int(xs[col][1]) - 1}) {
                for (int y : {int(ys[row][0]), int(ys[row][1]) - 1}) {
                    Pixel got = f.at(20 + x, 30 + y);
                    EXPECT_TRUE(got.near(slicePixel(col, row), 3))
                        << c.name << ": slice " << col << "," << row << " at " << x << "," << y << " is "
                        << got;
                }
            }
        }
    }
    EXPECT_TRUE(f.at(19, 30).near({0, 0, 0, 255}));
    EXPECT_TRUE(f.at(20 + int(c.width), 30).near({0, 0, 0, 255}));
    EXPECT_TRUE(f.at(20, 30 + int(c.height)).near({0, 0, 0, 255}));
    EXPECT_EQ(f.stats.drawCalls, 1u) << "nine quads of one texture";
    EXPECT_EQ(f.stats.quads, 9u);
}

INSTANTIATE_TEST_SUITE_P(Panels, NineSliceTest,
                         ::testing::Values(PanelCase{"base_wide", 1, 200, 60},
                                           PanelCase{"base_tall", 1, 40, 150},
                                           PanelCase{"hd_wide", 2, 200, 60}, PanelCase{"hd_tall", 2, 40, 150},
                                           PanelCase{"hd_native", 2, 32, 32}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lx::test
