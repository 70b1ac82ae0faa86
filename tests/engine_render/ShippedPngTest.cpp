// The fast decoder of the shipped pictures gives exactly the general decoder's pixels, premultiplied
// or not, on every picture the game ships (palette pages with transparency, RGBA overlays and icons,
// rows with every filter), and leaves what it does not take, or cannot finish, to the general one.
#include "engine/render/PngInflate.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace lx {
namespace {

// Reads the whole file unchanged. A file that cannot be opened gives an empty vector, not an
// error.
std::vector<uint8_t> bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Looks only at the top level of each folder and in no fixed order, so tests must not depend on
// which picture comes first. A missing folder throws from the iterator.
std::vector<std::filesystem::path> shippedPictures() {
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"atli", "large"})
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(LUMIVEX_RESOURCES) / folder))
            if (entry.path().extension() == ".png") files.push_back(entry.path());
    files.push_back(std::filesystem::path(LUMIVEX_RESOURCES) / "icon.png");
    return files;
}

TEST(ShippedPngTest, EveryShippedPictureDecodesToTheGeneralDecodersPixels) {
    std::vector<std::filesystem::path> files = shippedPictures();
    // Guards against a pass with nothing compared, should the folders hold too few pictures.
    ASSERT_GE(files.size(), 10u);
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        std::vector<uint8_t> bytes = bytesOf(file);
        int w = 0, h = 0, channels = 0;
        // The final 4 asks for RGBA whatever the file holds, so palette pictures compare byte for
        // byte with the fast decoder's output.
        stbi_uc* expected = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
        ASSERT_NE(expected, nullptr);
        const size_t size = size_t(w) * h * 4;
        // Declarators are initialised from left to right, so premultiplied copies the finished
        // straight pixels before they are multiplied below.
        std::vector<uint8_t> straight(expected, expected + size), premultiplied = straight;
        stbi_image_free(expected);
        premultiplyAlpha(premultiplied.data(), size_t(w) * h);
        for (bool premultiply : {false, true}) {
            int fw = 0, fh = 0;
            uint8_t* fast = decodeShippedPng(bytes, premultiply, fw, fh);
            ASSERT_NE(fast, nullptr) << "premultiply " << premultiply;
            EXPECT_EQ(fw, w);
            EXPECT_EQ(fh, h);
            const std::vector<uint8_t>& want = premultiply ? premultiplied : straight;
            EXPECT_TRUE(std::equal(want.begin(), want.end(), fast)) << "premultiply " << premultiply;
            // The decoder hands over a malloc'd buffer, so the caller releases it with free and
            // not delete.
            std::free(fast);
        }
    }
}

// Appends one PNG chunk: length, type, data, checksum. The length counts the data alone, while the
// CRC covers type and data. Both numbers are written high byte first, so a length of 13 becomes 0,
// 0, 0, 13. The type must have four characters.
void chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    uint32_t crc = uint32_t(crc32(0, body.data(), uInt(body.size())));
    for (uint32_t v : {uint32_t(data.size())})
        png.insert(png.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
    png.insert(png.end(), body.begin(), body.end());
    png.insert(png.end(), {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)});
}

// Picks whichever of left (a), above (b) and above-left (c) is closest to a + b - c, with ties
// going to a, then b. For 10, 20 and 15 the estimate is 15, the distances are 5, 5 and 0, and c is
// chosen.
int paethOf(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// A PNG whose rows take the five filters in turn, its pixels a pattern that leaves no filter idle;
// `colour` 3 (a palette of 200 entries, the first 90 with some transparency) or 6 (RGBA).
std::vector<uint8_t> everyFilterPng(int colour, int w, int h) {
    // Filters look back by one whole pixel in bytes: one for a palette index, four for RGBA.
    const int bpp = colour == 3 ? 1 : 4;
    const size_t rowBytes = size_t(w) * bpp;
    std::vector<uint8_t> raw(rowBytes * h), filtered;
    // Palette indices are kept below 200 by the remainder, so each one has an entry in the palette
    // written further down.
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = uint8_t(colour == 3 ? (i * 7 + i / rowBytes * 13) % 200 : (i * 37 + (i >> 5) * 11) & 0xff);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &raw[y * rowBytes];
        const uint8_t* prior = y > 0 ? row - rowBytes : nullptr;
        int filter = y % 5;
        filtered.push_back(uint8_t(filter));
        for (size_t i = 0; i < rowBytes; ++i) {
            // Neighbours come from the unfiltered pixels, as a decoder will have restored them by
            // then; those left of or above the picture count as 0.
            int a = i >= size_t(bpp) ? row[i - bpp] : 0, b = prior ? prior[i] : 0,
                c = prior && i >= size_t(bpp) ? prior[i - bpp] : 0;
            // The position in this array is the PNG filter number: none, left, up, average, Paeth.
            int predicted[] = {0, a, b, (a + b) / 2, paethOf(a, b, c)};
            // The difference wraps to a byte: 3 - 10 is stored as 249, and adding 10 again gives
            // 259, which wraps back to 3.
            filtered.push_back(uint8_t(row[i] - predicted[filter]));
        }
    }
    std::vector<uint8_t> packed(compressBound(uLong(filtered.size())));
    // Holds the buffer's capacity going in and the compressed length coming out, after which the
    // vector is cut to fit.
    uLongf packedSize = uLongf(packed.size());
    compress(packed.data(), &packedSize, filtered.data(), uLong(filtered.size()));
    packed.resize(packedSize);

    std::vector<uint8_t> png = {137, 'P', 'N', 'G', 13, 10, 26, 10};
    // Width and height are four-byte fields whose upper two bytes are fixed at 0, so each must
    // stay below 65536. The 8 is the bit depth; the last zero means no interlacing.
    chunk(
        png, "IHDR",
        {0, 0, uint8_t(w >> 8), uint8_t(w), 0, 0, uint8_t(h >> 8), uint8_t(h), 8, uint8_t(colour), 0, 0, 0});
    if (colour == 3) {
        std::vector<uint8_t> palette, alpha;
        for (int i = 0; i < 200; ++i)
            palette.insert(palette.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)});
        for (int i = 0; i < 90; ++i)
            alpha.push_back(uint8_t(i * 3));
        // PNG requires the palette before its transparency and both before the image data. Entries
        // past the 90 alpha values count as opaque.
        chunk(png, "PLTE", palette);
        chunk(png, "tRNS", alpha);
    }
    // Split in two, so that rows run across chunks.
    std::vector<uint8_t> first(packed.begin(), packed.begin() + packed.size() / 2),
        second(packed.begin() + packed.size() / 2, packed.end());
    chunk(png, "IDAT", first);
    chunk(png, "IDAT", second);
    chunk(png, "IEND", {});
    return png;
}

TEST(ShippedPngTest, EveryRowFilterUndoesAsTheGeneralDecoderDoes) {
    for (int colour : {3, 6}) {
        SCOPED_TRACE(colour);
        // With 23 rows, each of the five filters is used at least four times.
        std::vector<uint8_t> png = everyFilterPng(colour, 37, 23);
        int w = 0, h = 0, channels = 0;
        stbi_uc* expected = stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &channels, 4);
        ASSERT_NE(expected, nullptr) << stbi_failure_reason();
        std::vector<uint8_t> want(expected, expected + size_t(w) * h * 4);
        stbi_image_free(expected);
        premultiplyAlpha(want.data(), size_t(w) * h);
        int fw = 0, fh = 0;
        uint8_t* fast = decodeShippedPng(png, true, fw, fh);
        ASSERT_NE(fast, nullptr);
        ASSERT_EQ(fw * fh, w * h);
        EXPECT_TRUE(std::equal(want.begin(), want.end(), fast));
        std::free(fast);
        // Stopping after any band, across the chunks' seam too, and going on gives the same pixels.
        for (uint32_t band : {1u, 3u, 7u, 22u}) {
            SCOPED_TRACE(band);
            ShippedPngDecoder decoder;
            ASSERT_TRUE(decoder.begin(png, true));
            int bands = 0;
            // The bound on bands ends the loop if the decoder never reports that it has finished;
            // even one row at a time needs only h bands.
            for (; !decoder.finished() && bands <= h; ++bands)
                ASSERT_TRUE(decoder.decodeRows(band));
            // Rounds up, as the last band may be short: 23 rows take 4 bands of 7 and 2 bands of
            // 22.
            EXPECT_EQ(bands, (h + int(band) - 1) / int(band));
            uint8_t* pixels = decoder.takePixels(fw, fh);
            ASSERT_NE(pixels, nullptr);
            EXPECT_TRUE(std::equal(want.begin(), want.end(), pixels));
            std::free(pixels);
        }
    }
}

TEST(ShippedPngTest, APictureCutShortOrNotAPngIsLeftToTheGeneralDecoder) {
    std::vector<uint8_t> page = bytesOf(std::filesystem::path(LUMIVEX_RESOURCES) / "large/map.png");
    // The second case drops exactly the end chunk, which has no data and so takes 12 bytes for
    // length, type and checksum. The third is one byte shorter than the PNG signature.
    const std::vector<uint8_t> cases[] = {
        std::vector<uint8_t>(page.begin(), page.begin() + page.size() / 2),
        std::vector<uint8_t>(page.begin(), page.end() - 12), // no end chunk
        std::vector<uint8_t>(page.begin(), page.begin() + 7),
        {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0},
    };
    for (const std::vector<uint8_t>& bytes : cases) {
        // Starting at -1 shows whether a refused picture leaves the caller's width alone.
        int w = -1, h = -1;
        EXPECT_EQ(decodeShippedPng(bytes, true, w, h), nullptr) << bytes.size() << " bytes";
        EXPECT_EQ(w, -1);
    }
}

} // namespace
} // namespace lx
