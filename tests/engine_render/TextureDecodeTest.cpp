// Pictures decode on a worker and upload when first drawn: whichever way one got there (decoding
// before anything loaded it, or after), it draws its own pixels; one whose bytes stop short of its
// pixels is named once and draws nothing, and a page that must be there is refused.
#include "GLFrame.h"

#include "engine/nodes/Sprite.h"
#include "engine/render/RenderVersion.h"
#include "engine/render/SpriteFrame.h"
#include "engine/storage/FileReader.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <iterator>

namespace lx::test {
namespace {

struct Way {
    const char* name;
    bool prefetched;
    ImageOverlay overlay;
};

class TextureDecodeTest : public GLFrameTest {
  protected:
    void SetUp() override {
        GLFrameTest::SetUp();
        dir_ = makeTempDir("lumivex-decode-");
        FileReader::get()->setResourceRoot(dir_.string());
    }
    void TearDown() override {
        FileReader::get()->setResourceRoot(LUMIVEX_RESOURCES);
        std::filesystem::remove_all(dir_);
        GLFrameTest::TearDown();
    }
    // A 16 x 16 page drawn with each texel a 10-point square, its bottom-left at the origin.
    void show(Texture* texture) {
        Sprite* sprite = Sprite::createWithFrame(SpriteFrame::create(texture, Rect(0, 0, 16, 16)));
        sprite->setScale(10);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(0, 0);
        scene()->addChild(sprite);
    }
    std::filesystem::path dir_;
};

TEST_F(TextureDecodeTest, APictureDrawsItsOwnPixelsHoweverItWasDecoded) {
    std::vector<uint32_t> page(16 * 16, rgba(0, 0, 200)), over(4 * 4, rgba(230, 120, 0));
    ASSERT_TRUE(writePng((dir_ / "over.png").string(), 4, 4, over.data()));
    const Way ways[] = {
        {"loaded-then-decoded", false, {}},
        {"decoded-before-loading", true, {}},
        {"decoded-before-loading-with-overlay", true, {"over.png", 8, 2}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        std::string file = std::string(way.name) + ".png";
        ASSERT_TRUE(writePng((dir_ / file).string(), 16, 16, page.data()));
        if (way.prefetched) TextureCache::get()->prefetch(file, false, way.overlay);
        Texture* texture = TextureCache::get()->load(file, false, way.overlay);
        ASSERT_NE(texture, nullptr);
        // Layout needs the size before any pixel is decoded.
        EXPECT_EQ(texture->getPixelsWide(), 16);
        EXPECT_EQ(texture->getPixelsHigh(), 16);
        show(texture);
        Frame f = draw();
        scene()->removeAllChildren();
        EXPECT_TRUE(f.at(35, 115).near({0, 0, 200, 255})) << f.at(35, 115) << ": the page's own texel (3, 4)";
        Pixel overlaid = way.overlay.file.empty() ? Pixel{0, 0, 200, 255} : Pixel{230, 120, 0, 255};
        EXPECT_TRUE(f.at(95, 115).near(overlaid)) << f.at(95, 115) << ": texel (9, 4)";
    }
}

TEST_F(TextureDecodeTest, APictureCutShortIsNamedOnceDrawsNothingAndCannotBeARequiredPage) {
    std::vector<uint32_t> page(16 * 16, rgba(200, 0, 0));
    ASSERT_TRUE(writePng((dir_ / "whole.png").string(), 16, 16, page.data()));
    std::ifstream in(dir_ / "whole.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The header (and its size) survive; the pixels do not.
    for (const char* name : {"cut.png", "cut-page.png"})
        std::ofstream(dir_ / name, std::ios::binary) << bytes.substr(0, 40);

    testing::internal::CaptureStderr();
    Texture* texture = TextureCache::get()->load("cut.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 16);
    show(texture);
    Frame first = draw({0, 0, 90, 255});
    Frame second = draw({0, 0, 90, 255});
    EXPECT_EQ(TextureCache::get()->loadNow("cut-page.png"), nullptr);
    EXPECT_EQ(TextureCache::get()->loadNow("cut-page.png"), nullptr);
    std::string said = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(first.at(35, 115).near({0, 0, 90, 255})) << first.at(35, 115) << ": the clear colour";
    EXPECT_TRUE(second.at(35, 115).near({0, 0, 90, 255})) << second.at(35, 115);
    for (const char* name : {"cut.png", "cut-page.png"}) {
        size_t first = said.find(name);
        EXPECT_NE(first, std::string::npos) << name << " is never named:\n" << said;
        EXPECT_EQ(said.find(name, first + 1), std::string::npos) << name << " named twice:\n" << said;
    }
}

// Glyphs written into a page no frame has drawn from yet (labels of a screen not shown) leave the
// frames as they are; once a frame has drawn from the page, new pixels make the next one draw again.
TEST_F(TextureDecodeTest, APageNotYetDrawnTakesPixelsWithoutMakingAFrameDrawAgain) {
    Texture* page = Texture::createBlank(32, 32);
    std::vector<uint32_t> glyph(4 * 4, rgba(255, 255, 255));
    const uint8_t* pixels = reinterpret_cast<const uint8_t*>(glyph.data());
    unsigned before = renderVersion();
    page->updateRegion(2, 2, 4, 4, pixels);
    EXPECT_EQ(renderVersion(), before) << "a page never drawn";
    ASSERT_NE(page->getHandle(), 0u);
    before = renderVersion();
    page->updateRegion(8, 2, 4, 4, pixels);
    EXPECT_NE(renderVersion(), before) << "a page a frame has drawn from";
}

} // namespace
} // namespace lx::test
