#include "engine/nodes/NineSlice.h"

#include "engine/core/Director.h"
#include "engine/render/QuadBuilder.h"
#include "engine/render/SpriteFrame.h"

#include <cmath>
#include <cstdio>

namespace lx {

namespace {

// The source span (start, end) of the middle slice drawn over `destPixels` image pixels.
Vec2 stretchedSlice(const float src[4], float destPixels) {
    float length = src[2] - src[1];
    if (length >= 1 && std::fabs(destPixels - length) > 0.01f) return {src[1] + 0.5f, src[2] - 0.5f};
    return {src[1], src[2]};
}

} // namespace

NineSlice* NineSlice::create(SpriteFrame* frame, Rect capInsets) {
    return createObject<NineSlice>(frame, capInsets);
}

NineSlice* NineSlice::createWithFrameName(const std::string& name, Rect capInsets) {
    SpriteFrame* frame = SpriteFrameCache::get()->find(name);
    if (!frame) {
        std::fprintf(stderr, "NineSlice: no sprite frame named %s\n", name.c_str());
        return nullptr;
    }
    return create(frame, capInsets);
}

bool NineSlice::init(SpriteFrame* frame, Rect capInsets) {
    if (!Node::init() || !frame) return false;
    frame->retain();
    frame_ = frame;
    insets_ = capInsets;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(frame->getOriginalSize());
    return true;
}

void NineSlice::draw(const DrawContext& ctx) {
    if (!ctx.renderer) return;
    Size image = frame_->getOriginalSize();
    Size size = getContentSize();
    float left = insets_.minX(), right = image.width - insets_.maxX();
    float top = insets_.minY(), bottom = image.height - insets_.maxY();
    // A panel smaller than its corners shrinks them rather than turning them inside out.
    if (left + right > size.width && left + right > 0) {
        float f = size.width / (left + right);
        left *= f;
        right *= f;
    }
    if (top + bottom > size.height && top + bottom > 0) {
        float f = size.height / (top + bottom);
        top *= f;
        bottom *= f;
    }
    const float destX[4] = {0, left, size.width - right, size.width};
    const float destY[4] = {0, bottom, size.height - top, size.height}; // bottom-up
    // Source slices in the image's pixels, rows measured from its top as the insets are.
    float scale = Director::get()->getContentScaleFactor();
    const float srcX[4] = {0, insets_.minX() * scale, insets_.maxX() * scale, image.width * scale};
    const float srcTop[4] = {0, insets_.minY() * scale, insets_.maxY() * scale, image.height * scale};
    // A stretched middle samples from half a texel inside its slice, so filtering never pulls in the
    // corners' texels; corners sample their slices edge to edge.
    const Vec2 middleX = stretchedSlice(srcX, (destX[2] - destX[1]) * scale);
    const Vec2 middleTop = stretchedSlice(srcTop, (destY[2] - destY[1]) * scale);
    uint32_t rgba = packPremultiplied(ctx.color);
    for (int row = 0; row < 3; ++row) {
        // Lower and upper edge of this row, in pixels from the image's top.
        float srcLow = row == 1 ? middleTop.y : srcTop[3 - row],
              srcHigh = row == 1 ? middleTop.x : srcTop[2 - row];
        for (int col = 0; col < 3; ++col) {
            if (destX[col + 1] <= destX[col] || destY[row + 1] <= destY[row]) continue;
            float srcLeft = col == 1 ? middleX.x : srcX[col], srcRight = col == 1 ? middleX.y : srcX[col + 1];
            const Vec2 corners[4] = {{destX[col], destY[row]},
                                     {destX[col + 1], destY[row]},
                                     {destX[col], destY[row + 1]},
                                     {destX[col + 1], destY[row + 1]}};
            const Vec2 uv[4] = {frame_->texCoordAt({srcLeft, srcLow}), frame_->texCoordAt({srcRight, srcLow}),
                                frame_->texCoordAt({srcLeft, srcHigh}),
                                frame_->texCoordAt({srcRight, srcHigh})};
            ctx.renderer->submit(makeQuad(ctx.world, corners, uv, rgba), frame_->getTexture(),
                                 getProgramState(), BlendMode::Normal);
        }
    }
}

NineSlice::~NineSlice() {
    if (frame_) frame_->release();
}

} // namespace lx
