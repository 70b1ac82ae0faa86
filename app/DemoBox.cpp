/*
 * Creates a node with a fixed size and colour and draws it as a quad in world coordinates, with
 * the displayed colour packed into each corner.
 */
#include "DemoBox.h"

#include "engine/render/Renderer.h"

DemoBox* DemoBox::create(lx::Size size, lx::Color3B color) {
    return lx::createObject<DemoBox>(size, color);
}

bool DemoBox::init(lx::Size size, lx::Color3B color) {
    if (!Node::init()) return false;
    setContentSize(size);
    setColor(color);
    return true;
}

void DemoBox::draw(const lx::DrawContext& ctx) {
    if (!ctx.renderer) return;
    const lx::Color4B c = ctx.color;
    // Premultiplied, red in the lowest byte.
    auto pm = [&](uint8_t v) { return uint32_t((unsigned(v) * c.a + 127) / 255); };
    // Adding 127 before dividing rounds to nearest: 255 at alpha 80 gives 20527 / 255 = 80.
    uint32_t rgba = pm(c.r) | (pm(c.g) << 8) | (pm(c.b) << 16) | (uint32_t(c.a) << 24);
    lx::Size s = getContentSize();
    const lx::Vec2 corners[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
    lx::Quad quad;
    for (int i = 0; i < 4; ++i) {
        lx::Vec2 p = ctx.world.apply(corners[i]);
        // The texture's v runs against y, so corners at y = 0 get v = 1.
        quad.v[i] = {p.x, p.y, corners[i].x > 0 ? 1.0f : 0.0f, corners[i].y > 0 ? 0.0f : 1.0f, rgba};
    }
    ctx.renderer->submit(quad, nullptr, getProgramState(), lx::BlendMode::Normal);
}
