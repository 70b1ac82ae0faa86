// A page loaded with an overlay holds the overlay's pixels at its place and its own elsewhere: the
// atlas ships its full-colour pictures that way, beside a palette-reduced page.
#include "GLFrame.h"

#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/storage/FileReader.h"
#include "tests/support/TempDir.h"

namespace lx::test {
namespace {

TEST_F(GLFrameTest, AnOverlayLiesOverItsPageWhereTheAtlasSays) {
    std::filesystem::path dir = makeTempDir("lumivex-overlay-");
    std::vector<uint32_t> page(16 * 16, rgba(0, 0, 200)), overlay(4 * 4, rgba(230, 120, 0));
    ASSERT_TRUE(writePng((dir / "page.png").string(), 16, 16, page.data()));
    ASSERT_TRUE(writePng((dir / "over.png").string(), 4, 4, overlay.data()));
    FileReader::get()->setResourceRoot(dir.string());
    Texture* texture = TextureCache::get()->load("page.png", false, {"over.png", 8, 2});
    FileReader::get()->setResourceRoot(LUMIVEX_RESOURCES);
    ASSERT_NE(texture, nullptr);
    // Each texel drawn as a 10-point square, the page's top row at the top.
    Sprite* sprite = Sprite::createWithFrame(SpriteFrame::create(texture, Rect(0, 0, 16, 16)));
    sprite->setScale(10);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(0, 0);
    scene()->addChild(sprite);
    Frame f = draw();
    EXPECT_TRUE(f.at(95, 115).near({230, 120, 0, 255})) << f.at(95, 115) << ": texel (9, 4) from the top";
    EXPECT_TRUE(f.at(35, 115).near({0, 0, 200, 255})) << f.at(35, 115) << ": texel (3, 4), the page's own";
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace lx::test
