/*
 * Keeps text as ready-made glyph quads and submits them on each draw. Setters that affect geometry
 * store their value and call relayout, which runs layoutText, fetches glyph images from the atlas
 * and rebuilds the quads and content size. Colours are applied only in draw, so changing them
 * needs no new layout. Layout works in points, while glyph images are measured in raster pixels;
 * rasterScale converts between the two.
 */
#include "engine/nodes/Label.h"

#include "engine/core/Director.h"
#include "engine/nodes/TextLayout.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/QuadBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lx {

namespace {

// Corners and uv share one order: bottom left, bottom right, top left, top right.
struct GlyphQuad {
    Vec2 corners[4];
    Vec2 uv[4];
    Texture* page;
};

// Glyphs are rasterised for the pixels they will cover: at least the art's density, and the
// frame's own density when that is finer, so text stays crisp on any screen.
float rasterScale() {
    Director* director = Director::get();
    return std::max(director->getContentScaleFactor(), director->getFramePixelsPerPoint());
}

GlyphQuad placeGlyph(const GlyphImage& image, float penX, float baseline, float scale) {
    // Snapped to the raster grid, so each glyph pixel lands on one screen pixel.
    float left = std::round((penX * scale) + image.left) / scale;
    // The baseline is rounded on its own, before the glyph's height is added, so glyphs of one
    // line keep a common baseline.
    float top = std::round(baseline * scale) / scale + image.top / scale;
    float right = left + image.width / scale, bottom = top - image.height / scale;
    GlyphQuad q;
    q.corners[0] = {left, bottom};
    q.corners[1] = {right, bottom};
    q.corners[2] = {left, top};
    q.corners[3] = {right, top};
    // The bottom corners take v1 and the top corners v0, because v grows down the image while y
    // grows up.
    q.uv[0] = {image.u0, image.v1};
    q.uv[1] = {image.u1, image.v1};
    q.uv[2] = {image.u0, image.v0};
    q.uv[3] = {image.u1, image.v0};
    q.page = image.page;
    return q;
}

} // namespace

struct Label::Layout {
    std::vector<GlyphQuad> outline; // drawn first, beneath
    std::vector<GlyphQuad> fill;
    int lines = 0;
};

Label* Label::create(const std::string& text, const std::string& fontFile, float sizePoints, float wrapWidth,
                     TextAlign align) {
    return createObject<Label>(text, fontFile, sizePoints, wrapWidth, align);
}

bool Label::init(const std::string& text, const std::string& fontFile, float sizePoints, float wrapWidth,
                 TextAlign align) {
    if (!Node::init()) return false;
    // The font is checked here because relayout returns silently without one, which would leave a
    // label with no quads and no message.
    if (!Font::get(fontFile)) {
        std::fprintf(stderr, "Label: cannot load font %s\n", fontFile.c_str());
        return false;
    }
    text_ = text;
    font_ = fontFile;
    size_ = sizePoints;
    wrap_ = wrapWidth;
    align_ = align;
    setAnchorPoint({0.5f, 0.5f});
    relayout();
    return true;
}

Label::~Label() {
    delete layout_;
}

void Label::setString(const std::string& text) {
    // Setting the same text again costs only this comparison, so callers may do it every frame.
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setWrapWidth(float width) {
    wrap_ = width;
    relayout();
}

void Label::setDimensions(float width, float height) {
    wrap_ = width;
    boxHeight_ = height;
    relayout();
}

void Label::setAlignment(TextAlign h) {
    align_ = h;
    relayout();
}

void Label::setVerticalAlignment(VerticalAlign v) {
    valign_ = v;
    relayout();
}

void Label::setFontSize(float sizePoints) {
    size_ = sizePoints;
    relayout();
}

void Label::setTextColor(Color4B color) {
    textColor_ = color;
}

// Relayout is needed because the outline uses separate, grown glyph images, whose size depends on
// the width.
void Label::enableOutline(Color4B color, float widthPoints) {
    outlineColor_ = color;
    outline_ = widthPoints;
    relayout();
}

void Label::disableOutline() {
    // Zero width gives zero outline pixels, so the rebuild leaves the outline list empty.
    outline_ = 0;
    relayout();
}

int Label::getLineCount() const {
    return layout_ ? layout_->lines : 0;
}

void Label::relayout() {
    Font* font = Font::get(font_);
    // Without a font the previous quads and content size stay as they were.
    if (!font) return;
    if (!layout_) layout_ = new Layout();
    layout_->outline.clear();
    layout_->fill.clear();
    TextBlock block = layoutText(*font, text_, size_, wrap_, boxHeight_, align_, valign_);
    layout_->lines = block.lines;
    float scale = rasterScale();
    float pixelSize = size_ * scale;
    // A positive width gives at least one pixel: 0.2 points at scale 2 is 0.4, which rounds to 0
    // and is raised to 1.
    int outlinePixels = outline_ > 0 ? std::max(1, int(std::lround(outline_ * scale))) : 0;
    GlyphAtlas* atlas = GlyphAtlas::get();
    for (const PlacedGlyph& g : block.glyphs) {
        const GlyphImage& fill = atlas->glyph(font, g.glyph, pixelSize, 0);
        // A glyph without a page has nothing to draw, and its outline is skipped with it.
        if (!fill.page) continue;
        // The quad copies what it needs from fill before the atlas is asked for the grown glyph,
        // so the reference is not used after that second lookup.
        layout_->fill.push_back(placeGlyph(fill, g.x, g.baseline, scale));
        if (outlinePixels > 0) {
            const GlyphImage& grown = atlas->glyph(font, g.glyph, pixelSize, outlinePixels);
            if (grown.page) layout_->outline.push_back(placeGlyph(grown, g.x, g.baseline, scale));
        }
    }
    setContentSize(block.size);
}

void Label::draw(const DrawContext& ctx) {
    if (!ctx.renderer || !layout_) return;
    // Upright, unscaled text starts on a whole frame pixel, so the glyphs' pixels (laid out on the
    // raster grid) meet the screen's and stay sharp wherever the label stands.
    Affine world = ctx.world;
    float ppp = Director::get()->getFramePixelsPerPoint();
    // The comparison is exact, so any scale or rotation turns snapping off. At 2 pixels per point,
    // an x of 10.3 becomes round(20.6) / 2 = 10.5.
    if (world.a == 1 && world.d == 1 && world.b == 0 && world.c == 0 && ppp > 0) {
        world.tx = std::round(world.tx * ppp) / ppp;
        world.ty = std::round(world.ty * ppp) / ppp;
    }
    uint32_t outline = packPremultiplied(modulate(outlineColor_, ctx.color));
    uint32_t fill = packPremultiplied(modulate(textColor_, ctx.color));
    // All outlines go before all fills; drawing glyph by glyph would let one letter's outline
    // cover its neighbour.
    for (const GlyphQuad& q : layout_->outline) {
        ctx.renderer->submit(makeQuad(world, q.corners, q.uv, outline), q.page, getProgramState(),
                             BlendMode::Normal);
    }
    for (const GlyphQuad& q : layout_->fill) {
        ctx.renderer->submit(makeQuad(world, q.corners, q.uv, fill), q.page, getProgramState(),
                             BlendMode::Normal);
    }
}

} // namespace lx
