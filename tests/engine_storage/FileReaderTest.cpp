/*
 * Checks in which order the file reader searches for a relative name, and which names it turns
 * away. The fixture builds a small resource tree holding two different map.png files, so the text
 * read back tells which folder answered. The reader is shared by the whole process, so its root
 * and search paths are saved before the switch and restored afterwards.
 */
#include "TempDir.h"

#include "engine/storage/FileReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using namespace lx;

namespace {
class FileReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mkdir((dir.path + "/large").c_str(), 0755);
        mkdir((dir.path + "/data").c_str(), 0755);
        std::ofstream(dir.path + "/large/map.png") << "large map";
        std::ofstream(dir.path + "/map.png") << "small map";
        std::ofstream(dir.path + "/data/levels.json") << "{}";
        reader = FileReader::get();
        oldRoot = reader->getResourceRoot();
        oldPaths = reader->getSearchPaths();
        reader->setResourceRoot(dir.path);
        reader->setSearchPaths({"large"});
    }
    void TearDown() override {
        reader->setResourceRoot(oldRoot);
        reader->setSearchPaths(oldPaths);
    }
    TempDir dir;
    FileReader* reader = nullptr;
    std::string oldRoot;
    std::vector<std::string> oldPaths;
};
} // namespace

TEST_F(FileReaderTest, SearchPathsComeBeforeTheRoot) {
    EXPECT_EQ(reader->getStringFromFile("map.png"), "large map");
    EXPECT_EQ(reader->getStringFromFile("data/levels.json"), "{}");
    reader->setSearchPaths({});
    EXPECT_EQ(reader->getStringFromFile("map.png"), "small map");
}

TEST_F(FileReaderTest, MissingAndEscapingNamesAreRefusedWithTheNameInTheDiagnostic) {
    const char* names[] = {"data/nothing.json", "../secret.txt", "data/../../etc/passwd", "/etc/passwd", ""};
    for (const char* name : names) {
        testing::internal::CaptureStderr();
        // Filled beforehand, so that finding it empty later proves a refused read clears the
        // caller's string and does not merely leave it alone.
        std::string text = "untouched";
        EXPECT_FALSE(reader->readText(name, text)) << name;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(text.empty()) << name;
        // The name is sought with its quotes, so even the empty name has something to match: a
        // pair of quotes.
        EXPECT_NE(err.find(std::string("\"") + name + "\""), std::string::npos) << err;
    }
    EXPECT_TRUE(FileReader::isSafeRelative("spine/wizard..v2.json")) << "dots inside a name are fine";
}
