// Shared helpers of the content check: the shipped resources folder of the source tree, PNG sizes
// read from their headers, and JSON documents read through the game's file reader.
#pragma once

#include "engine/core/Ref.h"
#include "engine/skeleton/Atlas.h"
#include "engine/storage/FileReader.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace content {

inline std::string ResourceDir() {
    return std::string(LUMIVEX_SOURCE_DIR) + "/resources";
}

inline void UseShippedResources() {
    lx::FileReader::get()->setResourceRoot(ResourceDir());
}

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize& o) const { return width == o.width && height == o.height; }
};

// Width and height from a PNG file's header chunk; zero when the file is missing or not a PNG.
inline PixelSize PngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return {};
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (h[i] != sig[i]) return {};
    auto be = [&](int at) {
        return int(h[at]) << 24 | int(h[at + 1]) << 16 | int(h[at + 2]) << 8 | int(h[at + 3]);
    };
    return {be(16), be(20)};
}

// An image's pixels as RGBA rows from the top; empty when the file is missing or not a PNG.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

inline Pixels LoadPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Pixels out;
    int n = 0;
    unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              int(bytes.size()), &out.width, &out.height, &n, 4);
    if (!px) return {};
    out.rgba.assign(px, px + size_t(out.width) * size_t(out.height) * 4);
    stbi_image_free(px);
    return out;
}

// An atlas page as the game loads it: its own file with its overlay (the full-colour pictures) laid
// over it.
inline Pixels LoadAtlasPage(const lx::Atlas& atlas, int page) {
    const lx::AtlasPage& p = atlas.pages()[size_t(page)];
    Pixels out = LoadPng(ResourceDir() + "/" + atlas.folder() + p.file);
    if (p.overlay.empty() || out.rgba.empty()) return out;
    Pixels over = LoadPng(ResourceDir() + "/" + atlas.folder() + p.overlay);
    for (int y = 0; y < over.height && p.overlayY + y < out.height; ++y)
        for (int x = 0; x < over.width && p.overlayX + x < out.width; ++x)
            std::copy_n(over.at(x, y), 4,
                        &out.rgba[(size_t(p.overlayY + y) * size_t(out.width) + size_t(p.overlayX + x)) * 4]);
    return out;
}

// A region's pixel in its original picture (hd pixels from the top-left), through trimming and the
// packer's quarter turn; null where trimming took it away.
inline const uint8_t* RegionPixel(const lx::AtlasRegion& r, const Pixels& page, int x, int y) {
    int oh = r.originalHeight ? r.originalHeight : r.height;
    int tx = x - r.offsetX, ty = y - (oh - r.height - r.offsetY);
    if (tx < 0 || ty < 0 || tx >= r.width || ty >= r.height) return nullptr;
    if (r.degrees == 90) return page.at(r.x + ty, r.y + (r.width - 1 - tx));
    return page.at(r.x + tx, r.y + ty);
}

inline bool ReadJson(const std::string& name, rapidjson::Document& doc) {
    std::string text;
    if (!lx::FileReader::get()->readText(name, text)) return false;
    doc.Parse(text.c_str());
    return !doc.HasParseError();
}

// Both shipped atlases, loaded from the source tree's resources and held for the test.
class ShippedAtlases : public testing::Test {
  protected:
    void SetUp() override {
        UseShippedResources();
        base = lx::Atlas::load("atli/spritesheet-base.atlas");
        hd = lx::Atlas::load("atli/spritesheet-hd.atlas");
        ASSERT_NE(base, nullptr);
        ASSERT_NE(hd, nullptr);
        base->retain();
        hd->retain();
    }
    void TearDown() override {
        if (base) base->release();
        if (hd) hd->release();
        lx::AutoreleasePool::drain();
    }
    lx::Atlas* base = nullptr;
    lx::Atlas* hd = nullptr;
};

} // namespace content
