#include "board/Gem.h"

#include "engine/nodes/Sprite.h"
#include "shell/FrameNames.h"
#include "shell/Sprites.h"

#include <cstdlib>

float Gem::scale = 1.0f;

const char* Gem::frameName(GemType type) {
    switch (type) {
    case kGemType_Fire:
        return kFrame_GemFire;
    case kGemType_Earth:
        return kFrame_GemEarth;
    case kGemType_Water:
        return kFrame_GemWater;
    case kGemType_Air:
        return kFrame_GemAir;
    case kGemType_Gold:
        return kFrame_GemGold;
    default:
        return "";
    }
}

bool Gem::init(GemType kind) {
    initialised = true;
    type = kind;
    sprite = LoadSprite(frameName(kind));
    // A missing picture has been reported by the loader; an empty sprite keeps the board playable.
    if (!sprite) sprite = lx::Sprite::create();
    // Shrunk to 90 % of the cell width, never enlarged.
    float boxWidth = sprite->getBoundingBox().size.width;
    if (boxWidth > 0) {
        float f = getSize().width * 0.9f / boxWidth;
        if (f < 1) sprite->setScale(f);
    }
    return true;
}

bool Gem::init() {
    return init(static_cast<GemType>(lrand48() % 4 + 1));
}

lx::Size Gem::getSize() {
    return lx::Size(kCellWidth * scale, kCellHeight * scale);
}
