// Page textures live apart from the reader, so tools that only parse atlases (the skeleton probe)
// need no texture cache.
#include "engine/render/Texture.h"
#include "engine/skeleton/Atlas.h"

namespace lx {

Texture* Atlas::pageTexture(int page) {
    if (page < 0 || page >= static_cast<int>(pages_.size())) return nullptr;
    AtlasPage& p = pages_[page];
    if (!p.texture) {
        p.texture = TextureCache::get()->load(dir_ + p.file, p.pma);
        if (p.texture) p.texture->retain();
    }
    return p.texture;
}

} // namespace lx
