#include "shell/Backgrounds.h"

#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/storage/FileReader.h"

#include <cstdio>
#include <set>

namespace {

// The browser's first download has no room for the hd copies: its bundle ships the base pictures.
#if defined(__EMSCRIPTEN__)
constexpr bool kShipsHdBackgrounds = false;
#else
constexpr bool kShipsHdBackgrounds = true;
#endif

// A copy that failed once fails again on every battle: the player reads each line once.
void sayOnce(const std::string& line) {
    static std::set<std::string> said;
    if (said.insert(line).second) std::printf("%s\n", line.c_str());
}

lx::Texture* loadHd(const std::string& file, BackgroundDecode decode) {
    std::string hd = HdBackgroundName(file);
    if (!lx::FileReader::get()->exists(hd)) {
        sayOnce("Background " + hd + " is missing: drawing " + file);
        return nullptr;
    }
    // A copy decoded now that will not decode still leaves time to draw the base picture instead of
    // an empty sky; one decoded when first drawn costs the main thread nothing now (the screens built
    // at the start only measure theirs).
    lx::Texture* texture = decode == BackgroundDecode::Now ? lx::TextureCache::get()->loadNow(hd)
                                                           : lx::TextureCache::get()->load(hd);
    if (!texture) {
        sayOnce("Background " + hd + " does not load: drawing " + file);
        return nullptr;
    }
    texture->setDensity(kHdBackgroundDensity);
    return texture;
}

} // namespace

std::string HdBackgroundName(const std::string& file) {
    const std::string png = ".png";
    bool isPng = file.size() > png.size() && file.compare(file.size() - png.size(), png.size(), png) == 0;
    return (isPng ? file.substr(0, file.size() - png.size()) : file) + "-hd.png";
}

lx::Texture* LoadBackgroundTexture(const std::string& file, BackgroundDecode decode) {
    if (kShipsHdBackgrounds && lx::Director::get()->getContentScaleFactor() >= kHdBackgroundDensity)
        if (lx::Texture* texture = loadHd(file, decode)) return texture;
    return lx::TextureCache::get()->load(file);
}

lx::Sprite* LoadBackground(const std::string& file) {
    lx::Texture* texture = LoadBackgroundTexture(file, BackgroundDecode::WhenDrawn);
    if (!texture) return nullptr;
    lx::Sprite* sprite = lx::Sprite::create();
    if (sprite) sprite->setTexture(texture);
    return sprite;
}
