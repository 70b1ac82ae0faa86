// The GL ES 2 renderer (also WebGL 1): quads in world points go into one vertex buffer and out in as
// few draw calls as the batching rule allows; see GLRenderer.cpp for the rule. It draws into a target
// framebuffer (0 = the window's) and letterboxes the visible area into a viewport of it.
#pragma once

#include "engine/render/Renderer.h"

#include <memory>
#include <string>
#include <vector>

namespace lx {

class GLRenderer : public Renderer {
  public:
    static constexpr unsigned kMaxQuads = kMaxQuadsPerBatch;

    GLRenderer() = default;
    ~GLRenderer() override;
    // Needs a current GL ES 2 context. False with `error` set when the GL objects cannot be made.
    bool init(std::string& error);
    // Where frames go: a framebuffer, its size in pixels and the rectangle of it (pixels, from its
    // bottom-left) that shows the visible area; the rest is cleared to black.
    void setTarget(unsigned framebuffer, int width, int height, Rect viewportPixels);
    Rect getViewport() const { return viewport_; }

    void beginFrame(Color4B clear) override;
    void submit(const Quad& quad, Texture* texture, ProgramState* state, BlendMode blend) override;
    void pushScissor(const Rect& worldRect) override;
    void popScissor() override;
    void endFrame() override;
    FrameStats lastFrame() const override { return last_; }
    // Vertex-buffer uploads of the last frame: one per draw call by construction.
    unsigned lastFrameUploads() const { return lastUploads_; }
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
    bool hasGL() const override { return true; }

  private:
    void flush();
    void applyScissor();
    Rect worldToPixels(const Rect& world) const;

    unsigned vertexBuffer_ = 0, indexBuffer_ = 0;
    unsigned framebuffer_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    Rect viewport_;
    Size world_; // visible size in points, read when a frame begins
    float mvp_[16] = {};
    std::unique_ptr<Quad[]> quads_; // left uninitialised: pages are touched only as quads arrive
    unsigned count_ = 0;
    Batcher batcher_;
    BatchKey drawing_;           // the key of the quads held
    std::vector<Rect> scissors_; // pixels, each already intersected with the one below
    FrameStats last_;
    unsigned uploads_ = 0, lastUploads_ = 0;
    bool inFrame_ = false;
};

} // namespace lx
