/*
 * Runs a chain of checks over a font's bytes and stops at the first that fails, whose reason stays
 * in problem_. The table directory comes first, since later steps find their data through it; the
 * headers then give the glyph count, em size and location format that the location and outline
 * checks calculate with. The byte readers test no bounds themselves, so a range has to pass a test
 * before anything in it is read. Layouts that stb_truetype ignores are let through without a look
 * at the rest of them.
 */
#include "engine/render/FontCheck.h"

#include <cstring>
#include <map>
#include <vector>

namespace lx {

namespace {

// Glyphs from composites nested deeper than this, or adding up to more points than this, are refused:
// stb_truetype expands components recursively and all at once.
constexpr int kMostComponentDepth = 8;
constexpr long kMostOutlinePoints = 1L << 20;
// A glyph's box beyond this many em squares from its origin would ask for a glyph image of gigabytes.
constexpr int kMostEmsFromOrigin = 4;

// Holds the bytes by pointer, so they must outlive it. Serves one run: nothing resets the members,
// and a second run would start with the first one's tables.
class Checker {
  public:
    Checker(const uint8_t* data, size_t size) : d_(data), size_(size) {}

    // facts is written after the last check, so a refused font leaves it alone. readOutlines needs
    // offsets_ from readLocations, which needs glyphs_ and longLoca_ from readHeaders.
    bool run(FontFacts& facts) {
        if (!readFaceStart() || !readDirectory()) return false;
        if (!readHeaders() || !readCharacterMap() || !readLocations() || !readOutlines()) return false;
        if (!readKern() || !readGpos()) return false;
        facts.faceOffset = int(face_);
        facts.glyphCount = glyphs_;
        return true;
    }
    const std::string& problem() const { return problem_; }

  private:
    struct Table {
        size_t at = 0, length = 0;
        bool present = false;
    };

    bool fail(const std::string& why) {
        problem_ = why;
        return false;
    }
    long refuse(const std::string& why) {
        problem_ = why;
        return -1;
    }
    // Subtracts instead of adding, so a huge length cannot wrap round. In a file of 100 bytes, at
    // 96 takes a length of 4 but not 5.
    bool within(uint64_t at, uint64_t length) const { return at <= size_ && length <= size_ - at; }
    bool need(uint64_t at, uint64_t length, const char* what) {
        return within(at, length) || fail(std::string(what) + " runs past the end of the file");
    }
    // Big-endian, put together from bytes so that any alignment works. The caller must have tested
    // both bytes.
    uint16_t u16(size_t at) const { return uint16_t(d_[at] << 8 | d_[at + 1]); }
    int16_t s16(size_t at) const { return int16_t(u16(at)); }
    uint32_t u32(size_t at) const { return uint32_t(u16(at)) << 16 | u16(at + 2); }
    bool tagIs(size_t at, const char* tag) const { return std::memcmp(d_ + at, tag, 4) == 0; }

    // Leaves face_ at 0 for a single font, and in both cases 12 tested bytes from face_ on, which
    // readDirectory needs for the table count.
    bool readFaceStart() {
        if (!need(0, 12, "the file header")) return false;
        if (tagIs(0, "ttcf")) {
            uint32_t version = u32(4);
            if (version != 0x00010000 && version != 0x00020000) return fail("unknown collection version");
            if (!need(0, 16, "the collection header")) return false;
            if (u32(8) < 1) return fail("the collection holds no face");
            face_ = u32(12);
            if (!need(face_, 12, "the first face's header")) return false;
        }
        if (tagIs(face_, "OTTO"))
            return fail("its outlines are not TrueType's (only glyf outlines are read)");
        if (!(tagIs(face_, "\0\1\0\0") || tagIs(face_, "true") || tagIs(face_, "1\0\0\0") ||
              tagIs(face_, "typ1")))
            return fail("it is not a TrueType font or collection");
        return true;
    }

    // Tests every entry, also of tables nobody reads here, so that whatever stands in tables_ lies
    // inside the file and later steps can compare with a table's length alone.
    bool readDirectory() {
        uint16_t count = u16(face_ + 4);
        if (!need(face_ + 12, uint64_t(count) * 16, "the table directory")) return false;
        // Looked up as stb_truetype does: the first entry of a tag wins.
        for (uint16_t i = 0; i < count; ++i) {
            size_t entry = face_ + 12 + size_t(i) * 16;
            std::string tag(reinterpret_cast<const char*>(d_ + entry), 4);
            Table t{u32(entry + 8), u32(entry + 12), true};
            if (!within(t.at, t.length)) return fail("table '" + tag + "' runs past the end of the file");
            tables_.emplace(tag, t);
        }
        for (const char* tag : {"cmap", "head", "hhea", "hmtx", "maxp", "loca", "glyf"})
            if (!table(tag).present) return fail(std::string("it has no '") + tag + "' table");
        return true;
    }

    Table table(const char* tag) const {
        auto found = tables_.find(tag);
        return found == tables_.end() ? Table{} : found->second;
    }

    bool longEnough(const char* tag, size_t length) {
        return table(tag).length >= length || fail(std::string("table '") + tag + "' is too short");
    }

    bool readHeaders() {
        if (!longEnough("head", 54) || !longEnough("hhea", 36) || !longEnough("maxp", 6)) return false;
        Table head = table("head"), hhea = table("hhea"), maxp = table("maxp"), hmtx = table("hmtx");
        unitsPerEm_ = u16(head.at + 18);
        if (unitsPerEm_ < 16 || unitsPerEm_ > 16384) return fail("its em square is not 16 to 16384 units");
        longLoca_ = u16(head.at + 50) == 1;
        if (u16(head.at + 50) > 1) return fail("its glyph locations have an unknown format");
        glyphs_ = u16(maxp.at + 4);
        if (glyphs_ < 1) return fail("it has no glyphs");
        longMetrics_ = u16(hhea.at + 34);
        if (longMetrics_ < 1 || longMetrics_ > glyphs_) return fail("its horizontal metrics count is wrong");
        // The first longMetrics_ glyphs take 4 bytes each, the others 2: with 5 glyphs and 2 long
        // entries, 8 + 6 = 14 bytes. The test above keeps the difference from going negative.
        if (hmtx.length < size_t(longMetrics_) * 4 + size_t(glyphs_ - longMetrics_) * 2)
            return fail("table 'hmtx' is too short for its glyphs");
        return true;
    }

    // Every Unicode map stb_truetype might pick (it takes the last one that fits).
    bool readCharacterMap() {
        Table cmap = table("cmap");
        if (!longEnough("cmap", 4)) return false;
        uint16_t count = u16(cmap.at + 2);
        if (!need(cmap.at + 4, uint64_t(count) * 8, "the character map's list")) return false;
        bool any = false;
        for (uint16_t i = 0; i < count; ++i) {
            size_t record = cmap.at + 4 + size_t(i) * 8;
            uint16_t platform = u16(record), encoding = u16(record + 2);
            bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
            if (!unicode) continue;
            any = true;
            if (!readSubtable(uint64_t(cmap.at) + u32(record + 4))) return false;
        }
        return any || fail("it has no Unicode character map");
    }

    // Grows the tested range in steps: first the format, then the header up to the count, then the
    // entries. Format 12 with 3 groups needs 16 + 36 = 52 bytes. The limit is the end of the file,
    // not of table 'cmap'.
    bool readSubtable(uint64_t at) {
        if (!need(at, 4, "a character map")) return false;
        switch (u16(at)) {
        case 0:
            return need(at, 6, "a character map") && need(at, u16(at + 2), "a character map");
        case 6:
            return need(at, 10, "a character map") &&
                   need(at + 10, uint64_t(u16(at + 8)) * 2, "a character map");
        case 4:
            return readSegmentMap(at);
        case 12:
        case 13:
            return need(at, 16, "a character map") &&
                   need(at + 16, uint64_t(u32(at + 12)) * 12, "a character map");
        case 2:
            return fail("its character map has format 2, which is not read");
        default:
            return true; // stb_truetype maps nothing through other formats
        }
    }

    // stb_truetype's binary search trusts the header's search fields, so they must be the ones the
    // segment count implies.
    bool readSegmentMap(uint64_t at) {
        if (!need(at, 14, "a character map")) return false;
        uint32_t segments = u16(at + 6) / 2;
        if (segments < 1 || u16(at + 6) % 2) return fail("a character map has no segments");
        // range becomes the largest power of two not above segments and selector its exponent.
        // Five segments give 4 and 2, so the fields must be 8, 2 and 10 - 8 = 2.
        uint32_t range = 1, selector = 0;
        while (range * 2 <= segments) {
            range *= 2;
            ++selector;
        }
        if (u16(at + 8) != range * 2 || u16(at + 10) != selector || u16(at + 12) != 2 * segments - range * 2)
            return fail("a character map's search fields do not match its segments");
        if (!need(at, 16 + uint64_t(segments) * 8, "a character map")) return false;
        // Behind the ends come 2 unused bytes, then starts, deltas and range offsets; the step of
        // segments * 4 passes over starts and deltas.
        uint64_t ends = at + 14, starts = ends + segments * 2 + 2, rangeOffsets = starts + segments * 4;
        for (uint32_t i = 0; i < segments; ++i) {
            uint16_t start = u16(starts + i * 2), last = u16(ends + i * 2);
            uint16_t offset = u16(rangeOffsets + i * 2);
            // With offset 0 the glyph comes from the delta, without a list; a segment that ends
            // before it starts holds no character.
            if (offset == 0 || last < start) continue;
            // The offset counts from its own place in the file, and the list has one 2-byte entry
            // per character: 65 to 90 takes 52 bytes.
            if (!need(rangeOffsets + i * 2 + offset, (uint64_t(last) - start + 1) * 2,
                      "a character map's glyph list"))
                return false;
        }
        return true;
    }

    // One entry more than there are glyphs, because glyph g reaches from offsets_[g] to offsets_[g
    // + 1].
    bool readLocations() {
        Table loca = table("loca"), glyf = table("glyf");
        uint64_t entry = longLoca_ ? 4 : 2;
        if (loca.length < (uint64_t(glyphs_) + 1) * entry)
            return fail("table 'loca' is too short for its glyphs");
        offsets_.resize(size_t(glyphs_) + 1);
        for (int g = 0; g <= glyphs_; ++g) {
            uint64_t at = loca.at + g * entry;
            // Short entries store half the offset: 150 stands for byte 300 of 'glyf'.
            offsets_[g] = longLoca_ ? u32(at) : uint64_t(u16(at)) * 2;
            if (offsets_[g] > glyf.length) return fail("a glyph lies past the end of table 'glyf'");
            // outlinePoints subtracts neighbours as unsigned numbers, which a backward step would
            // wrap.
            if (g > 0 && offsets_[g] < offsets_[g - 1]) return fail("the glyph locations go backwards");
        }
        return true;
    }

    bool readOutlines() {
        points_.assign(size_t(glyphs_), -1);
        for (int g = 0; g < glyphs_; ++g)
            if (outlinePoints(g, 0) < 0) return false;
        return true;
    }

    // The points stb_truetype makes of glyph g (its components included), or -1 after fail().
    long outlinePoints(int g, int depth) {
        // A part used by many composites is walked once. A glyph that contains itself has nothing
        // stored while it is being walked, so depth rises until the next line refuses it.
        if (points_[g] >= 0) return points_[g];
        if (depth > kMostComponentDepth) return refuse("its composite glyphs nest too deep (or loop)");
        uint64_t at = table("glyf").at + offsets_[g], end = table("glyf").at + offsets_[g + 1];
        long points = 0;
        if (at != end) {
            if (end - at < 10) return refuse("a glyph is shorter than its header");
            int16_t contours = s16(at);
            long most = long(unitsPerEm_) * kMostEmsFromOrigin;
            for (int i = 0; i < 4; ++i)
                if (s16(at + 2 + i * 2) > most || s16(at + 2 + i * 2) < -most)
                    return refuse("a glyph's box reaches too far from its origin");
            if (s16(at + 2) > s16(at + 6) || s16(at + 4) > s16(at + 8))
                return refuse("a glyph's box is inside out");
            points = contours > 0   ? simplePoints(at, end, contours)
                     : contours < 0 ? compositePoints(at, end, depth)
                                    : 0;
            if (points < 0) return -1;
        }
        if (points > kMostOutlinePoints) return refuse("a glyph has too many points");
        points_[g] = points;
        return points;
    }

    long simplePoints(uint64_t at, uint64_t end, int contours) {
        uint64_t ends = at + 10, cursor = ends + uint64_t(contours) * 2;
        if (cursor + 2 > end) return refuse("a glyph's contour list runs past the glyph");
        long count = 0;
        for (int c = 0; c < contours; ++c) {
            // Each entry is the index of a contour's last point: 3 and 7 mean 8 points, and after
            // 3 the next must be at least 4.
            long last = u16(ends + c * 2);
            if (last < count) return refuse("a glyph's contours do not follow one another");
            count = last + 1;
        }
        // This may land past the end; the loop then refuses at its first test, as there is at
        // least one point.
        cursor += 2 + u16(cursor); // past the instructions
        long coordinateBytes = 0;
        for (long i = 0; i < count;) {
            if (cursor >= end) return refuse("a glyph's points run past the glyph");
            uint8_t flags = d_[cursor++];
            long repeat = 1;
            if (flags & 8) {
                if (cursor >= end) return refuse("a glyph's points run past the glyph");
                repeat += d_[cursor++];
            }
            long n = repeat < count - i ? repeat : count - i;
            // A coordinate takes 1 byte when short, none when it repeats the last value, otherwise
            // 2. With flags 2 and 32 set, x takes 1 and y none, so 3 points add 3 bytes.
            long x = flags & 2 ? 1 : (flags & 16 ? 0 : 2), y = flags & 4 ? 1 : (flags & 32 ? 0 : 2);
            coordinateBytes += n * (x + y);
            i += n;
        }
        if (cursor + coordinateBytes > end) return refuse("a glyph's points run past the glyph");
        // stb_truetype reserves two extra vertices per contour: 8 points in 2 contours count 12.
        return count + 2L * contours;
    }

    long compositePoints(uint64_t at, uint64_t end, int depth) {
        uint64_t cursor = at + 10;
        long points = 0;
        for (bool more = true; more;) {
            if (cursor + 4 > end) return refuse("a composite glyph runs past the glyph");
            uint16_t flags = u16(cursor), component = u16(cursor + 2);
            // Offsets take 4 bytes as words or 2 as bytes, then come one, two or four scale values
            // of 2 bytes. Flags 1 and 8 give 4 + 4 + 2 = 10.
            cursor += 4 + (flags & 1 ? 4 : 2) + (flags & 8 ? 2 : flags & 0x40 ? 4 : flags & 0x80 ? 8 : 0);
            if (cursor > end) return refuse("a composite glyph runs past the glyph");
            if (!(flags & 2))
                return refuse("a composite glyph places a part by its points, which is not read");
            // stb_truetype reads the index as signed.
            if (component >= glyphs_ || component > INT16_MAX)
                return refuse("a composite glyph names a glyph the font lacks");
            long part = outlinePoints(component, depth + 1);
            if (part < 0) return -1;
            points += part;
            // Testing after each part keeps the sum within twice the limit, far from overflow,
            // however many parts follow.
            if (points > kMostOutlinePoints) return refuse("a glyph has too many points");
            more = flags & 0x20;
        }
        return points;
    }

    // Looks at the first subtable alone: 18 bytes of headers, then 6 per pair, so 10 pairs need
    // 78.
    bool readKern() {
        Table kern = table("kern");
        if (!kern.present || table("GPOS").present) return true; // GPOS wins when both are there
        if (!longEnough("kern", 4)) return false;
        if (u16(kern.at + 2) < 1) return true;
        if (!longEnough("kern", 18)) return false;
        if (u16(kern.at + 8) != 1) return true;
        return longEnough("kern", 18 + size_t(u16(kern.at + 10)) * 6);
    }

    // The pair adjustments of GPOS 1.0, walked as stb_truetype walks them for a kerning pair.
    bool readGpos() {
        Table gpos = table("GPOS");
        if (!gpos.present) return true;
        if (!longEnough("GPOS", 4)) return false;
        if (u16(gpos.at) != 1 || u16(gpos.at + 2) != 0) return true;
        if (!longEnough("GPOS", 10)) return false;
        // Each offset here counts from the structure that holds it: the list from the table, a
        // lookup from the list, a subtable from its lookup.
        uint64_t list = gpos.at + u16(gpos.at + 8);
        if (!need(list, 2, "the GPOS lookup list") ||
            !need(list + 2, uint64_t(u16(list)) * 2, "the GPOS lookup list"))
            return false;
        for (uint16_t i = 0; i < u16(list); ++i) {
            uint64_t lookup = list + u16(list + 2 + i * 2);
            if (!need(lookup, 6, "a GPOS lookup")) return false;
            if (u16(lookup) != 2) continue;
            uint16_t subtables = u16(lookup + 4);
            if (!need(lookup + 6, uint64_t(subtables) * 2, "a GPOS lookup")) return false;
            for (uint16_t s = 0; s < subtables; ++s)
                if (!readPairAdjustment(lookup + u16(lookup + 6 + s * 2))) return false;
        }
        return true;
    }

    bool readPairAdjustment(uint64_t at) {
        if (!need(at, 8, "a GPOS pair adjustment")) return false;
        // First, because stb_truetype looks the left glyph up here before it considers the
        // formats.
        long covered = coverageCount(at + u16(at + 2));
        if (covered < 0) return false;
        // Formats 4 and 0 mean one 2-byte advance for the left glyph and nothing for the right,
        // which the sizes below rely on.
        if (covered == 0 || u16(at + 4) != 4 || u16(at + 6) != 0) return true; // read as no kerning
        if (u16(at) == 1) {
            if (!need(at, 10 + uint64_t(covered) * 2, "a GPOS pair adjustment")) return false;
            uint16_t sets = u16(at + 8);
            // The set's offset and count are read before the index is compared with sets, so they
            // must exist for each covered index; the pairs matter only below sets. A pair is 2
            // bytes of glyph and 2 of advance.
            for (long i = 0; i < covered; ++i) {
                uint64_t set = at + u16(at + 10 + i * 2);
                if (!need(set, 2, "a GPOS pair set")) return false;
                if (i < sets && !need(set + 2, uint64_t(u16(set)) * 4, "a GPOS pair set")) return false;
            }
        } else if (u16(at) == 2) {
            if (!need(at, 16, "a GPOS pair adjustment")) return false;
            if (!classDefinition(at + u16(at + 8)) || !classDefinition(at + u16(at + 10))) return false;
            // One value per pair of classes: 5 by 8 classes take 80 bytes behind the 16 of the
            // header.
            if (!need(at + 16, uint64_t(u16(at + 12)) * u16(at + 14) * 2, "a GPOS class pair table"))
                return false;
        }
        return true;
    }

    // How many coverage indices the table can give (the largest plus one), or -1 after fail().
    long coverageCount(uint64_t at) {
        if (!need(at, 4, "a GPOS coverage table")) return -1;
        uint16_t count = u16(at + 2);
        if (u16(at) == 1) return need(at + 4, uint64_t(count) * 2, "a GPOS coverage table") ? count : -1;
        if (u16(at) != 2) return 0;
        if (!need(at + 4, uint64_t(count) * 6, "a GPOS coverage table")) return -1;
        long most = 0;
        for (uint16_t i = 0; i < count; ++i) {
            uint64_t range = at + 4 + i * 6;
            if (u16(range + 2) < u16(range)) continue;
            // Glyphs 10 to 14 starting at index 3 reach 3 + 14 - 10 = 7, which makes 8. The
            // largest is kept, since the indices are stated per range and need not follow on.
            long last = long(u16(range + 4)) + u16(range + 2) - u16(range);
            if (last + 1 > most) most = last + 1;
        }
        return most;
    }

    bool classDefinition(uint64_t at) {
        if (!need(at, 4, "a GPOS class definition")) return false;
        if (u16(at) == 1)
            return need(at, 6, "a GPOS class definition") &&
                   need(at + 6, uint64_t(u16(at + 4)) * 2, "a GPOS class definition");
        if (u16(at) == 2) return need(at + 4, uint64_t(u16(at + 2)) * 6, "a GPOS class definition");
        return true;
    }

    const uint8_t* d_;
    size_t size_;
    std::string problem_;
    size_t face_ = 0;
    std::map<std::string, Table> tables_;
    int unitsPerEm_ = 0, glyphs_ = 0, longMetrics_ = 0;
    bool longLoca_ = false;
    std::vector<uint64_t> offsets_;
    std::vector<long> points_;
};

} // namespace

// Sets facts on success alone and problem on failure alone.
bool checkFontBytes(const uint8_t* data, size_t size, FontFacts& facts, std::string& problem) {
    if (!data || size == 0) {
        problem = "the file is empty";
        return false;
    }
    Checker checker(data, size);
    if (checker.run(facts)) return true;
    problem = checker.problem();
    return false;
}

} // namespace lx
