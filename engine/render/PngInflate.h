// A PNG decoder for the pictures the game ships (8-bit palette or RGBA, not interlaced), with zlib's
// inflate, several times faster than the general decoder on the atlas pages; each row is unfiltered
// and expanded straight into the output as it comes, through a palette already premultiplied when
// asked. Anything else, including every damaged file, is left to the general decoder, whose words
// the diagnostics keep. Not built where zlib is not (the browser).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

struct z_stream_s;

namespace lx {

// A shipped picture decoded a band of rows at a time, so that the thread decoding it can stop between
// two bands and another carry on from the row it reached. Not for use by two threads at once.
class ShippedPngDecoder {
  public:
    ShippedPngDecoder();
    ShippedPngDecoder(const ShippedPngDecoder&) = delete;
    ShippedPngDecoder& operator=(const ShippedPngDecoder&) = delete;
    ~ShippedPngDecoder();

    // Reads the header and the palette; false when the file is not one this decoder takes. `bytes`
    // must outlive the decoder.
    bool begin(const std::vector<uint8_t>& bytes, bool premultiply);
    // The bytes of the decoded picture, once begun.
    size_t outputBytes() const { return size_t(width_) * height_ * 4; }
    // Decodes into `buffer` (at least outputBytes(), from std::malloc), which the decoder now owns.
    void giveOutput(uint8_t* buffer);
    // Decodes up to `rows` more rows (and, after the last, checks the file's end); false once the file
    // turns out damaged, and from then on.
    bool decodeRows(uint32_t rows);
    bool finished() const { return ended_ && !failed_; }
    uint32_t height() const { return height_; }
    // Once finished, the RGBA8 rows, top row first, premultiplied when asked; free with std::free.
    uint8_t* takePixels(int& width, int& height);

  private:
    bool nextChunk(uint32_t& type, const uint8_t*& data, uint32_t& length);
    bool nextPixelChunk();
    bool endsWell();
    void expandRow(const uint8_t* pixels, uint8_t* target) const;
    uint8_t* rowAt(uint32_t r) { return &rows_[(r & 1) * (rowBytes_ + 1)]; }

    const std::vector<uint8_t>* bytes_ = nullptr;
    size_t at_ = 8; // the next chunk, after the signature
    uint32_t width_ = 0, height_ = 0, row_ = 0, palette_[256] = {};
    uint8_t colour_ = 0;
    size_t bpp_ = 0, rowBytes_ = 0;
    bool premultiply_ = false, zlibReady_ = false, ended_ = false, failed_ = false;
    std::unique_ptr<z_stream_s> z_;
    std::vector<uint8_t> rows_;
    uint8_t* out_ = nullptr;
};

// RGBA8 rows, top row first, premultiplied when `premultiply`; null (and nothing set) when the file
// is not one this decoder takes or does not decode. Free with std::free.
uint8_t* decodeShippedPng(const std::vector<uint8_t>& bytes, bool premultiply, int& width, int& height);

} // namespace lx
