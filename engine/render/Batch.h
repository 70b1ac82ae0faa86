// The batching rule, in one place for every renderer so that the GL renderer's draw calls and the null
// renderer's counts cannot drift apart:
// - consecutive quads that share texture, program state and blend mode are one draw call;
// - a different texture, program state or blend mode, a full batch (kMaxQuadsPerBatch) or a scissor
//   change starts the next one;
// - an untextured quad joins the open batch when that batch's page has a white region (atlas pages and
//   glyph pages have one), its texture coordinates moved onto that region; otherwise it takes the
//   default white page (the main atlas page once the game names it, else the 1x1 white texel).
#pragma once

#include "engine/core/Types.h"

#include <cstdint>

namespace lx {

class Texture;
class ProgramState;

// The most quads one draw call takes. Past about a thousand quads a draw call, the software
// rasteriser's vertex and binning stages run slower per quad than a few smaller calls cost (bench
// render_sprites), and a GPU does not notice the difference.
constexpr unsigned kMaxQuadsPerBatch = 1024;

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

struct BatchKey {
    Texture* texture = nullptr;
    ProgramState* state = nullptr;
    BlendMode blend = BlendMode::Normal;
};

class Batcher {
  public:
    // A new frame: no batch open, no counts.
    void beginFrame();
    // The next quad starts a new draw call (a scissor change).
    void breakBatch() { open_ = false; }
    // Resolves the quad's texture (moving an untextured quad onto a white region) and counts it. True
    // when the quad opens a new draw call: the caller draws what it holds under the old key first.
    bool add(Quad& quad, Texture* texture, ProgramState* state, BlendMode blend);
    const BatchKey& key() const { return key_; }
    const FrameStats& stats() const { return stats_; }

  private:
    BatchKey key_;
    FrameStats stats_;
    unsigned inBatch_ = 0;
    bool open_ = false;
};

} // namespace lx
