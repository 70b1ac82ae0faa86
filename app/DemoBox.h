// A flat coloured rectangle drawn as one untextured quad: all the demonstration scene needs to show
// movement, fading and touch feedback without any art.
#pragma once

#include "engine/core/Node.h"

class DemoBox : public lx::Node {
  public:
    static DemoBox* create(lx::Size size, lx::Color3B color);
    using lx::Node::init;
    bool init(lx::Size size, lx::Color3B color);
    void draw(const lx::DrawContext& ctx) override;
};
