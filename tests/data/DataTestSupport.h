// Shared set-up for the data tests: point the file reader at the fixtures or the shipped resources.
#pragma once

#include "engine/storage/FileReader.h"

#include <string>

inline void UseFixtures() {
    lx::FileReader::get()->setResourceRoot(std::string(LUMIVEX_FIXTURES) + "/data");
    lx::FileReader::get()->setSearchPaths({});
}

inline void UseShippedResources() {
    lx::FileReader::get()->setResourceRoot(LUMIVEX_RESOURCES);
    lx::FileReader::get()->setSearchPaths({});
}
