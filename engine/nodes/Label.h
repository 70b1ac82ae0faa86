// Text from a TrueType file (TTF, or the first face of a TTC) drawn with stb_truetype. Glyphs are
// rasterised at size x content scale factor (or the frame's pixels per point when finer) into shared
// glyph atlas pages, so a screen of labels costs few draw calls. The content size is the measured text block
// (as wide as the wrap width when one is set, else as the widest line; as tall as the lines); the anchor
// defaults to (0.5, 0.5). Text is UTF-8; "\n" breaks lines; with a width set, words wrap to it. An outline is
// drawn beneath the glyphs, grown by its width.
#pragma once

#include "engine/core/Node.h"

#include <string>

namespace lx {

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Center, Bottom };

class Label : public Node {
  public:
    // Null with a diagnostic naming the font when it cannot be loaded.
    static Label* create(const std::string& text, const std::string& fontFile, float sizePoints,
                         float wrapWidth = 0, TextAlign align = TextAlign::Left);
    using Node::init;
    bool init(const std::string& text, const std::string& fontFile, float sizePoints, float wrapWidth,
              TextAlign align);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setWrapWidth(float width);
    float getWrapWidth() const { return wrap_; }
    // A fixed box (height 0 = as tall as the text); the text is aligned inside it.
    void setDimensions(float width, float height);
    void setAlignment(TextAlign h);
    void setVerticalAlignment(VerticalAlign v);
    void setFontSize(float sizePoints);
    float getFontSize() const { return size_; }
    void setTextColor(Color4B color);
    Color4B getTextColor() const { return textColor_; }
    void enableOutline(Color4B color, float widthPoints);
    void disableOutline();
    int getLineCount() const;
    void draw(const DrawContext& ctx) override;
    bool drawsText() const override { return true; }
    ~Label() override;

  private:
    void relayout();
    std::string text_, font_;
    float size_ = 12, wrap_ = 0, boxHeight_ = 0;
    TextAlign align_ = TextAlign::Left;
    VerticalAlign valign_ = VerticalAlign::Top;
    Color4B textColor_{255, 255, 255, 255};
    Color4B outlineColor_{0, 0, 0, 255};
    float outline_ = 0;
    struct Layout;
    Layout* layout_ = nullptr; // laid-out glyph quads
};

} // namespace lx
