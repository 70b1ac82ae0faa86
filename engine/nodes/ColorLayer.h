// A solid rectangle of colour, anchor (0,0), drawn with the white texel so it batches with sprites.
#pragma once

#include "engine/core/Node.h"

namespace lx {

class ColorLayer : public Node {
  public:
    static ColorLayer* create(Color4B color, float width, float height);
    static ColorLayer* create(Color4B color); // sized to the visible area
    using Node::init;
    bool init(Color4B color, float width, float height);
    void draw(const DrawContext& ctx) override;
};

} // namespace lx
