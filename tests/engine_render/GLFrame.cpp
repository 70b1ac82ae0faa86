/*
 * Draws a scene with an offscreen GL renderer and reads the pixels back for tests to check. SetUp
 * points the file reader at the test resources and calls useFrame, which puts a fresh renderer and
 * scene into the shared Director; a test may call it again for another frame size. draw then
 * renders that scene and returns pixels and counters together, and TearDown empties the shared
 * director, caches and autorelease pool so that one test leaves nothing there for the next.
 */
#include "GLFrame.h"

#include "engine/platform/headless/OffscreenGL.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/SpriteFrame.h"
#include "engine/storage/FileReader.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <ostream>

namespace lx::test {

std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

Pixel Frame::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1, -1};
    // Rows are stored top first while y counts up from the bottom, so the row is flipped: in a
    // frame 480 high, y = 0 reads row 479.
    const uint8_t* p = &rgba[(size_t(height - 1 - y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool writePng(const std::string& path, int width, int height, const void* rgba) {
    return stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}

bool Frame::writePng(const std::string& path) const {
    return test::writePng(path, width, height, rgba.data());
}

void GLFrameTest::SetUp() {
    FileReader::get()->setResourceRoot(LUMIVEX_RESOURCES);
    FileReader::get()->setSearchPaths({});
    useFrame(320, 480);
}

void GLFrameTest::useFrame(int frameWidth, int frameHeight, float contentScale) {
    std::string error;
    renderer_ = createOffscreenGLRenderer(frameWidth, frameHeight, error);
    ASSERT_NE(renderer_, nullptr) << "offscreen GL: " << error;
    Director* director = Director::get();
    director->reset();
    director->setDesignResolution(Size(320, 568));
    director->setFrameSize(Size(float(frameWidth), float(frameHeight)));
    director->setContentScaleFactor(contentScale);
    director->setRenderer(renderer_);
    scene_ = Scene::create();
    director->runWithScene(scene_);
}

void GLFrameTest::TearDown() {
    Director::get()->reset();
    Director::get()->setRenderer(nullptr);
    SpriteFrameCache::get()->clear();
    GlyphAtlas::get()->clear();
    AutoreleasePool::drain();
}

Frame GLFrameTest::draw(Color4B clear) {
    Frame frame;
    renderer_->beginFrame(clear);
    scene_->visit(renderer_, Affine::identity(), Color4B(255, 255, 255, 255), false, false);
    renderer_->endFrame();
    frame.stats = renderer_->lastFrame();
    // A failed read is an EXPECT because the fatal ASSERT macros only work in functions that
    // return void.
    EXPECT_TRUE(renderer_->readPixels(frame.width, frame.height, frame.rgba));
    return frame;
}

Texture* GLFrameTest::texture(const std::string& key, int width, int height,
                              const std::vector<uint32_t>& rgba) {
    return TextureCache::get()->fromPixels(key, width, height,
                                           reinterpret_cast<const unsigned char*>(rgba.data()));
}

} // namespace lx::test
