// Small helpers every drawing node uses to turn local corners into renderer quads.
#pragma once

#include "engine/render/Renderer.h"

namespace lx {

// Premultiplied RGBA8 with r in the lowest byte, as QuadVertex::rgba wants it.
inline uint32_t packPremultiplied(Color4B c) {
    unsigned a = c.a;
    uint32_t r = (c.r * a + 127) / 255, g = (c.g * a + 127) / 255, b = (c.b * a + 127) / 255;
    return r | (g << 8) | (b << 16) | (uint32_t(a) << 24);
}

// Colour `a` modulated by colour `b` (tint times tint, opacity times opacity).
inline Color4B modulate(Color4B a, Color4B b) {
    return Color4B(uint8_t((a.r * b.r + 127) / 255), uint8_t((a.g * b.g + 127) / 255),
                   uint8_t((a.b * b.b + 127) / 255), uint8_t((a.a * b.a + 127) / 255));
}

// Corners and texture coordinates in the order bottom-left, bottom-right, top-left, top-right.
inline Quad makeQuad(const Affine& world, const Vec2 corners[4], const Vec2 texCoords[4], uint32_t rgba) {
    Quad q;
    for (int i = 0; i < 4; ++i) {
        Vec2 p = world.apply(corners[i]);
        q.v[i] = {p.x, p.y, texCoords[i].x, texCoords[i].y, rgba};
    }
    return q;
}

// An axis-aligned local rectangle with texture coordinates from uvBottomLeft to uvTopRight.
inline Quad makeRectQuad(const Affine& world, Rect local, Vec2 uvBottomLeft, Vec2 uvTopRight, uint32_t rgba) {
    const Vec2 corners[4] = {{local.minX(), local.minY()},
                             {local.maxX(), local.minY()},
                             {local.minX(), local.maxY()},
                             {local.maxX(), local.maxY()}};
    const Vec2 uv[4] = {
        uvBottomLeft, {uvTopRight.x, uvBottomLeft.y}, {uvBottomLeft.x, uvTopRight.y}, uvTopRight};
    return makeQuad(world, corners, uv, rgba);
}

} // namespace lx
