// Page textures live apart from the reader, so tools that only parse atlases (the skeleton probe)
// need no texture cache.
#include "engine/render/Texture.h"
#include "engine/skeleton/Atlas.h"

namespace lx {

namespace {

ImageOverlay overlayOf(const AtlasPage& page, const std::string& dir) {
    return {page.overlay.empty() ? "" : dir + page.overlay, page.overlayX, page.overlayY};
}

} // namespace

void Atlas::prefetchPages() const {
    for (const AtlasPage& p : pages_)
        TextureCache::get()->prefetch(dir_ + p.file, p.pma, overlayOf(p, dir_));
}

Texture* Atlas::pageTexture(int page) {
    if (page < 0 || page >= static_cast<int>(pages_.size())) return nullptr;
    AtlasPage& p = pages_[page];
    if (!p.texture) {
        p.texture = TextureCache::get()->loadNow(dir_ + p.file, p.pma, overlayOf(p, dir_));
        if (!p.texture) return nullptr;
        p.texture->retain();
        for (const AtlasRegion& r : regions_) {
            if (r.page != page || r.name != kWhiteRegionName || p.width <= 0 || p.height <= 0) continue;
            p.texture->setWhiteRegion(
                {(r.x + r.width * 0.5f) / float(p.width), (r.y + r.height * 0.5f) / float(p.height)});
        }
    }
    return p.texture;
}

} // namespace lx
