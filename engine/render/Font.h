// A TrueType font file (TTF, or the first face of a TTC) read through the FileReader, checked
// (FontCheck.h) and parsed with stb_truetype. Fonts are loaded once and kept for the run, keyed by
// file name. A file that is missing or fails the check is reported once and stands in for by the
// first of the fallbacks that loads, so text still shows.
#pragma once

#include <stb_truetype.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lx {

class Font {
  public:
    // The cached font; for a file that cannot be used, one stderr line naming it and then the first
    // fallback that can be (null when none can).
    static Font* get(const std::string& file);
    // The application's own fonts, in the order to try them in place of a bad one.
    static void setFallbacks(const std::vector<std::string>& files);
    static void clearCache();

    const std::string& file() const { return file_; }
    // Font units to points (or pixels) for a size that is the em square.
    float scaleForSize(float size) const { return stbtt_ScaleForMappingEmToPixels(&info_, size); }
    int ascent() const { return ascent_; }   // font units above the baseline
    int descent() const { return descent_; } // font units below it (negative)
    int lineGap() const { return lineGap_; }
    // 0 (the missing glyph) for a character the font lacks; never an index past the font's glyphs.
    int glyphIndex(uint32_t codepoint) const;
    int advance(int glyph) const; // font units
    int kerning(int left, int right) const { return stbtt_GetGlyphKernAdvance(&info_, left, right); }
    const stbtt_fontinfo& info() const { return info_; }

  private:
    static Font* loaded(const std::string& file, std::string& problem); // cached, or loaded now
    bool load(const std::string& file, std::string& problem);
    std::string file_;
    std::vector<uint8_t> data_;
    stbtt_fontinfo info_{};
    int glyphCount_ = 0;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

} // namespace lx
