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
    // Submits everything recorded to `target` and forgets it.
    void replay(Renderer* target);
    bool empty() const { return steps_.empty(); }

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
