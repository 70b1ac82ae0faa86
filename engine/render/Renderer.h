// Quads in, draw calls out. Batching rule: consecutive quads that share texture, program state and
// blend mode go out in one draw call with one buffer upload; anything else, or a full buffer, flushes.
// Untextured quads use the white texel, so they batch with sprites (a null texture and the white texel
// are the same texture for batching). A scissor change also flushes.
#pragma once

#include "engine/core/Types.h"

#include <cstdint>
#include <vector>

namespace lx {

class Texture;
class ProgramState;

// The most quads one draw call takes: what 16-bit indices address at 4 vertices a quad.
constexpr unsigned kMaxQuadsPerBatch = 16384;

struct QuadVertex {
    float x, y; // world points
    float u, v;
    uint32_t rgba; // premultiplied colour, r in the lowest byte
};

// Corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
    QuadVertex v[4];
};

struct FrameStats {
    unsigned drawCalls = 0;
    unsigned quads = 0;
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void beginFrame(Color4B clear) = 0;
    // Texture null means the white texel; programState null means the default program.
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

// Counts what a GL renderer would draw (same batching rule), touches no GL.
class NullRenderer : public Renderer {
  public:
    void beginFrame(Color4B clear) override;
    void submit(const Quad& quad, Texture* texture, ProgramState* state, BlendMode blend) override;
    void pushScissor(const Rect& worldRect) override;
    void popScissor() override;
    void endFrame() override;
    FrameStats lastFrame() const override { return last_; }

  private:
    FrameStats current_, last_;
    Texture* tex_ = nullptr;
    ProgramState* state_ = nullptr;
    BlendMode blend_ = BlendMode::Normal;
    bool open_ = false;
    unsigned inBatch_ = 0;
};

} // namespace lx
