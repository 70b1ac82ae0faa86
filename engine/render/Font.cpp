#include "engine/render/Font.h"

#include "engine/render/FontCheck.h"
#include "engine/storage/FileReader.h"

#include <cstdio>
#include <map>
#include <memory>

namespace lx {

namespace {

std::map<std::string, std::unique_ptr<Font>>& fonts() {
    static std::map<std::string, std::unique_ptr<Font>> cache;
    return cache;
}

// A file that could not be used, and the font that stands in for it (null for none), so that it is
// reported once.
std::map<std::string, Font*>& standIns() {
    static std::map<std::string, Font*> cache;
    return cache;
}

std::vector<std::string>& fallbacks() {
    static std::vector<std::string> files;
    return files;
}

} // namespace

Font* Font::loaded(const std::string& file, std::string& problem) {
    auto found = fonts().find(file);
    if (found != fonts().end()) return found->second.get();
    auto font = std::make_unique<Font>();
    if (!font->load(file, problem)) return nullptr;
    Font* result = font.get();
    fonts()[file] = std::move(font);
    return result;
}

Font* Font::get(const std::string& file) {
    auto standIn = standIns().find(file);
    if (standIn != standIns().end()) return standIn->second;
    std::string problem;
    if (Font* font = loaded(file, problem)) return font;
    Font* substitute = nullptr;
    for (const std::string& other : fallbacks()) {
        std::string ignored;
        if (other != file && !standIns().count(other) && (substitute = loaded(other, ignored))) break;
    }
    standIns()[file] = substitute;
    if (substitute)
        std::fprintf(stderr, "Font: %s cannot be used (%s); drawing with %s instead\n", file.c_str(),
                     problem.c_str(), substitute->file().c_str());
    else
        std::fprintf(stderr, "Font: %s cannot be used (%s)\n", file.c_str(), problem.c_str());
    return substitute;
}

void Font::setFallbacks(const std::vector<std::string>& files) {
    fallbacks() = files;
}

void Font::clearCache() {
    fonts().clear();
    standIns().clear();
}

bool Font::load(const std::string& file, std::string& problem) {
    file_ = file;
    // The check below says why a file is refused; a missing one needs no second line from the reader.
    if (FileReader::get()->fullPathFor(file).empty() || !FileReader::get()->readBytes(file, data_)) {
        problem = "not found";
        return false;
    }
    // Face 0 of a collection; a plain TTF is its own face 0.
    FontFacts facts;
    if (!checkFontBytes(data_.data(), data_.size(), facts, problem)) return false;
    if (!stbtt_InitFont(&info_, data_.data(), facts.faceOffset)) {
        problem = "stb_truetype refuses it";
        return false;
    }
    glyphCount_ = facts.glyphCount;
    stbtt_GetFontVMetrics(&info_, &ascent_, &descent_, &lineGap_);
    return true;
}

int Font::glyphIndex(uint32_t codepoint) const {
    int glyph = stbtt_FindGlyphIndex(&info_, int(codepoint));
    return glyph > 0 && glyph < glyphCount_ ? glyph : 0;
}

int Font::advance(int glyph) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_, glyph, &advance, &bearing);
    return advance;
}

} // namespace lx
