/*
 * Reads an atlas description line by line into pages and regions. A line without a colon is a name
 * and opens a page or a region; a line with one is an entry for whichever was opened last. A
 * region is gathered in the parser and added to the list only when a blank line, another name or
 * the end of the text closes it, because its entries may come in any order. The first error stops
 * the parse, and the half-filled atlas is released.
 */
#include "engine/skeleton/Atlas.h"

#include "engine/render/Texture.h"
#include "engine/storage/FileReader.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace lx {

namespace {

// Also strips the carriage return that a file with Windows line ends leaves after getline.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Splits "key: a, b, c" into the key and its comma-separated values; false when there is no colon.
bool splitEntry(const std::string& line, std::string& key, std::vector<std::string>& values) {
    // The first colon decides, so a page or region name must not contain one. Nothing after the
    // colon gives an empty list, so callers check the count before they index.
    size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    key = trim(line.substr(0, colon));
    values.clear();
    std::stringstream rest(line.substr(colon + 1));
    std::string item;
    while (std::getline(rest, item, ','))
        values.push_back(trim(item));
    return true;
}

bool toInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // The number must fill the whole string: "-3" passes, "12px" does not.
    if (*end != '\0') return false;
    out = static_cast<int>(v);
    return true;
}

// Writes straight into the caller's vectors, which must outlive it. The line count and flags carry
// through a run, so each text needs its own parser.
class AtlasParser {
  public:
    AtlasParser(const std::string& file, std::vector<AtlasPage>& pages, std::vector<AtlasRegion>& regions)
        : file_(file), pages_(pages), regions_(regions) {}

    bool run(const std::string& text) {
        std::stringstream in(text);
        std::string raw;
        bool expectPage = true; // the first name of the file and after each blank line is a page
        while (std::getline(in, raw)) {
            ++line_;
            std::string line = trim(raw);
            if (line.empty()) {
                // A region must be closed before the next name is taken as a page, or the page's
                // entries would go to the region.
                if (!finishRegion()) return false;
                expectPage = true;
                continue;
            }
            std::string key;
            std::vector<std::string> values;
            if (!splitEntry(line, key, values)) {
                if (!finishRegion()) return false;
                if (expectPage) {
                    AtlasPage page;
                    page.file = line;
                    pages_.push_back(page);
                    expectPage = false;
                } else {
                    if (pages_.empty()) return fail("region before any page");
                    startRegion(line);
                }
                continue;
            }
            // Catches a text that opens with an entry, where pages_.back() would have nothing to
            // return.
            if (pages_.empty()) return fail("entry before any page");
            bool ok = inRegion_ ? regionEntry(key, values) : pageEntry(key, values);
            if (!ok) return false;
        }
        // The last region may have no blank line after it, so it is closed here.
        return finishRegion();
    }

  private:
    // Returns false so that a caller can report and give up in one statement.
    bool fail(const std::string& what) {
        std::fprintf(stderr, "Atlas %s:%d: %s\n", file_.c_str(), line_, what.c_str());
        return false;
    }

    // Too few values are an error and extra ones are ignored. On failure `out` may be partly
    // filled, so callers return before copying from it.
    bool ints(const std::string& key, const std::vector<std::string>& values, size_t count, int* out) {
        if (values.size() < count) return fail("'" + key + "' needs " + std::to_string(count) + " numbers");
        for (size_t i = 0; i < count; ++i)
            if (!toInt(values[i], out[i])) return fail("'" + key + "' has a bad number '" + values[i] + "'");
        return true;
    }

    bool pageEntry(const std::string& key, const std::vector<std::string>& values) {
        AtlasPage& page = pages_.back();
        if (key == "size") {
            int wh[2];
            if (!ints(key, values, 2, wh)) return false;
            page.width = wh[0];
            page.height = wh[1];
        } else if (key == "pma") {
            // Only the exact word "true" turns this on; a missing or different value leaves the
            // page to be multiplied by its alpha on loading.
            page.pma = !values.empty() && values[0] == "true";
        } else if (key == "overlay") {
            int xy[2];
            // The count is exact here, unlike in ints, because the first value is a file name and
            // only the other two are numbers.
            if (values.size() != 3) return fail("'overlay' needs a file and two numbers");
            if (!ints(key, {values[1], values[2]}, 2, xy)) return false;
            page.overlay = values[0];
            page.overlayX = xy[0];
            page.overlayY = xy[1];
        }
        // format, filter and repeat do not change how we sample the page.
        return true;
    }

    void startRegion(const std::string& name) {
        region_ = AtlasRegion();
        region_.name = name;
        // A region belongs to the page named last, so the order of lines in the file sets the
        // index.
        region_.page = static_cast<int>(pages_.size()) - 1;
        inRegion_ = true;
        // A missing rectangle is noticed only when the region closes, lines later, so the line of
        // its name is kept for the message.
        regionLine_ = line_;
        hasRect_ = hasOffsets_ = hasOrig_ = false;
    }

    // Both forms fill the same fields: "bounds" does the work of "xy" and "size", "offsets" that
    // of "offset" and "orig". The flags record what was given, for finishRegion to check.
    bool regionEntry(const std::string& key, const std::vector<std::string>& values) {
        int n[4];
        if (key == "bounds") {
            if (!ints(key, values, 4, n)) return false;
            region_.x = n[0];
            region_.y = n[1];
            region_.width = n[2];
            region_.height = n[3];
            hasRect_ = true;
        } else if (key == "xy") {
            if (!ints(key, values, 2, n)) return false;
            region_.x = n[0];
            region_.y = n[1];
            hasXY_ = true;
        } else if (key == "size") {
            if (!ints(key, values, 2, n)) return false;
            region_.width = n[0];
            region_.height = n[1];
            hasSize_ = true;
        } else if (key == "offsets") {
            if (!ints(key, values, 4, n)) return false;
            region_.offsetX = n[0];
            region_.offsetY = n[1];
            region_.originalWidth = n[2];
            region_.originalHeight = n[3];
            hasOffsets_ = hasOrig_ = true;
        } else if (key == "offset") {
            if (!ints(key, values, 2, n)) return false;
            region_.offsetX = n[0];
            region_.offsetY = n[1];
            hasOffsets_ = true;
        } else if (key == "orig") {
            if (!ints(key, values, 2, n)) return false;
            region_.originalWidth = n[0];
            region_.originalHeight = n[1];
            hasOrig_ = true;
        } else if (key == "rotate") {
            std::string v = values.empty() ? "" : values[0];
            int degrees = 0;
            if (v == "true")
                degrees = 90;
            else if (v == "false")
                degrees = 0;
            else if (!toInt(v, degrees))
                return fail("'rotate' must be true, false or degrees");
            // regionUVs handles just these two layouts, so a value such as 270 is refused here
            // instead of being drawn wrongly.
            if (degrees != 0 && degrees != 90) return fail("only 0 or 90 degree rotation is supported");
            region_.degrees = degrees;
        } else if (key == "index") {
            if (!ints(key, values, 1, n)) return false;
            region_.index = n[0];
        }
        // split, pad and custom values are not used for region attachments.
        return true;
    }

    // Does nothing when no region is open, so run can call it at every boundary. The legacy form
    // needs both "xy" and "size"; one alone is an error.
    bool finishRegion() {
        if (!inRegion_) return true;
        inRegion_ = false;
        if (!hasRect_ && !(hasXY_ && hasSize_)) {
            line_ = regionLine_;
            return fail("region '" + region_.name + "' has no bounds");
        }
        hasXY_ = hasSize_ = false;
        // Without an original size the image counts as untrimmed: a 40 x 30 region gets 40 x 30.
        // This waits until the end because the size may be written after other entries.
        if (!hasOrig_) {
            region_.originalWidth = region_.width;
            region_.originalHeight = region_.height;
        }
        if (!hasOffsets_) region_.offsetX = region_.offsetY = 0;
        regions_.push_back(region_);
        return true;
    }

    std::string file_;
    std::vector<AtlasPage>& pages_;
    std::vector<AtlasRegion>& regions_;
    int line_ = 0;
    int regionLine_ = 0;
    bool inRegion_ = false;
    AtlasRegion region_;
    bool hasRect_ = false, hasXY_ = false, hasSize_ = false, hasOffsets_ = false, hasOrig_ = false;
};

// Keeps the slash, so "atli/a.atlas" gives "atli/" and a bare file name gives "". Either can be
// put straight before an image name.
std::string folderOf(const std::string& file) {
    size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? "" : file.substr(0, slash + 1);
}

} // namespace

Atlas* Atlas::load(const std::string& file) {
    std::string text;
    if (!FileReader::get()->readText(file, text)) {
        std::fprintf(stderr, "Atlas %s: cannot be read\n", file.c_str());
        return nullptr;
    }
    return parse(text, file, folderOf(file));
}

// On failure the release drops the only reference, which frees the atlas. On success the result is
// autoreleased, so a caller that keeps it must retain it.
Atlas* Atlas::parse(const std::string& text, const std::string& fileForErrors, const std::string& dir) {
    Atlas* atlas = new Atlas();
    AtlasParser parser(fileForErrors, atlas->pages_, atlas->regions_);
    bool ok = parser.run(text);
    if (ok && atlas->pages_.empty()) {
        std::fprintf(stderr, "Atlas %s: no pages\n", fileForErrors.c_str());
        ok = false;
    }
    if (!ok) {
        atlas->release();
        return nullptr;
    }
    atlas->dir_ = dir;
    atlas->autorelease();
    return atlas;
}

// Searches in file order, so of several regions with one name, such as frames that differ by
// index, the first is returned. The pointer belongs to the atlas and must not outlive it.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (const AtlasRegion& region : regions_)
        if (region.name == name) return &region;
    return nullptr;
}

// Balances the retain in pageTexture; pages that were never loaded have no texture to release.
Atlas::~Atlas() {
    for (AtlasPage& page : pages_)
        if (page.texture) page.texture->release();
}

} // namespace lx
