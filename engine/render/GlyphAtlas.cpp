/*
 * Rasterises glyphs on first request, packs them left to right on shelves of shared texture pages,
 * and caches where each one went. glyph looks in the cache, then renders coverage, widens it for
 * an outline, asks place for a spot and uploads the result. place works on the last page alone, so
 * pages_.back() is the page of the spot it returns. clear releases the pages, after which
 * GlyphImage references and page pointers obtained earlier must not be used.
 */
#include "engine/render/GlyphAtlas.h"

#include "engine/render/Font.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace lx {

namespace {

// Empty pixels kept around every glyph so linear filtering never reaches a neighbour.
constexpr int kPadding = 2;
// The white patch in each page's corner: sampled at its centre, filtering reads only white.
constexpr int kWhitePatch = 4;

// Grows a coverage bitmap by `radius` pixels with a soft one-pixel rim: each output pixel takes the
// strongest coverage within the disc, fading over the last pixel of distance.
std::vector<uint8_t> dilate(const std::vector<uint8_t>& coverage, int w, int h, int radius, int& outW,
                            int& outH) {
    int reach = radius + 1;
    outW = w + 2 * reach;
    outH = h + 2 * reach;
    std::vector<uint8_t> out(size_t(outW) * outH, 0);
    std::vector<float> weights;
    std::vector<int> dxs, dys;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            // For radius 1, reach is 2: the four direct neighbours weigh 1, the diagonals 2 -
            // 1.414 = 0.586, and distance 2 weighs 0. Coverage 200 thus spreads 117 to a diagonal
            // pixel.
            float weight = std::clamp(float(reach) - std::sqrt(float(dx * dx + dy * dy)), 0.f, 1.f);
            if (weight <= 0) continue;
            weights.push_back(weight);
            dxs.push_back(dx);
            dys.push_back(dy);
        }
    }
    for (int y = 0; y < outH; ++y) {
        for (int x = 0; x < outW; ++x) {
            float best = 0;
            for (size_t k = 0; k < weights.size(); ++k) {
                int sx = x - reach + dxs[k], sy = y - reach + dys[k];
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                best = std::max(best, coverage[size_t(sy) * w + sx] * weights[k]);
            }
            out[size_t(y) * outW + x] = uint8_t(std::lround(best));
        }
    }
    return out;
}

} // namespace

GlyphAtlas* GlyphAtlas::get() {
    static GlyphAtlas atlas;
    return &atlas;
}

GlyphAtlas::~GlyphAtlas() {
    clear();
}

void GlyphAtlas::clear() {
    for (Texture* page : pages_)
        page->release();
    pages_.clear();
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

bool GlyphAtlas::place(int width, int height, int& x, int& y) {
    int w = width + kPadding, h = height + kPadding;
    // The width must also fit beside the white patch on a fresh page, or a new page would not
    // help.
    if (w > kPageSize - kWhitePatch - kPadding || h > kPageSize) return false;
    // Shelf first, then page: a new shelf may be what no longer fits below.
    if (pages_.empty() || shelfX_ + w > kPageSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (pages_.empty() || shelfY_ + h > kPageSize) {
        Texture* page = Texture::createBlank(kPageSize, kPageSize);
        // Paired with the release in clear.
        page->retain();
        page->path_ = "<glyph page>";
        const std::vector<uint8_t> white(size_t(kWhitePatch) * kWhitePatch * 4, 255);
        page->updateRegion(0, 0, kWhitePatch, kWhitePatch, white.data());
        page->setWhiteRegion({kWhitePatch / 2.f / kPageSize, kWhitePatch / 2.f / kPageSize});
        pages_.push_back(page);
        shelfY_ = 0;
        shelfX_ = kWhitePatch + kPadding;
        shelfHeight_ = kWhitePatch + kPadding;
    }
    // A 10 by 12 glyph placed first on a page goes to x 7, y 1 and moves shelfX_ from 6 to 18.
    x = shelfX_ + kPadding / 2;
    y = shelfY_ + kPadding / 2;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const GlyphImage& GlyphAtlas::glyph(Font* font, int glyphIndex, float pixelSize, int outlinePixels) {
    // Sizes are rounded to quarter pixels: 12.1 becomes 48, and the glyph is rendered at 12.0.
    // Rendering from the key makes the image the same whichever size asked first.
    Key key{font, glyphIndex, int(std::lround(pixelSize * 4)), outlinePixels};
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) return found->second;

    GlyphImage image;
    const stbtt_fontinfo& info = font->info();
    float scale = font->scaleForSize(key.quarterPixels / 4.f);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0) {
        std::vector<uint8_t> coverage(size_t(w) * h, 0);
        stbtt_MakeGlyphBitmap(&info, coverage.data(), w, h, w, scale, scale, glyphIndex);
        int grow = 0;
        if (outlinePixels > 0) {
            int outW = 0, outH = 0;
            coverage = dilate(coverage, w, h, outlinePixels, outW, outH);
            // Outline 2 widens w by 6, so grow is 3 and the image starts 3 pixels further left and
            // higher.
            grow = (outW - w) / 2;
            w = outW;
            h = outH;
        }
        int px = 0, py = 0;
        if (place(w, h, px, py)) {
            // White, premultiplied: every channel carries the coverage. A transparent one-texel rim
            // goes with it, so filtering at the glyph's edge reads defined, empty texels.
            const int bw = w + 2, bh = h + 2;
            std::vector<uint8_t> rgba(size_t(bw) * bh * 4, 0);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    uint8_t c = coverage[size_t(y) * w + x];
                    uint8_t* p = &rgba[(size_t(y + 1) * bw + x + 1) * 4];
                    p[0] = p[1] = p[2] = p[3] = c;
                }
            }
            Texture* page = pages_.back();
            // With the rim the upload fills exactly the cell place set aside, padding included.
            page->updateRegion(px - 1, py - 1, bw, bh, rgba.data());
            image.page = page;
            image.u0 = float(px) / kPageSize;
            image.v0 = float(py) / kPageSize;
            image.u1 = float(px + w) / kPageSize;
            image.v1 = float(py + h) / kPageSize;
            image.width = w;
            image.height = h;
            image.left = x0 - grow;
            // y0 counts downwards from the baseline: -9 with grow 3 gives a top of 12.
            image.top = -y0 + grow;
        }
    }
    // Empty glyphs and those too large for a page are stored too, with no page assigned, so they
    // are not rendered again.
    return glyphs_.emplace(key, image).first->second;
}

} // namespace lx
