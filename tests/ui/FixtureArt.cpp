/*
 * Writes a throwaway resource folder for the screen tests. buildFixtureArt clears the target,
 * links in the staged folders, then writes two atlases and a set of separate pictures. Both
 * atlases are packed from the same frame list, once at one pixel per point and once at two. Every
 * picture ends in writePng, which encodes the PNG by hand: it fills the pixel rows, wraps them in
 * uncompressed zlib blocks and has chunk frame each part with its length and checksum.
 */
#include "FixtureArt.h"

#include "shell/FrameNames.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Sizes in points of the pictures whose size the layout depends on; every other frame is 32 x 32.
const std::map<std::string, std::pair<int, int>>& frameSizes() {
    static const std::map<std::string, std::pair<int, int>> sizes = {
        {kFrame_ColumnLeft, {36, 420}},     {kFrame_ColumnRight, {36, 420}},
        {kFrame_BarTop, {320, 70}},         {kFrame_BarBottom, {320, 40}},
        {kFrame_NavBar, {107, 55}},         {kFrame_ButtonUp, {150, 40}},
        {kFrame_ButtonDown, {150, 40}},     {kFrame_SpellBox, {60, 60}},
        {kFrame_Circle, {60, 60}},          {kFrame_FingerPoint, {40, 50}},
        {kFrame_Popup9, {32, 32}},          {kFrame_Banner9, {90, 40}},
        {kFrame_Logo, {300, 130}},          {kFrame_MapNodeRed, {24, 24}},
        {kFrame_MapNodeGreen, {24, 24}},    {kFrame_IconMap, {35, 35}},
        {kFrame_IconSpellbook, {44, 44}},   {kFrame_IconArena, {44, 44}},
        {kFrame_IconSpeaker, {35, 35}},     {kFrame_IconSpeakerCross, {35, 35}},
        {kFrame_GemFire, {44, 55}},         {kFrame_GemEarth, {44, 55}},
        {kFrame_GemWater, {44, 55}},        {kFrame_GemAir, {44, 55}},
        {kFrame_GemGold, {44, 55}},         {kFrame_GemGlow, {44, 55}},
        {kFrame_MiniFire, {8, 10}},         {kFrame_MiniEarth, {8, 10}},
        {kFrame_MiniWater, {8, 10}},        {kFrame_MiniAir, {8, 10}},
        {kFrame_MiniGold, {8, 10}},         {kFrame_ButtonBack, {40, 40}},
        {kFrame_ButtonBackAlpha, {40, 40}},
    };
    return sizes;
}

// The CRC-32 that PNG chunks carry. Passing an earlier result as crc continues that checksum,
// because the inversion at the end is undone by the one at the start.
uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    static uint32_t table[256];
    // Entry 0 of the table is zero even when filled, so entry 1 is the one that tells whether the
    // table has been built.
    if (!table[1])
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
    crc = ~crc;
    for (size_t i = 0; i < n; ++i)
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

// Most significant byte first, as PNG and the zlib trailer want it: 602 is 0x25A and goes out as
// 00 00 02 5A.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(uint8_t(v >> s));
}

// The length counts the data alone, while the checksum covers the type and the data. An empty
// chunk such as IEND therefore has length 0 but still a checksum over its four letters.
void chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    put32(png, uint32_t(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    put32(png, crc32(body.data(), body.size()));
}

// A uniform grey-and-alpha PNG, stored without compression (no zlib needed; the files are temporary).
void writePng(const fs::path& file, int width, int height) {
    std::vector<uint8_t> raw;
    raw.reserve(size_t(height) * (1 + 2 * size_t(width)));
    for (int y = 0; y < height; ++y) {
        // Each row opens with its filter type, 0 for unfiltered. A picture 602 wide thus takes 1 +
        // 2 * 602 = 1205 bytes a row.
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            raw.push_back(160);
            raw.push_back(255);
        }
    }
    // The two-byte zlib header; read as one number it must divide by 31, and 0x7801 is 31 * 991.
    std::vector<uint8_t> z = {0x78, 0x01};
    // Adler-32 over the unpacked bytes, filter bytes included. Reducing at each step keeps both
    // sums far below the 32-bit limit.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block holds at most 65535 bytes, so the 3,615,000 bytes of a 602 x 3000 picture
    // take 56 blocks. The test for at == 0 lets even empty input produce the one final block that
    // the stream must have.
    for (size_t at = 0; at < raw.size() || at == 0;) {
        size_t n = std::min<size_t>(65535, raw.size() - at);
        bool last = at + n >= raw.size();
        z.push_back(last ? 1 : 0);
        // The block length and its bitwise complement, low byte first, the opposite order to
        // put32. A full block gives FF FF 00 00.
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        at += n;
        if (last) break;
    }
    put32(z, (b << 16) | a);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    put32(header, uint32_t(width));
    put32(header, uint32_t(height));
    header.insert(header.end(), {8, 4, 0, 0, 0}); // 8-bit grey with alpha
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), long(png.size()));
}

// One page holding every frame, packed in shelves; pixels per point is `density`.
void writeAtlas(const fs::path& dir, const std::string& name, int density) {
    // The page widens with the density just as the frames do, so rows break at the same frames in
    // both atlases and the hd bounds are exactly double the base ones.
    const int pageWidth = 1024 * density;
    std::string regions;
    int x = 0, y = 0, shelf = 0;
    for (const std::string& frame : AllFrameNames()) {
        auto it = frameSizes().find(frame);
        int w = (it == frameSizes().end() ? 32 : it->second.first) * density;
        int h = (it == frameSizes().end() ? 32 : it->second.second) * density;
        // A frame that ends exactly on the page edge still fits. At density 1, a 36-wide frame at
        // x = 1000 would reach 1036 and so starts a new shelf, below the tallest frame of the last
        // one.
        if (x + w > pageWidth) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        // Regions are named without the ".png" the frame registry adds.
        regions += frame.substr(0, frame.size() - 4) + "\n  bounds: " + std::to_string(x) + ", " +
                   std::to_string(y) + ", " + std::to_string(w) + ", " + std::to_string(h) + "\n";
        x += w;
        shelf = std::max(shelf, h);
    }
    // The last shelf has not been added to y yet. The page height is known only now, which is why
    // the region text is gathered first and written after the header.
    int pageHeight = y + shelf;
    writePng(dir / (name + ".png"), pageWidth, pageHeight);
    std::ofstream(dir / (name + ".atlas")) << name << ".png\n  size: " << pageWidth << ", " << pageHeight
                                           << "\n  filter: Linear, Linear\n  pma: true\n"
                                           << regions;
}

} // namespace

// The folder must exist already, since opening the file does not create it.
void writeBlankPng(const std::string& file, int width, int height) {
    writePng(fs::path(file), width, height);
}

std::string buildFixtureArt(const std::string& dirName, const std::string& staged) {
    fs::path dir(dirName);
    // Links left from an earlier run would make the linking below fail. remove_all deletes a link
    // itself and does not follow it, so the staged files stay.
    fs::remove_all(dir);
    fs::create_directories(dir / "atli");
    fs::create_directories(dir / "large");
    // A folder missing from the staged resources is skipped. The link stores its target as given,
    // and a relative target is resolved from the link's own folder, so staged should be an
    // absolute path.
    for (const char* shared : {"data", "fonts", "shaders", "sound", "spine"})
        if (fs::exists(fs::path(staged) / shared))
            fs::create_directory_symlink(fs::path(staged) / shared, dir / shared);
    writeAtlas(dir / "atli", "spritesheet-base", 1);
    writeAtlas(dir / "atli", "spritesheet-hd", 2);
    // Separate images exist in one density, drawn for hd.
    writePng(dir / "large" / "map.png", 602, 3000);
    for (const char* bg : {"graveyard1", "lab1", "arena", "forest", "castle", "cave", "swamp", "volcano"})
        writePng(dir / "large" / (std::string("bg_") + bg + ".png"), 960, 460);
    return dir.string();
}
