// Shows its children only inside a rectangle of its own space (a scissor on the GL renderer).
#pragma once

#include "engine/core/Node.h"

namespace lx {

class ClipNode : public Node {
  public:
    static ClipNode* create(Rect clipRect);
    using Node::init;
    bool init(Rect clipRect);
    void setClipRect(Rect r) { clip_ = r; }
    Rect getClipRect() const { return clip_; }
    bool clipsChildren() const override { return true; }
    void visit(Renderer* renderer, const Affine& parentWorld, Color4B parentColor, bool parentCascadeColor,
               bool parentCascadeOpacity) override;

  private:
    Rect clip_;
};

} // namespace lx
