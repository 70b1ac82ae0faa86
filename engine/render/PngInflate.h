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

namespace lx {

// RGBA8 rows, top row first, premultiplied when `premultiply`; null (and nothing set) when the file
// is not one this decoder takes or does not decode. Free with std::free.
uint8_t* decodeShippedPng(const std::vector<uint8_t>& bytes, bool premultiply, int& width, int& height);

} // namespace lx
