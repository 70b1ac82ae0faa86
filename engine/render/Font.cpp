#include "engine/render/Font.h"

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

} // namespace

Font* Font::get(const std::string& file) {
    auto found = fonts().find(file);
    if (found != fonts().end()) return found->second.get();
    auto font = std::make_unique<Font>();
    if (!font->load(file)) return nullptr;
    Font* result = font.get();
    fonts()[file] = std::move(font);
    return result;
}

void Font::clearCache() {
    fonts().clear();
}

bool Font::load(const std::string& file) {
    file_ = file;
    if (!FileReader::get()->readBytes(file, data_)) return false;
    // Face 0 of a collection; a plain TTF is its own face 0.
    int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info_, data_.data(), offset)) {
        std::fprintf(stderr, "Font: %s is not a TrueType font or collection\n", file.c_str());
        return false;
    }
    stbtt_GetFontVMetrics(&info_, &ascent_, &descent_, &lineGap_);
    return true;
}

int Font::advance(int glyph) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_, glyph, &advance, &bearing);
    return advance;
}

} // namespace lx
