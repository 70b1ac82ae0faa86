// A renderer that keeps what it is given and hands it on later, in order, to another renderer: the
// label pass of a node (see Node::setLabelPass) draws its labels through one.
#pragma once

#include "engine/render/Renderer.h"

#include <vector>

namespace lx {

class QuadRecorder : public Renderer {
  public:
    void beginFrame(Color4B) override {}
    void submit(const Quad& quad, Texture* texture, ProgramState* state, BlendMode blend) override;
    void pushScissor(const Rect& worldRect) override;
    void popScissor() override;
    void endFrame() override {}
    FrameStats lastFrame() const override { return {}; }
    // Submits everything recorded to `target`, in order.
    void replay(Renderer* target) const;
    bool empty() const { return steps_.empty(); }
    void clear() { steps_.clear(); }
    // The same quads, textures, states, blend modes and scissors in the same order.
    bool sameAs(const QuadRecorder& other) const;
    void swap(QuadRecorder& other) { steps_.swap(other.steps_); }

  private:
    struct Step {
        enum Kind { Submit, Push, Pop } kind;
        Quad quad;
        Texture* texture;
        ProgramState* state;
        BlendMode blend;
        Rect rect;
    };
    std::vector<Step> steps_;
};

} // namespace lx
