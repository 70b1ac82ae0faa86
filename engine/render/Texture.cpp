#include "engine/render/Texture.h"

#include "engine/core/Director.h"
#include "engine/render/GL.h"
#include "engine/render/RenderVersion.h"
#include "engine/storage/FileReader.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lx {

namespace {

// The textures of the run, released when the process ends (the GL context goes with it, so no GL
// call is made then).
struct CachedTextures {
    std::unordered_map<std::string, Texture*> map;
    ~CachedTextures() {
        gl::setAvailable(false);
        for (auto& entry : map)
            entry.second->release();
    }
};

// Images that could not be loaded, each reported once: a missing atlas page is asked for by every
// quad of every frame.
std::unordered_set<std::string>& failed() {
    static std::unordered_set<std::string> files;
    return files;
}

std::unordered_map<std::string, Texture*>& cached() {
    static CachedTextures textures;
    return textures.map;
}

const char* const kWhiteKey = "<white texel>";

} // namespace

void premultiplyAlpha(uint8_t* rgba, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i, rgba += 4) {
        unsigned a = rgba[3];
        rgba[0] = uint8_t((rgba[0] * a + 127) / 255);
        rgba[1] = uint8_t((rgba[1] * a + 127) / 255);
        rgba[2] = uint8_t((rgba[2] * a + 127) / 255);
    }
}

Size Texture::getContentSize() const {
    float scale = Director::get()->getContentScaleFactor();
    return {width_ / scale, height_ / scale};
}

Texture* Texture::createBlank(int width, int height) {
    Texture* texture = createObject<Texture>();
    texture->upload(width, height, nullptr);
    return texture;
}

void Texture::upload(int width, int height, const uint8_t* premultipliedRgba) {
    width_ = width;
    height_ = height;
    bumpRenderVersion();
    if (!gl::available()) return;
    if (!handle_) glGenTextures(1, &handle_);
    glBindTexture(GL_TEXTURE_2D, handle_);
    // Pages of any size: clamping and no mipmaps are what GL ES 2 allows for those.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, premultipliedRgba);
    gl::checkErrors(path_.empty() ? "glTexImage2D" : path_.c_str());
}

void Texture::updateRegion(int x, int y, int width, int height, const uint8_t* premultipliedRgba) {
    if (!handle_ || !gl::available()) return;
    bumpRenderVersion();
    glBindTexture(GL_TEXTURE_2D, handle_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, premultipliedRgba);
}

Texture::~Texture() {
    if (handle_ && gl::available()) glDeleteTextures(1, &handle_);
}

TextureCache* TextureCache::get() {
    static TextureCache cache;
    return &cache;
}

namespace {

// The image's size and, when `decode`, its RGBA8 pixels (straight alpha; free with stbi_image_free).
// False after a line on stderr naming the file.
bool readImage(const std::string& file, bool decode, int& w, int& h, stbi_uc*& pixels) {
    std::vector<uint8_t> bytes;
    if (!FileReader::get()->readBytes(file, bytes)) return false;
    int channels = 0;
    pixels = decode ? stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4) : nullptr;
    if (decode ? pixels != nullptr
               : stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels) != 0)
        return true;
    std::fprintf(stderr, "Texture: cannot decode image %s (%s)\n", file.c_str(), stbi_failure_reason());
    return false;
}

// Copies `overlay` (ow x oh) over `pixels` (w x h) with its top-left at (x, y), clipped to the image.
void layOver(stbi_uc* pixels, int w, int h, const stbi_uc* overlay, int ow, int oh, int x, int y) {
    int x0 = std::max(0, x), x1 = std::min(w, x + ow);
    for (int row = std::max(0, y); row < std::min(h, y + oh) && x0 < x1; ++row)
        std::memcpy(pixels + (size_t(row) * w + x0) * 4, overlay + (size_t(row - y) * ow + (x0 - x)) * 4,
                    size_t(x1 - x0) * 4);
}

} // namespace

Texture* TextureCache::load(const std::string& file, bool alreadyPremultiplied, const ImageOverlay& overlay) {
    if (failed().count(file)) return nullptr;
    FileReader* reader = FileReader::get();
    if (!FileReader::isSafeRelative(file)) {
        std::fprintf(stderr, "Texture: refused image %s: names must stay inside the resources\n",
                     file.c_str());
        failed().insert(file);
        return nullptr;
    }
    std::string path = reader->fullPathFor(file);
    if (path.empty()) {
        std::fprintf(stderr, "Texture: cannot find image %s\n", file.c_str());
        failed().insert(file);
        return nullptr;
    }
    auto found = cached().find(path);
    if (found != cached().end()) return found->second;

    // Without GL a texture keeps only its size, so only the header is read.
    const bool decode = gl::available();
    int w = 0, h = 0;
    stbi_uc* pixels = nullptr;
    if (!readImage(file, decode, w, h, pixels)) {
        failed().insert(file);
        return nullptr;
    }
    if (pixels && !overlay.file.empty()) {
        int ow = 0, oh = 0;
        stbi_uc* over = nullptr;
        if (!readImage(overlay.file, true, ow, oh, over)) {
            stbi_image_free(pixels);
            failed().insert(file);
            return nullptr;
        }
        layOver(pixels, w, h, over, ow, oh, overlay.x, overlay.y);
        stbi_image_free(over);
    }
    if (pixels && !alreadyPremultiplied) premultiplyAlpha(pixels, size_t(w) * h);
    Texture* texture = new Texture();
    texture->path_ = file;
    texture->upload(w, h, pixels);
    stbi_image_free(pixels);
    cached()[path] = texture; // the cache keeps the creator's reference
    return texture;
}

Texture* TextureCache::fromPixels(const std::string& key, int width, int height, const unsigned char* rgba) {
    auto found = cached().find(key);
    if (found != cached().end()) found->second->release();
    std::vector<uint8_t> copy(rgba, rgba + size_t(width) * height * 4);
    premultiplyAlpha(copy.data(), size_t(width) * height);
    Texture* texture = new Texture();
    texture->path_ = key;
    texture->upload(width, height, copy.data());
    cached()[key] = texture;
    return texture;
}

Texture* TextureCache::white() {
    static unsigned generation = 0;
    auto found = cached().find(kWhiteKey);
    // The texel is made again for a new context (the old one's texture went with it).
    if (found != cached().end() && (!gl::available() || generation == gl::contextGeneration()))
        return found->second;
    if (found != cached().end()) found->second->handle_ = 0;
    generation = gl::contextGeneration();
    const unsigned char pixel[4] = {255, 255, 255, 255};
    Texture* texel = fromPixels(kWhiteKey, 1, 1, pixel);
    texel->setWhiteRegion({0.5f, 0.5f});
    return texel;
}

void TextureCache::setDefaultWhite(Texture* page) {
    defaultWhite_ = page && page->hasWhiteRegion() ? page : nullptr;
}

Texture* TextureCache::defaultWhite() {
    return defaultWhite_ ? defaultWhite_ : white();
}

void TextureCache::clear() {
    setDefaultWhite(nullptr);
    for (auto& entry : cached())
        entry.second->release();
    cached().clear();
    failed().clear();
}

} // namespace lx
