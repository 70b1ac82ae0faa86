/*
 * Fills the node's content rectangle with one flat colour, held as the node's own colour and
 * opacity and read back through the draw context.
 */
#include "engine/nodes/ColorLayer.h"

#include "engine/core/Director.h"
#include "engine/render/QuadBuilder.h"

namespace lx {

ColorLayer* ColorLayer::create(Color4B color, float width, float height) {
    return createObject<ColorLayer>(color, width, height);
}

ColorLayer* ColorLayer::create(Color4B color) {
    // The size is read once, here; the layer does not follow later changes of the visible area.
    Size visible = Director::get()->getVisibleSize();
    return create(color, visible.width, visible.height);
}

bool ColorLayer::init(Color4B color, float width, float height) {
    if (!Node::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void ColorLayer::draw(const DrawContext& ctx) {
    if (!ctx.renderer) return;
    Size size = getContentSize();
    // Both texture corners are the same point, so the whole rectangle samples one spot.
    ctx.renderer->submit(makeRectQuad(ctx.world, Rect(0, 0, size.width, size.height), {0.5f, 0.5f},
                                      {0.5f, 0.5f}, packPremultiplied(ctx.color)),
                         nullptr, getProgramState(), BlendMode::Normal);
}

} // namespace lx
