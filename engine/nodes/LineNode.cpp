#include "engine/nodes/LineNode.h"

#include "engine/render/QuadBuilder.h"

#include <cmath>

namespace lx {

namespace {

// Triangles in each half-disc end cap; enough to look round at chain-line thickness.
constexpr int kCapTriangles = 6;
constexpr float kPi = 3.14159265358979f;

Color4B toBytes(Color4F c) {
    auto byte = [](float v) { return uint8_t(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255)); };
    return Color4B(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// A triangle as a quad whose last two corners coincide (the renderer draws quads only).
Quad triangle(const Affine& world, Vec2 a, Vec2 b, Vec2 c, uint32_t rgba) {
    const Vec2 corners[4] = {a, b, c, c};
    const Vec2 uv[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
    return makeQuad(world, corners, uv, rgba);
}

} // namespace

void LineNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F color) {
    segments_.push_back({from, to, radius, color});
}

void LineNode::clear() {
    segments_.clear();
}

void LineNode::draw(const DrawContext& ctx) {
    if (!ctx.renderer) return;
    for (const Segment& s : segments_) {
        uint32_t rgba = packPremultiplied(modulate(toBytes(s.color), ctx.color));
        Vec2 d = s.b - s.a;
        float length = d.length();
        Vec2 dir = length > 0 ? d / length : Vec2(1, 0);
        Vec2 n(-dir.y * s.radius, dir.x * s.radius);
        const Vec2 corners[4] = {s.a - n, s.b - n, s.a + n, s.b + n};
        const Vec2 uv[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
        ctx.renderer->submit(makeQuad(ctx.world, corners, uv, rgba), nullptr, getProgramState(),
                             BlendMode::Normal);
        // Half discs on the outer side of both ends round the caps and fill the joints of a chain.
        float base = std::atan2(dir.y, dir.x);
        for (int end = 0; end < 2; ++end) {
            Vec2 centre = end == 0 ? s.a : s.b;
            float start = base + (end == 0 ? kPi / 2 : -kPi / 2);
            for (int i = 0; i < kCapTriangles; ++i) {
                float t0 = start + kPi * i / kCapTriangles, t1 = start + kPi * (i + 1) / kCapTriangles;
                Vec2 p0 = centre + Vec2(std::cos(t0), std::sin(t0)) * s.radius;
                Vec2 p1 = centre + Vec2(std::cos(t1), std::sin(t1)) * s.radius;
                ctx.renderer->submit(triangle(ctx.world, centre, p0, p1, rgba), nullptr, getProgramState(),
                                     BlendMode::Normal);
            }
        }
    }
}

} // namespace lx
