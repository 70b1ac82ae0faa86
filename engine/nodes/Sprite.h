// A textured quad from a sprite frame. Content size is the frame's original (untrimmed) size in points;
// trimmed and rotated frames draw where the untrimmed image would. Mirroring is a negative scale.
// The anchor defaults to the middle (0.5, 0.5).
#pragma once

#include "engine/actions/Action.h"
#include "engine/core/Node.h"

#include <string>

namespace lx {

class SpriteFrame;
class Texture;

class Sprite : public Node, public FrameTarget {
  public:
    static Sprite* createWithFrame(SpriteFrame* frame);
    // A named frame from the SpriteFrameCache; null (and a stderr line naming it) when absent.
    static Sprite* createWithFrameName(const std::string& name);
    // A separate image file through the FileReader's search paths; null with a diagnostic when missing.
    static Sprite* createWithFile(const std::string& file);
    static Sprite* create() { return createObject<Sprite>(); } // empty until given a frame
    bool init() override;
    bool initWithFrame(SpriteFrame* frame);

    void setSpriteFrame(SpriteFrame* frame) override; // keeps position, scale, anchor
    SpriteFrame* getSpriteFrame() const override { return frame_; }
    // Replaces the picture with a whole texture (setBackground swaps scenery this way).
    void setTexture(Texture* texture);
    Texture* getTexture() const;
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(const DrawContext& ctx) override;
    ~Sprite() override;

  private:
    SpriteFrame* frame_ = nullptr;
    BlendMode blend_ = BlendMode::Normal;
};

} // namespace lx
