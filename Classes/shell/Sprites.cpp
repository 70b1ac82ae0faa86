#include "shell/Sprites.h"

#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/Atlas.h"

#include <cstdio>

lx::Sprite* LoadSprite(const std::string& frameName) {
    return lx::Sprite::createWithFrameName(frameName);
}

lx::Sprite* LoadLargeSprite(const std::string& file) {
    return lx::Sprite::createWithFile(file);
}

lx::SpriteFrame* LoadSpriteFrame(const std::string& frameName) {
    lx::SpriteFrame* frame = lx::SpriteFrameCache::get()->find(frameName);
    if (!frame) std::printf("No sprite frame %s\n", frameName.c_str());
    return frame;
}

int RegisterAtlasFrames(lx::Atlas* atlas) {
    if (!atlas) return 0;
    int added = 0;
    for (const lx::AtlasRegion& region : atlas->regions()) {
        lx::Texture* texture = atlas->pageTexture(region.page);
        if (!texture) continue;
        // The atlas records where the trimmed picture's lower-left corner sits inside the original;
        // a frame wants how far the trimmed centre lies from the original centre.
        lx::Vec2 centreOffset(region.offsetX + region.width * 0.5f - region.originalWidth * 0.5f,
                              region.offsetY + region.height * 0.5f - region.originalHeight * 0.5f);
        lx::SpriteFrame* frame = lx::SpriteFrame::create(
            texture, lx::Rect(region.x, region.y, region.width, region.height), region.degrees != 0,
            centreOffset, lx::Size(region.originalWidth, region.originalHeight));
        if (!frame) continue;
        lx::SpriteFrameCache::get()->add(region.name + ".png", frame);
        ++added;
    }
    // Most colour layers sit among sprites of the first page: drawn with its white patch, they batch.
    lx::TextureCache::get()->setDefaultWhite(atlas->pageTexture(0));
    return added;
}
