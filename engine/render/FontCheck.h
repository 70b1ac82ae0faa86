// Checks a TrueType font's bytes before stb_truetype is handed them. stb_truetype trusts every offset
// and count it reads, so an empty, truncated or damaged file sends it reading outside the bytes. The
// check walks the paths stb_truetype takes for what the game asks of a font (the face directory, the
// metrics, the character map, glyph advances, kerning from `kern` or GPOS pair adjustments, and every
// glyph outline with its components) and refuses the file where any of them would leave it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lx {

struct FontFacts {
    int faceOffset = 0; // where face 0 starts (a collection's first face, or 0)
    int glyphCount = 0; // glyph indices at or past this are not in the font
};

// True when face 0 of the `size` bytes can be given to stb_truetype; otherwise false with `problem`
// saying what is wrong, for example "table 'glyf' runs past the end of the file".
bool checkFontBytes(const uint8_t* data, size_t size, FontFacts& facts, std::string& problem);

} // namespace lx
