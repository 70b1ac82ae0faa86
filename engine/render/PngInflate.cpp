#include "engine/render/PngInflate.h"

#include <zlib.h>

#include <cstring>

namespace lx {

namespace {

uint32_t bigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint8_t premultiplied(unsigned c, unsigned a) {
    return uint8_t((c * a + 127) / 255);
}

int paeth(int a, int b, int c) {
    int p = a + b - c, pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes the row's filter in place; `prior` is the row above (zeros for the first).
bool unfilter(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t length, size_t bpp) {
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (size_t i = bpp; i < length; ++i)
            row[i] = uint8_t(row[i] + row[i - bpp]);
        return true;
    case 2:
        for (size_t i = 0; i < length; ++i)
            row[i] = uint8_t(row[i] + prior[i]);
        return true;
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

struct Chunks {
    const std::vector<uint8_t>& bytes;
    size_t at = 8; // after the signature
    // The next chunk's type and data; false at the end or on a chunk running past the file.
    bool next(uint32_t& type, const uint8_t*& data, uint32_t& length) {
        if (at + 12 > bytes.size()) return false;
        length = bigEndian(&bytes[at]);
        type = bigEndian(&bytes[at + 4]);
        if (length > bytes.size() - at - 12) return false;
        data = &bytes[at + 8];
        at += 12 + size_t(length);
        return true;
    }
};

constexpr uint32_t kIHDR = 0x49484452, kPLTE = 0x504c5445, kTRNS = 0x74524e53, kIDAT = 0x49444154,
                   kIEND = 0x49454e44;
constexpr uint32_t kMaxSide = 1u << 14; // larger than any page GL ES 2 devices take

} // namespace

uint8_t* decodeShippedPng(const std::vector<uint8_t>& bytes, bool premultiply, int& width, int& height) {
    static const uint8_t kSignature[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return nullptr;
    Chunks chunks{bytes};
    uint32_t type = 0, length = 0;
    const uint8_t* data = nullptr;
    if (!chunks.next(type, data, length) || type != kIHDR || length != 13) return nullptr;
    const uint32_t w = bigEndian(data), h = bigEndian(data + 4);
    const uint8_t depth = data[8], colour = data[9], interlace = data[12];
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || depth != 8 || interlace != 0 || data[10] != 0 ||
        data[11] != 0 || (colour != 3 && colour != 6))
        return nullptr;
    const size_t bpp = colour == 3 ? 1 : 4, rowBytes = size_t(w) * bpp;

    // Opaque black stands for indices past the palette's end.
    uint32_t palette[256];
    for (uint32_t& entry : palette)
        entry = 0xff000000u;
    size_t paletteSize = 0;
    bool paletteReady = false;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return nullptr;
    // Two rows, each its filter byte and its pixels: the one inflating and the one above it (zeros
    // above the first).
    const size_t stride = rowBytes + 1;
    std::vector<uint8_t> rows(2 * stride, 0);
    auto rowAt = [&rows, stride](uint32_t r) { return &rows[(r & 1) * stride]; };
    uint8_t* out = static_cast<uint8_t*>(std::malloc(size_t(w) * h * 4));
    uint32_t row = 0;
    z.next_out = rowAt(0);
    z.avail_out = uInt(stride);
    bool ok = out != nullptr, ended = false;
    while (ok && !ended && chunks.next(type, data, length)) {
        if (type == kPLTE) {
            ok = colour == 3 && length % 3 == 0 && length <= 768 && !paletteReady;
            paletteSize = ok ? length / 3 : 0;
            for (size_t i = 0; i < paletteSize; ++i)
                palette[i] = uint32_t(data[3 * i]) | uint32_t(data[3 * i + 1]) << 8 |
                             uint32_t(data[3 * i + 2]) << 16 | 0xff000000u;
        } else if (type == kTRNS) {
            // Colour keys of true-colour files are the general decoder's business.
            ok = colour == 3 && length <= paletteSize && !paletteReady;
            for (size_t i = 0; ok && i < length; ++i)
                palette[i] = (palette[i] & 0x00ffffffu) | uint32_t(data[i]) << 24;
        } else if (type == kIDAT) {
            if (colour == 3 && !paletteReady) {
                ok = paletteSize > 0;
                for (size_t i = 0; premultiply && i < 256; ++i) {
                    uint8_t* p = reinterpret_cast<uint8_t*>(&palette[i]);
                    p[0] = premultiplied(p[0], p[3]);
                    p[1] = premultiplied(p[1], p[3]);
                    p[2] = premultiplied(p[2], p[3]);
                }
            }
            paletteReady = true;
            z.next_in = const_cast<uint8_t*>(data);
            z.avail_in = length;
            // zlib may still hold a row's bytes when this chunk's are used up, so it is asked until it
            // says it needs the next chunk.
            while (ok && row < h) {
                int status = inflate(&z, Z_NO_FLUSH);
                if (status == Z_BUF_ERROR) break;
                if (status != Z_OK && status != Z_STREAM_END) ok = false;
                if (!ok || z.avail_out > 0) {
                    ok = ok && status != Z_STREAM_END; // the stream ended short of the last row
                    if (z.avail_in == 0) break;
                    continue;
                }
                uint8_t* current = rowAt(row);
                ok = unfilter(current[0], current + 1, rowAt(row + 1) + 1, rowBytes, bpp);
                uint8_t* target = out + size_t(row) * w * 4;
                if (colour == 3) {
                    for (uint32_t x = 0; x < w; ++x)
                        std::memcpy(target + size_t(x) * 4, &palette[current[1 + x]], 4);
                } else {
                    std::memcpy(target, current + 1, rowBytes);
                    for (uint32_t x = 0; premultiply && x < w; ++x) {
                        uint8_t* p = target + size_t(x) * 4;
                        if (p[3] == 255) continue;
                        p[0] = premultiplied(p[0], p[3]);
                        p[1] = premultiplied(p[1], p[3]);
                        p[2] = premultiplied(p[2], p[3]);
                    }
                }
                ++row;
                z.next_out = rowAt(row);
                z.avail_out = uInt(stride);
                if (status == Z_STREAM_END && row < h) ok = false;
            }
        } else if (type == kIEND) {
            ended = true;
        } else if (!((type >> 24) & 0x20)) {
            ok = false; // an unknown chunk the file says cannot be skipped
        }
    }
    inflateEnd(&z);
    if (!ok || row != h || !ended) {
        std::free(out);
        return nullptr;
    }
    width = int(w);
    height = int(h);
    return out;
}

} // namespace lx
