/*
 * Passes quads to the batcher without drawing them, so that endFrame can keep the frame's
 * statistics; a scissor push or pop breaks the batch.
 */
#include "engine/render/Renderer.h"

namespace lx {

void NullRenderer::beginFrame(Color4B) {
    batcher_.beginFrame();
}

void NullRenderer::submit(const Quad& quad, Texture* texture, ProgramState* state, BlendMode blend) {
    Quad copy = quad;
    batcher_.add(copy, texture, state, blend);
}

void NullRenderer::pushScissor(const Rect&) {
    batcher_.breakBatch();
}
void NullRenderer::popScissor() {
    batcher_.breakBatch();
}
void NullRenderer::endFrame() {
    last_ = batcher_.stats();
}

} // namespace lx
