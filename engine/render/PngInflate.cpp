/*
 * Turns a PNG held in memory into RGBA8 rows, a band at a time. begin walks the chunks up to the
 * first IDAT, fills the palette and points zlib at that chunk's data; decodeRows then inflates one
 * row at a time, undoes its filter against the row above and expands it into the output. The chunk
 * position, the zlib stream and the two row buffers live in the decoder, so a later decodeRows
 * call goes on where the last one stopped. takePixels hands the buffer over once the last row and
 * the file's end have passed.
 */
#include "engine/render/PngInflate.h"

#include <zlib.h>

#include <cstring>

namespace lx {

namespace {

uint32_t bigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The 127 rounds to the nearest value: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100.
// Alpha 255 gives the colour back unchanged.
uint8_t premultiplied(unsigned c, unsigned a) {
    return uint8_t((c * a + 127) / 255);
}

// Picks whichever of left, above and upper left is nearest to a + b - c, ties going in that order.
// For 10, 20 and 12 the estimate is 18, the distances are 8, 2 and 6, and 20 is returned.
int paeth(int a, int b, int c) {
    int p = a + b - c, pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes the row's filter in place; `prior` is the row above (zeros for the first).
bool unfilter(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t length, size_t bpp) {
    switch (filter) {
    case 0:
        return true;
    // The first pixel has no left neighbour, so its bytes stay as they are.
    case 1:
        for (size_t i = bpp; i < length; ++i)
            row[i] = uint8_t(row[i] + row[i - bpp]);
        return true;
    case 2:
        for (size_t i = 0; i < length; ++i)
            row[i] = uint8_t(row[i] + prior[i]);
        return true;
    // The sum is taken as int before halving, so 200 and 100 give 150 rather than wrapping at 256.
    case 3:
        for (size_t i = 0; i < length; ++i)
            row[i] = uint8_t(row[i] + (((i >= bpp ? row[i - bpp] : 0) + prior[i]) >> 1));
        return true;
    case 4:
        for (size_t i = 0; i < length; ++i)
            row[i] =
                uint8_t(row[i] + paeth(i >= bpp ? row[i - bpp] : 0, prior[i], i >= bpp ? prior[i - bpp] : 0));
        return true;
    default:
        return false;
    }
}

constexpr uint32_t kIHDR = 0x49484452, kPLTE = 0x504c5445, kTRNS = 0x74524e53, kIDAT = 0x49444154,
                   kIEND = 0x49454e44;
constexpr uint32_t kMaxSide = 1u << 14; // larger than any page GL ES 2 devices take

// A chunk whose name starts with a capital letter is one a decoder may not skip without knowing it.
constexpr bool isCritical(uint32_t type) {
    // Bit 0x20 marks a lower-case ASCII letter: 'I' (0x49) lacks it and is critical, 't' (0x74)
    // has it. tRNS therefore counts as skippable here, and callers that care test for it by name.
    return !((type >> 24) & 0x20);
}

} // namespace

ShippedPngDecoder::ShippedPngDecoder() = default;

ShippedPngDecoder::~ShippedPngDecoder() {
    if (zlibReady_) inflateEnd(z_.get());
    std::free(out_);
}

bool ShippedPngDecoder::begin(const std::vector<uint8_t>& bytes, bool premultiply) {
    static const uint8_t kSignature[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};
    // A decoder begins only one file: bytes_ stays set even when a later check refuses it.
    if (bytes_ || bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return false;
    bytes_ = &bytes;
    uint32_t type = 0, length = 0;
    const uint8_t* data = nullptr;
    if (!nextChunk(type, data, length) || type != kIHDR || length != 13) return false;
    width_ = bigEndian(data);
    height_ = bigEndian(data + 4);
    const uint8_t depth = data[8], interlace = data[12];
    colour_ = data[9];
    // The side limit also bounds the output at 16384 * 16384 * 4 = 2^30 bytes, which fits a 32-bit
    // size_t.
    if (width_ == 0 || height_ == 0 || width_ > kMaxSide || height_ > kMaxSide || depth != 8 ||
        interlace != 0 || data[10] != 0 || data[11] != 0 || (colour_ != 3 && colour_ != 6))
        return false;
    bpp_ = colour_ == 3 ? 1 : 4;
    rowBytes_ = size_t(width_) * bpp_;

    // Opaque black stands for indices past the palette's end.
    for (uint32_t& entry : palette_)
        entry = 0xff000000u;
    size_t paletteSize = 0;
    for (;;) {
        if (!nextChunk(type, data, length)) return false;
        if (type == kIDAT) break;
        if (type == kPLTE) {
            if (colour_ != 3 || length % 3 != 0 || length > 768 || paletteSize > 0) return false;
            paletteSize = length / 3;
            // Red goes in the lowest byte, so that on a little-endian machine expandRow can copy
            // an entry to memory as R, G, B, A.
            for (size_t i = 0; i < paletteSize; ++i)
                palette_[i] = uint32_t(data[3 * i]) | uint32_t(data[3 * i + 1]) << 8 |
                              uint32_t(data[3 * i + 2]) << 16 | 0xff000000u;
        } else if (type == kTRNS) {
            // Colour keys of true-colour files are the general decoder's business.
            if (colour_ != 3 || length > paletteSize) return false;
            // The chunk may be shorter than the palette; the entries past its end stay opaque.
            for (size_t i = 0; i < length; ++i)
                palette_[i] = (palette_[i] & 0x00ffffffu) | uint32_t(data[i]) << 24;
        } else if (type == kIEND || isCritical(type)) {
            return false; // no pixels, or an unknown chunk the file says cannot be skipped
        }
    }
    if (colour_ == 3 && paletteSize == 0) return false;
    // Premultiplying the 256 entries once leaves only a copy per pixel for palette pictures. RGBA
    // pictures are premultiplied row by row in expandRow.
    for (size_t i = 0; colour_ == 3 && premultiply && i < 256; ++i) {
        uint8_t* p = reinterpret_cast<uint8_t*>(&palette_[i]);
        p[0] = premultiplied(p[0], p[3]);
        p[1] = premultiplied(p[1], p[3]);
        p[2] = premultiplied(p[2], p[3]);
    }
    premultiply_ = premultiply;
    z_ = std::make_unique<z_stream>();
    if (inflateInit(z_.get()) != Z_OK) return false;
    zlibReady_ = true;
    z_->next_in = const_cast<uint8_t*>(data);
    z_->avail_in = length;
    // Two rows, each its filter byte and its pixels: the one inflating and the one above it (zeros
    // above the first).
    rows_.assign(2 * (rowBytes_ + 1), 0);
    z_->next_out = rowAt(0);
    // Room for exactly one row makes inflate stop at the row's end, where decodeRows unfilters it
    // before the next row is inflated.
    z_->avail_out = uInt(rowBytes_ + 1);
    return true;
}

void ShippedPngDecoder::giveOutput(uint8_t* buffer) {
    std::free(out_);
    out_ = buffer;
}

// A chunk is 12 bytes (length, type, checksum) plus its data, so 10 bytes of data move at_ by 22.
// The first test guarantees those 12 bytes are there, so the subtraction in the second cannot
// wrap.
bool ShippedPngDecoder::nextChunk(uint32_t& type, const uint8_t*& data, uint32_t& length) {
    const std::vector<uint8_t>& bytes = *bytes_;
    if (at_ + 12 > bytes.size()) return false;
    length = bigEndian(&bytes[at_]);
    type = bigEndian(&bytes[at_ + 4]);
    if (length > bytes.size() - at_ - 12) return false;
    data = &bytes[at_ + 8];
    at_ += 12 + size_t(length);
    return true;
}

// The compressed stream may be split between IDAT chunks at any byte, even within a row. Ancillary
// chunks between them are passed over.
bool ShippedPngDecoder::nextPixelChunk() {
    uint32_t type = 0, length = 0;
    const uint8_t* data = nullptr;
    for (;;) {
        if (!nextChunk(type, data, length)) return false;
        if (type == kIDAT) break;
        if (type == kPLTE || type == kTRNS || type == kIEND || isCritical(type)) return false;
    }
    z_->next_in = const_cast<uint8_t*>(data);
    z_->avail_in = length;
    return true;
}

bool ShippedPngDecoder::endsWell() {
    // What follows the last row may be more pixel chunks and ancillary ones, then the end.
    uint32_t type = 0, length = 0;
    const uint8_t* data = nullptr;
    while (nextChunk(type, data, length)) {
        if (type == kIEND) return true;
        if (type == kPLTE || type == kTRNS || (type != kIDAT && isCritical(type))) return false;
    }
    return false;
}

void ShippedPngDecoder::expandRow(const uint8_t* pixels, uint8_t* target) const {
    if (colour_ == 3) {
        for (uint32_t x = 0; x < width_; ++x)
            std::memcpy(target + size_t(x) * 4, &palette_[pixels[x]], 4);
        return;
    }
    std::memcpy(target, pixels, rowBytes_);
    for (uint32_t x = 0; premultiply_ && x < width_; ++x) {
        uint8_t* p = target + size_t(x) * 4;
        // At alpha 255 the formula returns the colour itself, so opaque pixels need no work.
        if (p[3] == 255) continue;
        p[0] = premultiplied(p[0], p[3]);
        p[1] = premultiplied(p[1], p[3]);
        p[2] = premultiplied(p[2], p[3]);
    }
}

bool ShippedPngDecoder::decodeRows(uint32_t rows) {
    // Allocated only now, so that a buffer passed to giveOutput after begin is used instead.
    if (!out_ && zlibReady_ && !failed_) out_ = static_cast<uint8_t*>(std::malloc(outputBytes()));
    if (!out_ || failed_) return false;
    // Compared by subtraction because row_ + rows could wrap: at row 100 of 2048 with UINT32_MAX
    // rows asked, 1948 is less and last becomes 2048.
    const uint32_t last = height_ - row_ < rows ? height_ : row_ + rows;
    bool ok = true;
    while (ok && row_ < last) {
        int status = inflate(z_.get(), Z_NO_FLUSH);
        if (status == Z_BUF_ERROR) {
            // zlib may still hold a row's bytes when a chunk's are used up, so the next chunk is given
            // only once it says it needs one.
            ok = nextPixelChunk();
            continue;
        }
        if (status != Z_OK && status != Z_STREAM_END) ok = false;
        if (!ok || z_->avail_out > 0) {
            ok = ok && status != Z_STREAM_END; // the stream ended short of the last row
            // The row is still incomplete and the input is used up; next_out and avail_out stay as
            // they are, so the next chunk continues the same row.
            if (ok && z_->avail_in == 0) ok = nextPixelChunk();
            continue;
        }
        // Rows alternate between two slots by parity, so rowAt(row_ + 1) is still the row above:
        // for row 5 it is slot 0, which holds row 4. Unfiltering in place leaves this row ready as
        // the prior of the next.
        uint8_t* current = rowAt(row_);
        ok = unfilter(current[0], current + 1, rowAt(row_ + 1) + 1, rowBytes_, bpp_);
        if (ok) expandRow(current + 1, out_ + size_t(row_) * width_ * 4);
        ++row_;
        z_->next_out = rowAt(row_);
        z_->avail_out = uInt(rowBytes_ + 1);
        if (status == Z_STREAM_END && row_ < height_) ok = false;
    }
    // Checked once, since endsWell moves at_ past the chunks it reads; a further call after the
    // end just returns true.
    if (ok && row_ == height_ && !ended_) ok = ended_ = endsWell();
    failed_ = !ok;
    return ok;
}

uint8_t* ShippedPngDecoder::takePixels(int& width, int& height) {
    if (!finished()) return nullptr;
    width = int(width_);
    height = int(height_);
    uint8_t* pixels = out_;
    // The caller owns the buffer from here; clearing out_ keeps the destructor from freeing it.
    out_ = nullptr;
    return pixels;
}

uint8_t* decodeShippedPng(const std::vector<uint8_t>& bytes, bool premultiply, int& width, int& height) {
    ShippedPngDecoder decoder;
    if (!decoder.begin(bytes, premultiply) || !decoder.decodeRows(decoder.height())) return nullptr;
    return decoder.takePixels(width, height);
}

} // namespace lx
