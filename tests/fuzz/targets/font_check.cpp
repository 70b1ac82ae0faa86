// A font file's bytes: whatever the check lets through, stb_truetype must read without leaving the
// bytes, for everything the game asks of a font (metrics, characters, advances, kerning, outlines).
#include "../FuzzSupport.h"

#include "engine/render/FontCheck.h"

#include <stb_truetype.h>

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so that the sanitizer sees a read one byte past the end.
    std::vector<uint8_t> bytes(data, data + size);
    lx::FontFacts facts;
    std::string problem;
    if (!lx::checkFontBytes(bytes.data(), bytes.size(), facts, problem)) return 0;
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, bytes.data(), facts.faceOffset)) return 0;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForMappingEmToPixels(&info, 24);
    const uint32_t characters[] = {'A', 'V', 'a', '0', ' ', 0xe9, 0x2019, 0x1f600};
    int previous = 0;
    for (uint32_t c : characters) {
        int glyph = stbtt_FindGlyphIndex(&info, int(c));
        if (glyph < 0 || glyph >= facts.glyphCount) glyph = 0; // as Font::glyphIndex bounds it
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        stbtt_GetGlyphKernAdvance(&info, previous, glyph);
        int x0, y0, x1, y1;
        stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
        if (x1 - x0 > 0 && y1 - y0 > 0 && (x1 - x0) * (y1 - y0) <= 1 << 20) {
            std::vector<uint8_t> coverage(size_t(x1 - x0) * (y1 - y0));
            stbtt_MakeGlyphBitmap(&info, coverage.data(), x1 - x0, y1 - y0, x1 - x0, scale, scale, glyph);
        }
        previous = glyph;
    }
    return 0;
}
