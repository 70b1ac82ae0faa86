// A TrueType font file (TTF, or the first face of a TTC) read through the FileReader and parsed with
// stb_truetype. Fonts are loaded once and kept for the run, keyed by file name.
#pragma once

#include <stb_truetype.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lx {

class Font {
  public:
    // The cached font, or null with one stderr line naming the file when it cannot be read or parsed.
    static Font* get(const std::string& file);
    static void clearCache();

    const std::string& file() const { return file_; }
    // Font units to points (or pixels) for a size that is the em square.
    float scaleForSize(float size) const { return stbtt_ScaleForMappingEmToPixels(&info_, size); }
    int ascent() const { return ascent_; }   // font units above the baseline
    int descent() const { return descent_; } // font units below it (negative)
    int lineGap() const { return lineGap_; }
    int glyphIndex(uint32_t codepoint) const { return stbtt_FindGlyphIndex(&info_, int(codepoint)); }
    int advance(int glyph) const; // font units
    int kerning(int left, int right) const { return stbtt_GetGlyphKernAdvance(&info_, left, right); }
    const stbtt_fontinfo& info() const { return info_; }

  private:
    bool load(const std::string& file);
    std::string file_;
    std::vector<uint8_t> data_;
    stbtt_fontinfo info_{};
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

} // namespace lx
