/*
 * Collects submitted quads in an array and draws them in one call when the batcher asks for a new
 * batch, the scissor changes or the frame ends. A frame runs from beginFrame, which sets the GL
 * state and the bottom of the scissor stack, through submit and the scissor calls to endFrame;
 * init and setTarget come before the first. flush draws with drawing_, the key of the quads
 * already held, so it has to run before that key or the scissor changes.
 */
#include "engine/render/GLRenderer.h"

#include "engine/core/Director.h"
#include "engine/render/GL.h"
#include "engine/render/Program.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace lx {

// Batches follow the shared rule of Batch.h; each one is a draw call with one vertex-buffer upload.

GLRenderer::~GLRenderer() {
    if (!gl::available()) return;
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

bool GLRenderer::init(std::string& error) {
    quads_.reset(new Quad[kMaxQuads]);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    std::vector<uint16_t> indices(size_t(kMaxQuads) * 6);
    // Quad 1 starts at vertex 4 and gets 4, 5, 6, 6, 5, 7. Indices are 16 bits wide, so q * 4 + 3
    // must stay below 65536, which caps kMaxQuads at 16384. The pattern is the same for every
    // batch, so it is uploaded once.
    for (unsigned q = 0; q < kMaxQuads; ++q) {
        uint16_t base = uint16_t(q * 4);
        uint16_t* i = &indices[size_t(q) * 6];
        // bottom-left, bottom-right, top-left, top-right: two triangles sharing the diagonal.
        i[0] = base;
        i[1] = uint16_t(base + 1);
        i[2] = uint16_t(base + 2);
        i[3] = uint16_t(base + 2);
        i[4] = uint16_t(base + 1);
        i[5] = uint16_t(base + 3);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    if (!Program::defaultProgram()->getHandle()) {
        error = "the default GL program could not be built";
        return false;
    }
    if (!gl::checkErrors("GLRenderer::init")) {
        error = "GL reported errors while creating the renderer's buffers";
        return false;
    }
    return true;
}

// Reaches GL at the next beginFrame, while the scissor mapping uses viewport_ at once, so call it
// between frames.
void GLRenderer::setTarget(unsigned framebuffer, int width, int height, Rect viewportPixels) {
    framebuffer_ = framebuffer;
    targetWidth_ = width;
    targetHeight_ = height;
    viewport_ = viewportPixels;
}

Rect GLRenderer::worldToPixels(const Rect& world) const {
    float sx = world_.width > 0 ? viewport_.size.width / world_.width : 1;
    float sy = world_.height > 0 ? viewport_.size.height / world_.height : 1;
    // Rounds the edges, not the size, so that neighbours share an edge. At 1.5 pixels per point, 1
    // to 3 becomes 2 to 5, and a rectangle starting at 3 starts at pixel 5.
    float x0 = std::round(viewport_.origin.x + world.minX() * sx);
    float y0 = std::round(viewport_.origin.y + world.minY() * sy);
    float x1 = std::round(viewport_.origin.x + world.maxX() * sx);
    float y1 = std::round(viewport_.origin.y + world.maxY() * sy);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

void GLRenderer::beginFrame(Color4B clear) {
    batcher_.beginFrame();
    uploads_ = 0;
    count_ = 0;
    inFrame_ = true;
    world_ = Director::get()->getVisibleSize();
    // Column-major orthographic projection of the visible area onto clip space.
    std::memset(mvp_, 0, sizeof(mvp_));
    // Maps 0 to -1 and the full width to 1: at width 480, x = 240 gives 240 * 2 / 480 - 1 = 0.
    mvp_[0] = world_.width > 0 ? 2.f / world_.width : 1;
    mvp_[5] = world_.height > 0 ? 2.f / world_.height : 1;
    mvp_[10] = -1;
    mvp_[12] = -1;
    mvp_[13] = -1;
    mvp_[15] = 1;

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    // Letterbox bars first, then the visible area in the clear colour.
    glScissor(0, 0, targetWidth_, targetHeight_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // glClear obeys the scissor but not the viewport, so the scissor has to be set before this
    // second clear to spare the bars.
    scissors_.assign(1, viewport_);
    applyScissor();
    glClearColor(clear.r / 255.f, clear.g / 255.f, clear.b / 255.f, clear.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(GLint(viewport_.origin.x), GLint(viewport_.origin.y), GLsizei(viewport_.size.width),
               GLsizei(viewport_.size.height));

    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    const GLsizei stride = sizeof(QuadVertex);
    // The pointers refer to the buffer bound now and stay valid when flush refills that same
    // buffer, so once a frame is enough. Programs must use locations 0, 1 and 2 for position,
    // colour and texture coordinates.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, x)));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, rgba)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, u)));
    glActiveTexture(GL_TEXTURE0);
}

void GLRenderer::submit(const Quad& quad, Texture* texture, ProgramState* state, BlendMode blend) {
    Quad resolved = quad;
    // add answers true when the quad cannot join the ones held; those are drawn under the old
    // drawing_, and the new quad opens the next batch.
    if (batcher_.add(resolved, texture, state, blend)) flush();
    drawing_ = batcher_.key();
    quads_[count_++] = resolved;
}

void GLRenderer::flush() {
    if (count_ == 0) return;
    Program* program = drawing_.state ? drawing_.state->getProgram() : nullptr;
    if (!program || !program->getHandle()) program = Program::defaultProgram();
    // All the state of a draw call is set for each one: textures and programs made between batches
    // (a glyph page, the white texel) change GL's bindings behind the renderer's back, and these few
    // calls cost nothing next to the draw.
    glUseProgram(program->getHandle());
    int mvp = program->uniformLocation("u_mvp");
    if (mvp >= 0) glUniformMatrix4fv(mvp, 1, GL_FALSE, mvp_);
    // Skipped when the default program stands in, since the state's uniforms belong to its own
    // program.
    if (drawing_.state && drawing_.state->getProgram() == program) drawing_.state->apply();
    glBindTexture(GL_TEXTURE_2D, drawing_.texture->getHandle());
    switch (drawing_.blend) {
    case BlendMode::Normal:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        glBlendFunc(GL_ONE, GL_ONE);
        break;
    // Premultiplied source s and alpha a give d * (s + 1 - a): with s 0.25, a 0.5 and d 0.8 that
    // is 0.6.
    case BlendMode::Multiply:
        glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
        break;
    // s + d * (1 - s): 0.5 over 0.5 gives 0.75.
    case BlendMode::Screen:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
        break;
    }
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count_ * sizeof(Quad)), quads_.get(), GL_STREAM_DRAW);
    ++uploads_;
    glDrawElements(GL_TRIANGLES, GLsizei(count_ * 6), GL_UNSIGNED_SHORT, nullptr);
    count_ = 0;
}

void GLRenderer::applyScissor() {
    const Rect& r = scissors_.back();
    glScissor(GLint(r.origin.x), GLint(r.origin.y), GLsizei(r.size.width), GLsizei(r.size.height));
}

void GLRenderer::pushScissor(const Rect& worldRect) {
    flush();
    batcher_.breakBatch();
    Rect px = worldToPixels(worldRect);
    const Rect& below = scissors_.empty() ? viewport_ : scissors_.back();
    // Without overlap the width or height is clamped to 0, so nothing is drawn until the matching
    // pop.
    float x0 = std::max(px.minX(), below.minX()), y0 = std::max(px.minY(), below.minY());
    float x1 = std::min(px.maxX(), below.maxX()), y1 = std::min(px.maxY(), below.maxY());
    scissors_.push_back({x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)});
    applyScissor();
}

void GLRenderer::popScissor() {
    flush();
    batcher_.breakBatch();
    // The bottom entry stays, so a surplus pop leaves the visible area as the clip.
    if (scissors_.size() > 1) scissors_.pop_back();
    applyScissor();
}

void GLRenderer::endFrame() {
    flush();
    inFrame_ = false;
    last_ = batcher_.stats();
    // Read after flush, which may still add the last upload.
    lastUploads_ = uploads_;
    // Without a flush the driver queues frame after frame on paths whose swap does not wait (offscreen,
    // headless), and its memory grows by a frame's worth of commands and vertices each time.
    glFlush();
    gl::checkErrors("GLRenderer::endFrame");
}

bool GLRenderer::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    if (targetWidth_ <= 0 || targetHeight_ <= 0) return false;
    width = targetWidth_;
    height = targetHeight_;
    size_t row = size_t(width) * 4;
    std::vector<uint8_t> bottomUp(row * height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    // GL delivers the bottom row first: with height 3, row 0 is copied from row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[size_t(y) * row], &bottomUp[size_t(height - 1 - y) * row], row);
    return gl::checkErrors("glReadPixels");
}

} // namespace lx
