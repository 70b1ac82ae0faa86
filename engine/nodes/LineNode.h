// Thick line segments with round-ish ends (each segment a quad plus end caps), for the chain line.
#pragma once

#include "engine/core/Node.h"

#include <vector>

namespace lx {

class LineNode : public Node {
  public:
    static LineNode* create() { return createObject<LineNode>(); }
    bool init() override { return true; }
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
    void clear();
    size_t segmentCount() const { return segments_.size(); }
    void draw(const DrawContext& ctx) override;

  private:
    struct Segment {
        Vec2 a, b;
        float radius;
        Color4F color;
    };
    std::vector<Segment> segments_;
};

} // namespace lx
