// Reading the small hand-made skeleton and atlas files under tests/fixtures/skeleton.
#pragma once

#include "engine/skeleton/SkeletonData.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

inline std::string fixturePath(const std::string& name) {
    return std::string(LUMIVEX_FIXTURES) + "/skeleton/" + name;
}

// Binary mode hands the parser the file's bytes unchanged. A file that cannot be opened reads as
// an empty string, so the failure surfaces in the parser or the test.
inline std::string readFixture(const std::string& name) {
    std::ifstream in(fixturePath(name), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The bare name, not the path, labels the parsed data.
inline std::shared_ptr<const lx::SkeletonData> loadFixture(const std::string& name, float scale = 1) {
    return lx::SkeletonData::parse(readFixture(name), name, scale);
}
