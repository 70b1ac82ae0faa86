#include "engine/render/Renderer.h"

namespace lx {

void NullRenderer::beginFrame(Color4B) {
    current_ = FrameStats();
    tex_ = nullptr;
    state_ = nullptr;
    blend_ = BlendMode::Normal;
    open_ = false;
    inBatch_ = 0;
}

// The GL renderer's vertex buffer holds this many quads; a full buffer starts a new draw call.
static constexpr unsigned kQuadsPerBatch = 1024;

void NullRenderer::submit(const Quad&, Texture* texture, ProgramState* state, BlendMode blend) {
    if (!open_ || texture != tex_ || state != state_ || blend != blend_ || inBatch_ >= kQuadsPerBatch) {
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
