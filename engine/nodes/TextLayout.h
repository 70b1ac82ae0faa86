// Lays text out in lines: UTF-8 decoding, "\n" breaks, greedy word wrapping to a width (a word wider
// than the width breaks between letters), kerning and per-line alignment. Positions are in points in
// a box whose origin is its bottom-left corner.
#pragma once

#include "engine/core/Types.h"
#include "engine/nodes/Label.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lx {

class Font;

struct PlacedGlyph {
    int glyph;
    float x, baseline; // pen position, points
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    int lines = 0;
    Size size; // the box: the wrap width (or the widest line) by the lines' height
};

// Invalid bytes become U+FFFD, so a broken string still shows where it broke.
std::vector<uint32_t> decodeUtf8(const std::string& text);

// `wrapWidth` 0 means no wrapping; `boxHeight` 0 means as tall as the lines.
TextBlock layoutText(const Font& font, const std::string& text, float sizePoints, float wrapWidth,
                     float boxHeight, TextAlign align, VerticalAlign valign);

} // namespace lx
