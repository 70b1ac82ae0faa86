/*
 * Maps a possibly trimmed and rotated texture rectangle to the corners and texture coordinates of
 * a sprite's quad, and keeps frames by name. The trim margins place the picture inside its
 * untrimmed box; getQuad scales them to points for the corners and sends the same edges through
 * texCoordAt for the page position. Corners count y upwards, image and page pixels downwards, so
 * the two paths meet by flipping y. Frames retain their texture, and the cache retains its frames.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/core/Director.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace lx {

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rectPx, bool rotated, Vec2 offsetPx,
                                 Size originalSizePx) {
    return createObject<SpriteFrame>(texture, rectPx, rotated, offsetPx, originalSizePx);
}

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rectPx) {
    // The original size equals the rectangle and the offset is zero, so both margins come out
    // zero.
    return createObject<SpriteFrame>(texture, rectPx, false, Vec2(), rectPx.size);
}

bool SpriteFrame::init(Texture* texture, Rect rectPx, bool rotated, Vec2 offsetPx, Size originalSizePx) {
    if (texture) texture->retain();
    texture_ = texture;
    rect_ = rectPx;
    rotated_ = rotated;
    offset_ = offsetPx;
    original_ = originalSizePx;
    return true;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

float SpriteFrame::pixelsPerPoint() const {
    return texture_ ? texture_->pixelsPerPoint() : Director::get()->getContentScaleFactor();
}

Size SpriteFrame::getOriginalSize() const {
    float scale = pixelsPerPoint();
    return {original_.width / scale, original_.height / scale};
}

Size SpriteFrame::getRectSize() const {
    float scale = pixelsPerPoint();
    return {rect_.size.width / scale, rect_.size.height / scale};
}

float SpriteFrame::trimLeft() const {
    // Half the trimmed width, shifted by the centre's offset: an original 100 wide, a picture 60
    // wide and an offset of 5 give 20 + 5 = 25.
    return (original_.width - rect_.size.width) / 2 + offset_.x;
}
float SpriteFrame::trimBottom() const {
    return (original_.height - rect_.size.height) / 2 + offset_.y;
}

Vec2 SpriteFrame::texCoordAt(Vec2 imagePixel) const {
    float w = rect_.size.width, h = rect_.size.height;
    // Into the trimmed picture: its top edge lies original height - bottom margin - h below the top.
    float px = std::clamp(imagePixel.x - trimLeft(), 0.f, w);
    float py = std::clamp(imagePixel.y - (original_.height - trimBottom() - h), 0.f, h);
    Vec2 page;
    // For a 60 by 40 picture stored at page (10, 20), the top-left corner reads (10, 80) and the
    // top-right (10, 20).
    if (rotated_) {
        // Turned counter-clockwise: the picture's top edge runs down the page rectangle's left side.
        page = {rect_.origin.x + py, rect_.origin.y + (w - px)};
    } else {
        page = {rect_.origin.x + px, rect_.origin.y + py};
    }
    // Without a texture, or with one of zero size, the divisor is 1, which avoids dividing by
    // zero.
    float tw = texture_ && texture_->getPixelsWide() ? float(texture_->getPixelsWide()) : 1.f;
    float th = texture_ && texture_->getPixelsHigh() ? float(texture_->getPixelsHigh()) : 1.f;
    return {page.x / tw, page.y / th};
}

void SpriteFrame::getQuad(Vec2 corners[4], Vec2 texCoords[4]) const {
    // Every sprite of the frame asks for this every frame: it is worked out again only when the
    // content scale or the texture's size has changed since.
    float scale = pixelsPerPoint();
    int tw = texture_ ? texture_->getPixelsWide() : 0, th = texture_ ? texture_->getPixelsHigh() : 0;
    // The initial scale of 0 and sizes of -1 force the first call to compute, even without a
    // texture, whose sizes count as 0.
    if (scale != quadScale_ || tw != quadTextureWidth_ || th != quadTextureHeight_) {
        quadScale_ = scale;
        quadTextureWidth_ = tw;
        quadTextureHeight_ = th;
        float w = rect_.size.width, h = rect_.size.height;
        float left = trimLeft(), bottom = trimBottom();
        quadCorners_[0] = Vec2(left, bottom) / scale;
        quadCorners_[1] = Vec2(left + w, bottom) / scale;
        quadCorners_[2] = Vec2(left, bottom + h) / scale;
        quadCorners_[3] = Vec2(left + w, bottom + h) / scale;
        float top = original_.height - bottom - h; // the picture's top edge, from the image's top
        quadTexCoords_[0] = texCoordAt({left, top + h});
        quadTexCoords_[1] = texCoordAt({left + w, top + h});
        quadTexCoords_[2] = texCoordAt({left, top});
        quadTexCoords_[3] = texCoordAt({left + w, top});
    }
    for (int i = 0; i < 4; ++i) {
        corners[i] = quadCorners_[i];
        texCoords[i] = quadTexCoords_[i];
    }
}

SpriteFrameCache* SpriteFrameCache::get() {
    static SpriteFrameCache cache;
    return &cache;
}

void SpriteFrameCache::add(const std::string& name, SpriteFrame* frame) {
    if (!frame) return;
    // Retained before the old entry is released, so adding the same frame again under its name
    // cannot destroy it.
    frame->retain();
    auto found = frames_.find(name);
    if (found != frames_.end()) found->second->release();
    frames_[name] = frame;
}

// The caller gets no reference of its own and must retain a frame it keeps beyond a replacement or
// clear.
SpriteFrame* SpriteFrameCache::find(const std::string& name) const {
    auto found = frames_.find(name);
    return found == frames_.end() ? nullptr : found->second;
}

void SpriteFrameCache::clear() {
    for (auto& entry : frames_)
        entry.second->release();
    frames_.clear();
}

size_t SpriteFrameCache::size() const {
    return frames_.size();
}

} // namespace lx
