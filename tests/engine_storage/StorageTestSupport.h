// What the storage tests share: a file's whole text, and a fixture that leaves the settings empty and
// the data folder free for the next test.
#pragma once

#include "TempDir.h"

#include "engine/storage/UserSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

inline std::string slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class SettingsFixture : public ::testing::Test {
  protected:
    void TearDown() override { lx::UserSettings::get()->resetForTests(); }
    lx::UserSettings* settings() { return lx::UserSettings::get(); }
};
