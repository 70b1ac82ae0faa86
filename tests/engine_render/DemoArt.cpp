/*
 * Paints a page of shapes in memory from signed distances, then cuts named sprite frames out of
 * it. makeDemoArt sizes a transparent float canvas by the density, the shape painters blend onto
 * it from back to front, and the finished page is turned into bytes once for the texture cache.
 * Places on the page are written in base units and scaled by the density, both when painting and
 * when cutting, so the two sets of numbers must change together.
 */
#include "DemoArt.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lx::test {

namespace {

struct Canvas {
    int w, h;
    std::vector<float> px; // straight-alpha RGBA, 0..1
    Canvas(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * h_ * 4, 0.f) {}
    // Paints colour over what is there with coverage `a` (0..1).
    void blend(int x, int y, float r, float g, float b, float a) {
        // Shapes may reach past the page; without this check a column beyond the right edge would
        // index into the next row.
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        float* p = &px[(size_t(y) * w + x) * 4];
        float outA = a + p[3] * (1 - a);
        if (outA <= 0) return;
        for (int c = 0; c < 3; ++c) {
            float src = c == 0 ? r : c == 1 ? g : b;
            // Dividing by the resulting alpha keeps the colour straight: white at coverage 0.5
            // over an empty pixel gives 0.5 / 0.5 = 1, still full white at alpha 0.5, not grey.
            p[c] = (src * a + p[c] * p[3] * (1 - a)) / outA;
        }
        p[3] = outA;
    }
    std::vector<unsigned char> bytes() const {
        std::vector<unsigned char> out(px.size());
        // Clamping comes before the narrowing cast, which would otherwise wrap values above 255;
        // 0.5 becomes 127.5 and rounds to 128.
        for (size_t i = 0; i < px.size(); ++i)
            out[i] = (unsigned char)std::lround(std::clamp(px[i], 0.f, 1.f) * 255);
        return out;
    }
};

// A shape given by a signed distance (negative inside), antialiased over one pixel.
template <class Sdf>
void fill(Canvas& c, int x0, int y0, int size, Sdf sdf, float r, float g, float b, float alpha = 1) {
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size * 2 - 1, v = (y + 0.5f) / size * 2 - 1; // -1..1, v down
            // One unit is half the cell, so at size 44 a distance of 0.1 is 2.2 pixels. Coverage
            // is then 0.5 on the edge, full half a pixel inside and zero half a pixel outside.
            float d = sdf(u, v) * size / 2;                                     // in pixels
            c.blend(x0 + x, y0 + y, r, g, b, std::clamp(0.5f - d, 0.f, 1.f) * alpha);
        }
    }
}

float circle(float u, float v, float radius) {
    return std::sqrt(u * u + v * v) - radius;
}
// Folds the angle onto the nearest side and measures along that side's normal, so the radius runs
// from the centre to a side, not to a corner. With four sides, turn 0 gives an upright square and
// 0.7854 (45 degrees) a diamond.
float polygon(float u, float v, int sides, float radius, float turn) {
    float a = std::atan2(v, u) - turn, sector = 2 * 3.14159265f / sides;
    float k = std::cos(std::floor(0.5f + a / sector) * sector - a);
    return std::sqrt(u * u + v * v) * k - radius;
}

// The kind indexes the colour table unchecked, so it must be 0 to 4.
void gem(Canvas& c, int x0, int y0, int size, int kind) {
    const float colours[5][3] = {{0.86f, 0.27f, 0.12f},
                                 {0.42f, 0.55f, 0.22f},
                                 {0.18f, 0.42f, 0.86f},
                                 {0.78f, 0.92f, 0.95f},
                                 {0.95f, 0.78f, 0.2f}};
    const float* col = colours[kind];
    auto shape = [kind](float u, float v) {
        switch (kind) {
        case 0:
            return polygon(u, v, 6, 0.8f, 0.5236f);
        case 1:
            return polygon(u, v, 4, 0.72f, 0.7854f);
        case 2:
            // The smaller distance joins the two shapes into a drop: a circle low in the cell and
            // a triangle whose tip points up, at v = -0.12 - 0.72 = -0.84.
            return std::min(circle(u, v - 0.2f, 0.58f), polygon(u, v + 0.12f, 3, 0.36f, 1.5708f));
        case 3:
            return circle(u, v, 0.82f);
        default:
            return polygon(u, v, 4, 0.78f, 0.f);
        }
    };
    // Subtracting 0.08 grows the shape by 1.76 pixels at size 44. Painted first, it shows just as
    // a rim around the coloured shape.
    fill(
        c, x0, y0, size, [&](float u, float v) { return shape(u, v) - 0.08f; }, 0.12f, 0.06f,
        0.05f); // outline
    fill(c, x0, y0, size, shape, col[0], col[1], col[2]);
    // Candlelight from the upper left.
    fill(
        c, x0, y0, size, [&](float u, float v) { return circle(u + 0.3f, v + 0.3f, 0.25f); }, 1, 1, 0.9f,
        0.55f);
}

void parchment(Canvas& c, int x0, int y0, int w, int h, float border, float radius, float r, float g,
               float b) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Measures how far the pixel lies beyond the straight middle part, zero within it.
            // Width 32 and radius 6 leave a half-width of 10, so column 0 gives 15.5 - 10 = 5.5.
            float qx = std::max(std::fabs(x + 0.5f - w / 2.f) - (w / 2.f - radius), 0.f);
            float qy = std::max(std::fabs(y + 0.5f - h / 2.f) - (h / 2.f - radius), 0.f);
            float d = std::sqrt(qx * qx + qy * qy) - radius; // pixels, negative inside
            c.blend(x0 + x, y0 + y, 0.25f, 0.13f, 0.08f, std::clamp(0.5f - d, 0.f, 1.f));
            float shade = 0.92f + 0.08f * float(y) / h;
            // The second coat is drawn in by the border width, leaving the dark first coat as a
            // rim. Distance bottoms out at minus the radius, so the radius must exceed the border
            // by half a pixel for full coverage.
            c.blend(x0 + x, y0 + y, r * shade, g * shade, b * shade, std::clamp(0.5f - d - border, 0.f, 1.f));
        }
    }
}

} // namespace

DemoArt makeDemoArt(int density) {
    const int s = density;
    Canvas page(256 * s, 256 * s);
    // Gems are 44 wide at a step of 48, which leaves 4 empty units between neighbours; the last
    // ends at 2 + 192 + 44 = 238, within the 256 page.
    const int gemSize = 44 * s;
    for (int k = 0; k < 5; ++k)
        gem(page, (2 + k * 48) * s, 2 * s, gemSize, k);
    parchment(page, 2 * s, 52 * s, 32 * s, 32 * s, 3.f * s, 6.f * s, 0.93f, 0.85f, 0.66f);
    parchment(page, 40 * s, 52 * s, 150 * s, 40 * s, 3.f * s, 10.f * s, 0.55f, 0.24f, 0.16f);
    parchment(page, 40 * s, 96 * s, 150 * s, 40 * s, 3.f * s, 10.f * s, 0.36f, 0.14f, 0.1f);
    std::vector<unsigned char> bytes = page.bytes();
    Texture* texture =
        TextureCache::get()->fromPixels("demo-page-" + std::to_string(density), page.w, page.h, bytes.data());

    auto frame = [&](const std::string& name, float x, float y, float w, float h) {
        // Converts base units to page pixels: at density 2 the second gem, at x = 50, is cut from
        // pixel 100 and is 88 wide.
        SpriteFrame* f = SpriteFrame::create(texture, Rect(x * s, y * s, w * s, h * s));
        SpriteFrameCache::get()->add(name, f);
        return f;
    };
    DemoArt art;
    for (int k = 0; k < 5; ++k)
        art.gems[k] = frame("demo/gem" + std::to_string(k) + ".png", 2 + k * 48, 2, 44, 44);
    art.panel = frame("demo/panel.png", 2, 52, 32, 32);
    art.buttonUp = frame("demo/button_up.png", 40, 52, 150, 40);
    art.buttonDown = frame("demo/button_down.png", 40, 96, 150, 40);
    return art;
}

} // namespace lx::test
