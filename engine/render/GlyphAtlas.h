// Shared glyph pages: every label draws its glyphs from the same few textures, so a screen of text
// costs few draw calls. A glyph is rasterised once per (font, pixel size, outline width) and packed
// into the current page on shelves; a full page starts the next one. A page is large enough for one
// screen's labels at the largest frame, and its corner holds a white patch so that the colour layers
// drawn between labels batch with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace lx {

class Font;
class Texture;

struct GlyphImage {
    Texture* page = nullptr;              // null for glyphs without ink (spaces)
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // top-left and bottom-right texture coordinates
    int width = 0, height = 0;            // pixels
    int left = 0, top = 0;                // bitmap's top-left from the pen on the baseline, pixels, y up
};

class GlyphAtlas {
  public:
    static constexpr int kPageSize = 2048;
    static GlyphAtlas* get();
    // `outlinePixels` > 0 gives the glyph grown by that many pixels (for outlines drawn beneath).
    const GlyphImage& glyph(Font* font, int glyphIndex, float pixelSize, int outlinePixels);
    size_t pageCount() const { return pages_.size(); }
    void clear();
    ~GlyphAtlas();

  private:
    struct Key {
        const Font* font;
        int glyph;
        int quarterPixels; // the size in quarter pixels
        int outline;
        bool operator==(const Key& o) const {
            return font == o.font && glyph == o.glyph && quarterPixels == o.quarterPixels &&
                   outline == o.outline;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            size_t h = std::hash<const void*>()(k.font);
            h = h * 1000003u ^ size_t(k.glyph);
            h = h * 1000003u ^ size_t(k.quarterPixels);
            return h * 1000003u ^ size_t(k.outline);
        }
    };
    bool place(int width, int height, int& x, int& y);

    std::unordered_map<Key, GlyphImage, KeyHash> glyphs_;
    std::vector<Texture*> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

} // namespace lx
