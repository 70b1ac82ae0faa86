// Quads in, draw calls out, by the batching rule of Batch.h, which every renderer shares.
#pragma once

#include "engine/render/Batch.h"

#include <cstdint>
#include <vector>

namespace lx {

class Texture;
class ProgramState;

class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void beginFrame(Color4B clear) = 0;
    // Texture null means untextured (a white region, see Batch.h); programState null means the default
    // program.
    virtual void submit(const Quad& quad, Texture* texture, ProgramState* state, BlendMode blend) = 0;
    // Clip rectangle in world points; pushes nest by intersection.
    virtual void pushScissor(const Rect& worldRect) = 0;
    virtual void popScissor() = 0;
    virtual void endFrame() = 0;
    // Figures of the last finished frame.
    virtual FrameStats lastFrame() const = 0;
    // RGBA8 rows of the last frame, top row first; false when the renderer has no pixels.
    virtual bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
        (void)width;
        (void)height;
        (void)rgba;
        return false;
    }
    virtual bool hasGL() const { return false; }
};

// Counts what a GL renderer would draw (the same Batcher), touches no GL.
class NullRenderer : public Renderer {
  public:
    void beginFrame(Color4B clear) override;
    void submit(const Quad& quad, Texture* texture, ProgramState* state, BlendMode blend) override;
    void pushScissor(const Rect& worldRect) override;
    void popScissor() override;
    void endFrame() override;
    FrameStats lastFrame() const override { return last_; }

  private:
    Batcher batcher_;
    FrameStats last_;
};

} // namespace lx
