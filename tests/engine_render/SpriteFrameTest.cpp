// Trimmed and rotated atlas regions draw on exactly the pixels of the untrimmed image; mirroring is a
// negative scale; frames replace each other without moving the sprite.
#include "GLFrame.h"

#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/storage/FileReader.h"

#include <filesystem>
#include "tests/support/TempDir.h"

namespace lx::test {
namespace {

// A 10 x 7 picture with a transparent margin (2 left, 1 right, 1 top, 2 bottom) around a 7 x 4
// block of pixels that all differ, so any misplaced, flipped or turned texel shows.
constexpr int kW = 10, kH = 7;
constexpr int kLeft = 2, kRight = 1, kTop = 1, kBottom = 2;
constexpr int kTrimW = kW - kLeft - kRight, kTrimH = kH - kTop - kBottom;

uint32_t picture(int x, int y) { // y from the top
    // Margin texels are 0, transparent black, so a drawn margin leaves the clear colour showing.
    if (x < kLeft || x >= kW - kRight || y < kTop || y >= kH - kBottom) return 0;
    // Inside the block x runs 2 to 8 and y 1 to 4, which keeps red within 80 to 200, green within
    // 70 to 190 and blue within 90 to 210, so no channel wraps. Red depends on the column alone
    // and green on the row alone, so a wrong colour tells which texel was drawn.
    return rgba(40 + x * 20, 30 + y * 40, 250 - x * 10 - y * 20);
}

std::vector<uint32_t> untrimmedPixels() {
    std::vector<uint32_t> px(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            px[y * kW + x] = picture(x, y);
    return px;
}

// A 16 x 16 page holding the trimmed block turned counter-clockwise at (5, 3): kTrimH wide, kTrimW
// tall. The picture's top-right corner lands on the rectangle's top-left.
std::vector<uint32_t> rotatedPage() {
    std::vector<uint32_t> page(16 * 16, rgba(255, 0, 255)); // loud neighbours around it
    for (int ty = 0; ty < kTrimH; ++ty) {
        for (int tx = 0; tx < kTrimW; ++tx) {
            // A step right in the picture is a step up on the page, and a step down is a step
            // right. The top-right texel (tx 6, ty 0) goes to (5, 3) and the top-left one (tx 0,
            // ty 0) to (5, 9), so the block covers columns 5 to 8 and rows 3 to 9.
            int px = 5 + ty, py = 3 + (kTrimW - 1 - tx);
            page[py * 16 + px] = picture(kLeft + tx, kTop + ty);
        }
    }
    return page;
}

using SpriteFrameTest = GLFrameTest;

TEST_F(SpriteFrameTest, UntrimmedImageLandsOnItsOwnPixels) {
    Texture* tex = texture("untrimmed", kW, kH, untrimmedPixels());
    Sprite* sprite = Sprite::createWithFrame(SpriteFrame::create(tex, Rect(0, 0, kW, kH)));
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(30, 40);
    scene()->addChild(sprite);
    Frame f = draw();
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            uint32_t c = picture(x, y);
            // Red sits in the low byte. The expected alpha is 255 even for margin texels, because
            // the frame they are drawn on is opaque black.
            Pixel want{int(c & 255), int((c >> 8) & 255), int((c >> 16) & 255), 255};
            // Picture rows count from the top and frame rows from the bottom, so row 0 is expected
            // at 40 + 6 = 46 and row 6 at 40.
            EXPECT_TRUE(f.at(30 + x, 40 + kH - 1 - y).near(want, 1)) << x << "," << y;
        }
    }
}

// One way of placing the sprite. contentScale is the number of texels to a point, so it changes
// the size of a frame in points as well as the screen set up for the test.
struct Placement {
    const char* name;
    float scaleX, scaleY, rotation;
    float contentScale;
};

class TrimmedRotatedTest : public GLFrameTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(TrimmedRotatedTest, DrawsWhereTheUntrimmedImageWould) {
    const Placement& p = GetParam();
    useFrame(320, 480, p.contentScale);
    Texture* whole = texture("untrimmed", kW, kH, untrimmedPixels());
    Texture* page = texture("rotated-page", 16, 16, rotatedPage());
    SpriteFrame* plain = SpriteFrame::create(whole, Rect(0, 0, kW, kH));
    // Offset of the trimmed centre from the original centre, y up.
    Vec2 offset((kLeft - kRight) / 2.f, (kBottom - kTop) / 2.f);
    // The rectangle is given as 7 x 4, the size before turning, although the block covers 4 x 7 on
    // the page; the `true` marks it as turned. The offset works out to (0.5, 0.5): the trimmed
    // centre is at 5.5 of 10 across and 4 of 7 up, against 5 and 3.5.
    SpriteFrame* packed = SpriteFrame::create(page, Rect(5, 3, kTrimW, kTrimH), true, offset, Size(kW, kH));
    EXPECT_EQ(packed->getOriginalSize(), plain->getOriginalSize());

    Sprite* sprite = nullptr;
    // Both frames go through the same steps in an otherwise empty scene, so the frame is the one
    // difference between the two pictures. `sprite` is left pointing at the latest one, still in
    // the scene, for the coordinate conversion below.
    auto place = [&](SpriteFrame* frame) {
        scene()->removeAllChildren();
        sprite = Sprite::createWithFrame(frame);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(100, 100);
        sprite->setScale(p.scaleX, p.scaleY);
        sprite->setRotation(p.rotation);
        scene()->addChild(sprite);
        return draw();
    };
    Frame expected = place(plain);
    Frame actual = place(packed);
    // Filtering blends across the trimmed edge differently in the two (margin texels against page
    // neighbours), so a band of one texel around that edge is left out; every other pixel, inside
    // the picture and in the margin, must match. Each texel has its own colour, so a picture that is
    // shifted, flipped or turned fails inside.
    const float texel = 1 / p.contentScale;
    // In the sprite's own points with y up, hence the bottom margin as its origin: (2, 2) sized 7
    // x 4 at content scale 1, and (1, 1) sized 3.5 x 2 at content scale 2.
    const Rect trimmed(kLeft * texel, kBottom * texel, kTrimW * texel, kTrimH * texel);
    int compared = 0, inked = 0, differing = 0;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            // The pixel's centre is taken back through scale, mirroring and rotation, so one edge
            // test in unscaled points serves all placements. The packed sprite answers for both
            // pictures, since they share size, anchor and placement.
            Vec2 local = sprite->convertToNodeSpace(Vec2(x + 0.5f, y + 0.5f));
            // True inside the rectangle grown by a texel but not inside it shrunk by one. At
            // content scale 1 that leaves out x from 1 to 10 except 3 to 8, and y from 1 to 7
            // except 3 to 5.
            bool nearEdge = local.x > trimmed.minX() - texel && local.x < trimmed.maxX() + texel &&
                            local.y > trimmed.minY() - texel && local.y < trimmed.maxY() + texel &&
                            !(local.x > trimmed.minX() + texel && local.x < trimmed.maxX() - texel &&
                              local.y > trimmed.minY() + texel && local.y < trimmed.maxY() - texel);
            if (nearEdge) continue;
            Pixel e = expected.at(x, y), a = actual.at(x, y);
            ++compared;
            if (e.r || e.g || e.b) ++inked;
            if (!e.near(a, 3)) {
                // The first five differences are printed in full; the rest are only counted, so a
                // turned picture does not flood the log.
                if (differing < 5)
                    ADD_FAILURE() << p.name << " at " << x << "," << y << ": " << a << " instead of " << e;
                ++differing;
            }
        }
    }
    // Guards against two blank frames agreeing. The inner block is 5 x 2 texels, and at scale 1 it
    // gives exactly 10 pixels, the smallest count among the placements.
    EXPECT_GE(inked, (kTrimW - 2) * (kTrimH - 2)) << p.name;
    EXPECT_EQ(differing, 0) << p.name << ": pixels that differ from the untrimmed image, of " << compared;
}

// "hd" scales by 8 because its texels are half a point, so each one covers 4 points as in
// "scaled". The names become test name suffixes, which GoogleTest wants unique and without spaces
// or dashes.
INSTANTIATE_TEST_SUITE_P(Placements, TrimmedRotatedTest,
                         ::testing::Values(Placement{"unit", 1, 1, 0, 1}, Placement{"scaled", 4, 4, 0, 1},
                                           Placement{"stretched", 3, 5, 0, 1},
                                           Placement{"turned", 4, 4, 90, 1},
                                           Placement{"mirrored", -3, 3, 0, 1}, Placement{"hd", 8, 8, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteFrameTest, NegativeScaleMirrors) {
    std::vector<uint32_t> px = {rgba(255, 0, 0), rgba(0, 0, 255)}; // red left, blue right
    Texture* tex = texture("two", 2, 1, px);
    Sprite* sprite = Sprite::createWithFrame(SpriteFrame::create(tex, Rect(0, 0, 2, 1)));
    sprite->setPosition(100, 100);
    sprite->setScale(-20, 20);
    scene()->addChild(sprite);
    Frame f = draw();
    // The sprite is 40 points wide around x = 100, from 80 to 120. Both samples lie well away from
    // the middle, where the two colours may blend.
    EXPECT_TRUE(f.at(85, 100).near({0, 0, 255, 255})) << f.at(85, 100);
    EXPECT_TRUE(f.at(115, 100).near({255, 0, 0, 255})) << f.at(115, 100);
}

TEST_F(SpriteFrameTest, ReplacingTheFrameKeepsPositionAndAnchor) {
    Texture* tex = texture("frames", 8, 4, std::vector<uint32_t>(32, rgba(255, 255, 255)));
    SpriteFrame* small = SpriteFrame::create(tex, Rect(0, 0, 2, 2));
    SpriteFrame* large = SpriteFrame::create(tex, Rect(0, 0, 8, 4));
    Sprite* sprite = Sprite::createWithFrame(small);
    sprite->setPosition(50, 60);
    sprite->setScale(2);
    sprite->setSpriteFrame(large);
    EXPECT_EQ(sprite->getPosition(), Vec2(50, 60));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
    scene()->addChild(sprite);
    Frame f = draw();
    // 16 x 8 points centred on (50, 60).
    EXPECT_TRUE(f.at(42, 56).near({255, 255, 255, 255}));
    // The sprite covers x 42 to 58 and y 56 to 64, so 42 and 57 are its outermost columns, and 41
    // and 58 the first ones outside.
    EXPECT_TRUE(f.at(57, 63).near({255, 255, 255, 255}));
    EXPECT_TRUE(f.at(41, 60).near({0, 0, 0, 255}));
    EXPECT_TRUE(f.at(58, 60).near({0, 0, 0, 255}));
}

TEST_F(SpriteFrameTest, FrameSizesInPointsFollowTheContentScale) {
    Texture* tex = texture("hd", 64, 32, std::vector<uint32_t>(64 * 32, rgba(1, 2, 3)));
    // Set after the texture is made and before the frame is: both must answer in the new points,
    // the texture with 64 / 2 = 32.
    Director::get()->setContentScaleFactor(2);
    SpriteFrame* frame = SpriteFrame::create(tex, Rect(0, 0, 40, 20), false, Vec2(), Size(60, 30));
    EXPECT_EQ(frame->getOriginalSize(), Size(30, 15));
    EXPECT_EQ(frame->getRectSize(), Size(20, 10));
    EXPECT_EQ(tex->getContentSize(), Size(32, 16));
}

TEST_F(SpriteFrameTest, CacheFindsFramesByNameAndReplaces) {
    Texture* tex = texture("cache", 4, 4, std::vector<uint32_t>(16, rgba(9, 9, 9)));
    SpriteFrameCache* cache = SpriteFrameCache::get();
    SpriteFrame* a = SpriteFrame::create(tex, Rect(0, 0, 2, 2));
    SpriteFrame* b = SpriteFrame::create(tex, Rect(2, 2, 2, 2));
    cache->add("gems/air.png", a);
    EXPECT_EQ(cache->find("gems/air.png"), a);
    cache->add("gems/air.png", b);
    EXPECT_EQ(cache->find("gems/air.png"), b);
    // Names match whole, extension included.
    EXPECT_EQ(cache->find("gems/air"), nullptr);
    EXPECT_EQ(Sprite::createWithFrameName("missing.png"), nullptr);
}

TEST_F(SpriteFrameTest, ImageFileComesFromTheSearchPathsPremultiplied) {
    namespace fs = std::filesystem;
    fs::path root = makeTempDir("lumivex-render-");
    fs::create_directories(root / "large");
    const uint32_t halfRed = rgba(255, 0, 0, 128), blue = rgba(0, 0, 255);
    ASSERT_TRUE(writePng((root / "large" / "pic.png").string(), 1, 1, &halfRed));
    // The same name in the root holds another colour, so the drawn pixel tells which folder was
    // searched first.
    ASSERT_TRUE(writePng((root / "pic.png").string(), 1, 1, &blue));
    FileReader::get()->setResourceRoot(root.string());
    FileReader::get()->setSearchPaths({"large"});
    Sprite* sprite = Sprite::createWithFile("pic.png");
    // The shared reader is put back before the assertion below, which would leave the test early
    // and strand later tests in the temporary folder. The files are gone before the draw, so it
    // cannot go back to their path.
    FileReader::get()->setResourceRoot(LUMIVEX_RESOURCES);
    FileReader::get()->setSearchPaths({});
    fs::remove_all(root);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(Sprite::createWithFile("no/such.png"), nullptr);
    sprite->setScale(10);
    sprite->setPosition(50, 50);
    scene()->addChild(sprite);
    // Over black, 255 x 128 / 255 gives 128. Applying the alpha twice would give about 64, and not
    // at all 255.
    EXPECT_TRUE(draw().at(50, 50).near({128, 0, 0, 255})) << "the large folder's red at half opacity";
}

} // namespace
} // namespace lx::test
