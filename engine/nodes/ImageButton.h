// A button from three frames (normal, pressed, disabled; the last two may be null) with an optional
// title label. It claims touches that begin inside its box, shows the pressed frame while the touch
// stays inside, and calls onClick when the touch ends inside. Disabled buttons claim nothing and show
// the disabled frame. The anchor defaults to the middle; the title sits centred above the image.
#pragma once

#include "engine/core/Node.h"

#include <functional>
#include <string>

namespace lx {

class Label;
class Sprite;
class SpriteFrame;
class TouchListener;

class ImageButton : public Node {
  public:
    static ImageButton* create(SpriteFrame* normal, SpriteFrame* pressed = nullptr,
                               SpriteFrame* disabled = nullptr);
    static ImageButton* createWithFrameNames(const std::string& normal, const std::string& pressed = "",
                                             const std::string& disabled = "");
    using Node::init;
    bool init(SpriteFrame* normal, SpriteFrame* pressed, SpriteFrame* disabled);

    void setTitle(const std::string& text, const std::string& fontFile, float sizePoints,
                  Color4B color = {255, 255, 255, 255});
    Label* getTitleLabel() const { return title_; }
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    bool isPressed() const { return pressed_; }
    std::function<void(ImageButton*)> onClick;
    ~ImageButton() override;

  private:
    void refreshImage();
    Sprite* image_ = nullptr;
    Label* title_ = nullptr;
    SpriteFrame* frames_[3] = {nullptr, nullptr, nullptr};
    TouchListener* listener_ = nullptr;
    bool enabled_ = true;
    bool pressed_ = false;
};

} // namespace lx
