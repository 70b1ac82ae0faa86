/*
 * Draws one sprite frame as a quad. Frames, named frames and whole textures all end in
 * setSpriteFrame, which swaps the held reference and resets the content size. Draw then asks the
 * frame for its corners and texture coordinates.
 */
#include "engine/nodes/Sprite.h"

#include "engine/render/QuadBuilder.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

#include <cstdio>

namespace lx {

Sprite* Sprite::createWithFrame(SpriteFrame* frame) {
    // Null is turned away before a sprite is made, so callers must check the result.
    if (!frame) return nullptr;
    Sprite* sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::get()->find(name);
    if (!frame) {
        std::fprintf(stderr, "Sprite: no sprite frame named %s\n", name.c_str());
        return nullptr;
    }
    return createWithFrame(frame);
}

Sprite* Sprite::createWithFile(const std::string& file) {
    Texture* texture = TextureCache::get()->load(file);
    if (!texture) return nullptr;
    Sprite* sprite = create();
    sprite->setTexture(texture);
    return sprite;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFrame(SpriteFrame* frame) {
    if (!init() || !frame) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Setting the current frame again changes nothing, so a content size set by hand survives it.
    if (frame == frame_) return;
    // The new frame is retained before the old one is released, so it survives even if the old one
    // was what kept it alive.
    if (frame) frame->retain();
    if (frame_) frame_->release();
    frame_ = frame;
    setContentSize(frame ? frame->getOriginalSize() : Size());
}

void Sprite::setTexture(Texture* texture) {
    if (!texture) {
        setSpriteFrame(nullptr);
        return;
    }
    // A plain texture is wrapped in a frame covering all its pixels, so drawing has a single path.
    setSpriteFrame(SpriteFrame::create(
        texture, Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()))));
}

Texture* Sprite::getTexture() const {
    return frame_ ? frame_->getTexture() : nullptr;
}

void Sprite::draw(const DrawContext& ctx) {
    // A sprite without a frame is valid and simply draws nothing.
    if (!frame_ || !ctx.renderer) return;
    Vec2 corners[4], texCoords[4];
    frame_->getQuad(corners, texCoords);
    ctx.renderer->submit(makeQuad(ctx.world, corners, texCoords, packPremultiplied(ctx.color)),
                         frame_->getTexture(), getProgramState(), blend_);
}

Sprite::~Sprite() {
    if (frame_) frame_->release();
}

} // namespace lx
