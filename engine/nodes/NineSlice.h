// A sprite frame stretched by nine slices. Cap insets are in points measured from the image's top-left
// corner (the base image's pixels), so the hd image stretches the same part. Corners keep their size
// (a size smaller than the corners shrinks them in proportion). Anchor (0.5, 0.5) by default; the
// content size starts as the image's size.
#pragma once

#include "engine/core/Node.h"

#include <string>

namespace lx {

class SpriteFrame;

class NineSlice : public Node {
  public:
    // capInsets: x, y (from the top-left), w, h of the stretchable centre, in points.
    static NineSlice* create(SpriteFrame* frame, Rect capInsets);
    static NineSlice* createWithFrameName(const std::string& name, Rect capInsets);
    using Node::init;
    bool init(SpriteFrame* frame, Rect capInsets);
    // The drawn size; content size follows it.
    void setPreferredSize(Size size) { setContentSize(size); }
    void draw(const DrawContext& ctx) override;
    ~NineSlice() override;

  private:
    SpriteFrame* frame_ = nullptr;
    Rect insets_;
};

} // namespace lx
