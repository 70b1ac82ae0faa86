/*
 * Decides for each quad whether it continues the open draw call or starts another, counting both
 * for the frame.
 */
#include "engine/render/Batch.h"

#include "engine/render/Texture.h"

namespace lx {

void Batcher::beginFrame() {
    key_ = BatchKey();
    stats_ = FrameStats();
    inBatch_ = 0;
    open_ = false;
}

bool Batcher::add(Quad& quad, Texture* texture, ProgramState* state, BlendMode blend) {
    if (!texture) {
        // open_ is tested first because key_.texture is null until a frame's first quad.
        texture =
            open_ && key_.texture->hasWhiteRegion() ? key_.texture : TextureCache::get()->defaultWhite();
        Vec2 uv = texture->whiteRegion();
        for (QuadVertex& v : quad.v) {
            v.u = uv.x;
            v.v = uv.y;
        }
    }
    // Like quads 1 to 1024 share a call; the 1025th opens another.
    bool opens = !open_ || texture != key_.texture || state != key_.state || blend != key_.blend ||
                 inBatch_ >= kMaxQuadsPerBatch;
    if (opens) {
        key_ = {texture, state, blend};
        inBatch_ = 0;
        open_ = true;
        ++stats_.drawCalls;
    }
    ++inBatch_;
    ++stats_.quads;
    return opens;
}

} // namespace lx
