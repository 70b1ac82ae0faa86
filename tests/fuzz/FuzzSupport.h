// What the fuzz targets share: each targets/NAME.cpp defines LLVMFuzzerTestOneInput for one of the
// game's readers, linked either with libFuzzer (the fuzz preset) or with Replay.cpp, which feeds it
// the kept inputs as an ordinary test in every build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Readers that take a file name get the input as "data/fuzz.json" under a scratch resource root made
// once per process; returns that name.
std::string asResourceFile(const uint8_t* data, size_t size, const std::string& name = "data/fuzz.json");

} // namespace fuzz
