#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace lx {

void NullRenderer::beginFrame(Color4B) {
    current_ = FrameStats();
    tex_ = nullptr;
    state_ = nullptr;
    blend_ = BlendMode::Normal;
    open_ = false;
    inBatch_ = 0;
}

// The GL renderer's vertex buffer holds kMaxQuadsPerBatch quads; a full buffer starts a new draw call.
void NullRenderer::submit(const Quad&, Texture* texture, ProgramState* state, BlendMode blend) {
    if (!texture) texture = TextureCache::get()->white(); // untextured quads use the white texel
    if (!open_ || texture != tex_ || state != state_ || blend != blend_ || inBatch_ >= kMaxQuadsPerBatch) {
        ++current_.drawCalls;
        open_ = true;
        inBatch_ = 0;
        tex_ = texture;
        state_ = state;
        blend_ = blend;
    }
    ++inBatch_;
    ++current_.quads;
}

void NullRenderer::pushScissor(const Rect&) {
    open_ = false;
}
void NullRenderer::popScissor() {
    open_ = false;
}
void NullRenderer::endFrame() {
    last_ = current_;
}

} // namespace lx
