/*
 * Turns UTF-8 text into positioned glyphs for a label. The text is decoded to code points, then
 * placed on lines from left to right, wrapping as the pen passes the limit. Only when all lines
 * are known are widths measured and the alignment offsets applied. Positions are in points with y
 * growing upwards, so the first line has the highest baseline.
 */
#include "engine/nodes/TextLayout.h"

#include "engine/render/Font.h"

#include <algorithm>

namespace lx {

// Malformed input never stops decoding: a bad byte yields U+FFFD and the scan resumes at the next
// byte. So C3 41 gives U+FFFD and then 'A'.
std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        size_t extra = 0;
        uint32_t cp = c;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The last continuation byte must lie inside the text, so a sequence cut off at the end is
        // rejected before it is read.
        bool valid = i + extra < n;
        for (size_t k = 1; valid && k <= extra; ++k) {
            valid = (s[i + k] & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

namespace {

// Both vectors run in parallel: xs[k] is the pen position of glyphs[k] from the line's start,
// before alignment.
struct Line {
    std::vector<int> glyphs;
    std::vector<float> xs;
    float width = 0; // up to the last glyph that is not a space
};

} // namespace

TextBlock layoutText(const Font& font, const std::string& text, float sizePoints, float wrapWidth,
                     float boxHeight, TextAlign align, VerticalAlign valign) {
    float scale = font.scaleForSize(sizePoints);
    float ascent = font.ascent() * scale;
    // Descent is subtracted, so it is expected to be negative: 800, -200 and a gap of 100 give
    // 1100 font units.
    float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * scale;
    const int space = font.glyphIndex(' ');

    // Starting with one line means empty text still counts as one line high.
    std::vector<Line> lines(1);
    std::vector<uint32_t> cps = decodeUtf8(text);
    // Per line: pen position and the glyph index just after the last space (a break opportunity).
    float pen = 0;
    // Minus one means no glyph before this one, so the first glyph after a newline gets no
    // kerning.
    int previous = -1;
    size_t breakAt = 0;
    for (uint32_t cp : cps) {
        if (cp == '\n') {
            lines.emplace_back();
            pen = 0;
            previous = -1;
            breakAt = 0;
            continue;
        }
        // Dropping carriage returns makes "\r\n" a single break.
        if (cp == '\r') continue;
        int glyph = font.glyphIndex(cp);
        bool isSpace = cp == ' ' || cp == '\t';
        if (cp == '\t') glyph = space;
        float kern = previous >= 0 ? font.kerning(previous, glyph) * scale : 0;
        float advance = font.advance(glyph) * scale;
        Line* line = &lines.back();
        // Spaces may run past the limit without wrapping. A glyph wider than the limit still lands
        // on an empty line, so no blank line is made for it.
        if (wrapWidth > 0 && !isSpace && !line->glyphs.empty() && pen + kern + advance > wrapWidth) {
            Line next;
            if (breakAt > 0 && breakAt < line->glyphs.size()) {
                // Move the word after the last space down; the spaces stay behind, unseen.
                float shift = line->xs[breakAt];
                // With glyphs 10 wide, no kerning and a limit of 45, "ab cd" overflows at d. The c
                // at x 30 moves to 0, the pen drops from 40 to 10, and d follows there.
                for (size_t k = breakAt; k < line->glyphs.size(); ++k) {
                    next.glyphs.push_back(line->glyphs[k]);
                    next.xs.push_back(line->xs[k] - shift);
                }
                line->glyphs.resize(breakAt);
                line->xs.resize(breakAt);
                pen -= shift;
            } else {
                // With no space to break at, or one directly before this glyph, only the new glyph
                // starts the next line.
                pen = 0;
            }
            kern = 0;
            lines.push_back(std::move(next));
            // The pointer is taken again because push_back may move the lines in memory.
            line = &lines.back();
            breakAt = 0;
        }
        pen += kern;
        line->glyphs.push_back(glyph);
        line->xs.push_back(pen);
        pen += advance;
        if (isSpace) breakAt = line->glyphs.size();
        previous = glyph;
    }

    TextBlock block;
    float widest = 0;
    for (Line& line : lines) {
        line.width = 0;
        for (size_t k = 0; k < line.glyphs.size(); ++k) {
            // Trailing spaces are left out of the width, so they do not push centred or
            // right-aligned text off its place.
            if (line.glyphs[k] != space) line.width = line.xs[k] + font.advance(line.glyphs[k]) * scale;
        }
        widest = std::max(widest, line.width);
    }
    block.lines = int(lines.size());
    float textHeight = lineHeight * block.lines;
    block.size = Size(wrapWidth > 0 ? wrapWidth : widest, boxHeight > 0 ? boxHeight : textHeight);
    float top = block.size.height;
    // In a box 100 high, 40 of text gets its top at 70 when centred, leaving 30 above and below,
    // and at 40 when set to the bottom.
    if (boxHeight > 0 && valign == VerticalAlign::Center) top = (boxHeight + textHeight) / 2;
    if (boxHeight > 0 && valign == VerticalAlign::Bottom) top = textHeight;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        float free = block.size.width - line.width;
        float dx = align == TextAlign::Center ? free / 2 : align == TextAlign::Right ? free : 0;
        float baseline = top - ascent - lineHeight * float(i);
        for (size_t k = 0; k < line.glyphs.size(); ++k) {
            // Spaces have already moved the pen for later glyphs, so they need no entry of their
            // own.
            if (line.glyphs[k] == space) continue;
            block.glyphs.push_back({line.glyphs[k], line.xs[k] + dx, baseline});
        }
    }
    return block;
}

} // namespace lx
