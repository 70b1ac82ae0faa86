#include "engine/nodes/NineSlice.h"

#include "engine/core/Director.h"
#include "engine/render/QuadBuilder.h"
#include "engine/render/SpriteFrame.h"

#include <cmath>
#include <cstdio>

namespace lx {

namespace {

void insetStretchedSlice(float src[4], float destPixels) {
    float length = src[2] - src[1];
    if (length >= 1 && std::fabs(destPixels - length) > 0.01f) {
        src[1] += 0.5f;
        src[2] -= 0.5f;
    }
}

} // namespace

NineSlice* NineSlice::create(SpriteFrame* frame, Rect capInsets) { return createObject<NineSlice>(frame, capInsets); }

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
    const float destY[4] = {0, bottom, size.height - top, size.height};   // bottom-up
    // Source slices in the image's pixels, rows measured from its top as the insets are.
    float scale = Director::get()->getContentScaleFactor();
    float srcX[4] = {0, insets_.minX() * scale, insets_.maxX() * scale, image.width * scale};
    float srcTop[4] = {0, insets_.minY() * scale, insets_.maxY() * scale, image.height * scale};
    // The stretched middle samples from half a texel inside its slice, so filtering never pulls in
    // the corners' texels and a stretched edge stays one colour up to the corner.
    insetStretchedSlice(srcX, (destX[2] - destX[1]) * scale);
    insetStretchedSlice(srcTop, (destY[2] - destY[1]) * scale);
    uint32_t rgba = packPremultiplied(ctx.color);
    for (int row = 0; row < 3; ++row) {
        float srcLow = srcTop[3 - row], srcHigh = srcTop[2 - row];   // lower and upper edge of this row
        for (int col = 0; col < 3; ++col) {
            if (destX[col + 1] <= destX[col] || destY[row + 1] <= destY[row]) continue;
            const Vec2 corners[4] = {{destX[col], destY[row]}, {destX[col + 1], destY[row]},
                                     {destX[col], destY[row + 1]}, {destX[col + 1], destY[row + 1]}};
            const Vec2 uv[4] = {frame_->texCoordAt({srcX[col], srcLow}), frame_->texCoordAt({srcX[col + 1], srcLow}),
                                frame_->texCoordAt({srcX[col], srcHigh}),
                                frame_->texCoordAt({srcX[col + 1], srcHigh})};
            ctx.renderer->submit(makeQuad(ctx.world, corners, uv, rgba), frame_->getTexture(), getProgramState(),
                                 BlendMode::Normal);
        }
    }
}

NineSlice::~NineSlice() {
    if (frame_) frame_->release();
}

} // namespace lx
