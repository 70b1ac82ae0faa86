// Offscreen frames for the drawing tests: one EGL context for the whole test program, a scene per
// test, and pixels read back in world points (y up) so expectations read like the layout code.
#pragma once

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lx::test {

struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
    bool near(Pixel o, int tolerance = 2) const {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
               std::abs(b - o.b) <= tolerance;
    }
};
std::ostream& operator<<(std::ostream& os, const Pixel& p);

struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    FrameStats stats;
    // The pixel whose square covers world pixel (x, y) counted from the bottom-left.
    Pixel at(int x, int y) const;
    bool writePng(const std::string& path) const;
};

class GLFrameTest : public ::testing::Test {
  protected:
    // Frames are `frameWidth` x `frameHeight` pixels; the design is 320 points wide, so a frame
    // 320 pixels wide puts one pixel on each point.
    void SetUp() override;
    void TearDown() override;
    void useFrame(int frameWidth, int frameHeight, float contentScale = 1);
    Scene* scene() const { return scene_; }
    Renderer* renderer() const { return renderer_; }
    // Draws the running scene once and reads the frame back.
    Frame draw(Color4B clear = {0, 0, 0, 255});
    // An in-memory texture (straight-alpha RGBA rows, top row first).
    static Texture* texture(const std::string& key, int width, int height, const std::vector<uint32_t>& rgba);

  private:
    Renderer* renderer_ = nullptr;
    Scene* scene_ = nullptr;
};

// Writes straight-alpha RGBA8 rows (top row first) as a PNG file.
bool writePng(const std::string& path, int width, int height, const void* rgba);

// A pixel word from its channels, r in the lowest byte (the byte order of RGBA8 in memory).
constexpr uint32_t rgba(int r, int g, int b, int a = 255) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
}

} // namespace lx::test
