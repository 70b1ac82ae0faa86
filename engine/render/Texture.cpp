#include "engine/render/Texture.h"

#include "engine/core/Director.h"
#include "engine/render/GL.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/RenderVersion.h"
#include "engine/storage/FileReader.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
        // Most texels of a page are opaque or empty: those need no arithmetic.
        if (a == 255) continue;
        if (a == 0) {
            rgba[0] = rgba[1] = rgba[2] = 0;
            continue;
        }
        rgba[0] = uint8_t((rgba[0] * a + 127) / 255);
        rgba[1] = uint8_t((rgba[1] * a + 127) / 255);
        rgba[2] = uint8_t((rgba[2] * a + 127) / 255);
    }
}

float Texture::pixelsPerPoint() const {
    return Director::get()->getContentScaleFactor() * density_;
}

Size Texture::getContentSize() const {
    float scale = pixelsPerPoint();
    return {width_ / scale, height_ / scale};
}

Texture* Texture::createBlank(int width, int height) {
    Texture* texture = createObject<Texture>();
    texture->width_ = width;
    texture->height_ = height;
    // Zeroed pages from the system cost nothing until written, where a GL texture of this size is
    // allocated and cleared at once: a glyph page's GL storage waits until a frame draws from it.
    if (gl::available())
        texture->staged_.reset(static_cast<uint8_t*>(std::calloc(size_t(width) * height, 4)));
    if (!texture->staged_) texture->upload(width, height, nullptr);
    return texture;
}

void Texture::upload(int width, int height, const uint8_t* premultipliedRgba) {
    width_ = width;
    height_ = height;
    pending_.reset();
    uploadPixels(premultipliedRgba, true);
}

void Texture::uploadPixels(const uint8_t* premultipliedRgba, bool replacing) const {
    if (replacing) bumpRenderVersion();
    if (!gl::available()) return;
    if (!handle_) glGenTextures(1, &handle_);
    glBindTexture(GL_TEXTURE_2D, handle_);
    // Pages of any size: clamping and no mipmaps are what GL ES 2 allows for those.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, premultipliedRgba);
    gl::checkErrors(path_.empty() ? "glTexImage2D" : path_.c_str());
}

bool Texture::finishLoading() const {
    if (staged_) {
        uploadPixels(staged_.get(), false);
        staged_.reset();
    }
    if (!pending_) return true;
    std::shared_ptr<DecodeJob> job = std::move(pending_);
    pending_.reset();
    DecodedImage image = ImageDecoder::get()->take(*job);
    if (!image.pixels) {
        std::fprintf(stderr, "Texture: %s\n", image.error.c_str());
        // Transparent rather than undefined: nothing of a picture that failed shows.
        std::vector<uint8_t> clear(size_t(width_) * height_ * 4, 0);
        uploadPixels(clear.data(), false);
        return false;
    }
    // The texture has never been drawn with other pixels, so no frame needs drawing again for these.
    uploadPixels(image.pixels.get(), false);
    ImageDecoder::get()->recycle(std::move(image));
    return true;
}

void Texture::updateRegion(int x, int y, int width, int height, const uint8_t* premultipliedRgba) {
    if (staged_) {
        // What GL would refuse with an error is left out here too.
        if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > width_ || y + height > height_) return;
        // No frame has drawn from a page still held in memory, so none needs drawing again for it.
        for (int row = 0; row < height; ++row)
            std::memcpy(staged_.get() + (size_t(y + row) * width_ + x) * 4,
                        premultipliedRgba + size_t(row) * width * 4, size_t(width) * 4);
        return;
    }
    finishLoading();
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

// Pictures whose decoding began before anything loaded them, by full path.
struct Prefetched {
    std::shared_ptr<DecodeJob> job;
    int width = 0, height = 0;
};

std::unordered_map<std::string, Prefetched>& prefetched() {
    static std::unordered_map<std::string, Prefetched> jobs;
    return jobs;
}

// Reads the file, and its size from the PNG header; false after a line on stderr naming the file.
bool readPicture(const std::string& file, std::vector<uint8_t>& bytes, int& w, int& h) {
    if (!FileReader::get()->readBytes(file, bytes)) return false;
    int channels = 0;
    if (stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels) != 0) return true;
    std::fprintf(stderr, "Texture: cannot decode image %s (%s)\n", file.c_str(), stbi_failure_reason());
    return false;
}

// The full path of a picture that may be loaded, or "" after a line on stderr (once for each name).
std::string loadablePath(const std::string& file) {
    if (failed().count(file)) return "";
    if (!FileReader::isSafeRelative(file)) {
        std::fprintf(stderr, "Texture: refused image %s: names must stay inside the resources\n",
                     file.c_str());
        failed().insert(file);
        return "";
    }
    std::string path = FileReader::get()->fullPathFor(file);
    if (path.empty()) {
        std::fprintf(stderr, "Texture: cannot find image %s\n", file.c_str());
        failed().insert(file);
    }
    return path;
}

// The picture's bytes and its overlay's, ready for the decoder, with the picture's size.
bool readSource(const std::string& file, bool alreadyPremultiplied, const ImageOverlay& overlay,
                ImageSource& source, int& w, int& h) {
    source.name = file;
    source.alreadyPremultiplied = alreadyPremultiplied;
    if (!readPicture(file, source.bytes, w, h)) return false;
    if (overlay.file.empty()) return true;
    int ow = 0, oh = 0;
    source.hasOverlay = true;
    source.overlayName = overlay.file;
    source.overlayX = overlay.x;
    source.overlayY = overlay.y;
    return readPicture(overlay.file, source.overlayBytes, ow, oh);
}

} // namespace

void TextureCache::prefetch(const std::string& file, bool alreadyPremultiplied, const ImageOverlay& overlay) {
    std::string path = loadablePath(file);
    if (path.empty() || cached().count(path) || prefetched().count(path)) return;
    ImageSource source;
    int w = 0, h = 0;
    // A file that will not do is left for the load to report, in the words it always has.
    if (!readSource(file, alreadyPremultiplied, overlay, source, w, h)) {
        failed().erase(file);
        return;
    }
    prefetched()[path] = {ImageDecoder::get()->submit(std::move(source)), w, h};
}

Texture* TextureCache::load(const std::string& file, bool alreadyPremultiplied, const ImageOverlay& overlay) {
    std::string path = loadablePath(file);
    if (path.empty()) return nullptr;
    auto found = cached().find(path);
    if (found != cached().end()) return found->second;

    Texture* texture = new Texture();
    texture->path_ = file;
    // A prefetched picture was asked for with the same overlay and alpha as it is loaded with.
    if (auto early = prefetched().find(path); early != prefetched().end()) {
        texture->width_ = early->second.width;
        texture->height_ = early->second.height;
        if (gl::available()) texture->pending_ = std::move(early->second.job);
        prefetched().erase(early);
    } else {
        // Without GL a texture keeps only its size from the header, and nothing is decoded.
        ImageSource source;
        if (!readSource(file, alreadyPremultiplied, overlay, source, texture->width_, texture->height_)) {
            failed().insert(file);
            texture->release();
            return nullptr;
        }
        if (gl::available()) texture->pending_ = ImageDecoder::get()->submit(std::move(source));
    }
    cached()[path] = texture; // the cache keeps the creator's reference
    return texture;
}

Texture* TextureCache::loadNow(const std::string& file, bool alreadyPremultiplied,
                               const ImageOverlay& overlay) {
    Texture* texture = load(file, alreadyPremultiplied, overlay);
    if (!texture || texture->finishLoading()) return texture;
    cached().erase(FileReader::get()->fullPathFor(file));
    failed().insert(file);
    texture->release();
    return nullptr;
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
    prefetched().clear();
    for (auto& entry : cached())
        entry.second->release();
    cached().clear();
    failed().clear();
}

} // namespace lx
