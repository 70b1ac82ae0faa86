/*
 * Checks the table of translated texts: how nested JSON becomes dotted keys, how numbered
 * placeholders are filled, and what happens on missing keys and unusable files. The table is a
 * singleton, so the fixture empties it before and after each test, and each test then loads the
 * file it needs. The last test covers ReplaceAll by itself, without any table.
 */
#include "DataTestSupport.h"

#include "data/Strings.h"

#include <gtest/gtest.h>

#include <algorithm>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class StringsTest : public testing::Test {
  protected:
    void SetUp() override {
        UseFixtures();
        Strings::get()->clear();
    }
    void TearDown() override { Strings::get()->clear(); }
};

TEST_F(StringsTest, NestedObjectsJoinKeysWithDotsAndLaterPathsWin) {
    CaptureStdout();
    Strings::get()->loadFile("strings.json");
    std::string out = GetCapturedStdout();
    EXPECT_EQ(Strings::translate("a.b"), "nested later");
    EXPECT_EQ(Strings::translate("a.deep.er"), "three levels");
    // Non-text leaves are reported by key, in one line naming the file, and never become texts.
    EXPECT_FALSE(Strings::get()->has("count"));
    EXPECT_FALSE(Strings::get()->has("list"));
    EXPECT_EQ(out.rfind("strings.json: ", 0), 0u) << out;
    // Both bad leaves share a single line, so a file with many of them does not flood the output.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("count"), std::string::npos);
    EXPECT_NE(out.find("list"), std::string::npos);
    EXPECT_EQ(Strings::get()->size(), 6u);
}

// One translate call and its result. The first argument belongs to {1}, the second to {2}, and so
// on.
struct TranslateCase {
    const char* key;
    std::vector<std::string> args;
    const char* expected;
};

TEST_F(StringsTest, PlaceholdersAreFilledInArgumentOrder) {
    Strings::get()->loadFile("strings.json");
    const TranslateCase cases[] = {
        {"wave", {"3", "7"}, "Wave 3 of 7"},
        {"twice", {"ab"}, "abab"},
        // Text inserted for {1} is searched by {2} ...
        {"pair", {"{2}", "x"}, "x and x"},
        // ... but an argument is never expanded by its own placeholder, and unfilled ones stay.
        {"pair", {"{1}"}, "{1} and {2}"},
        {"braces", {}, "Keep {1} as it is"},
        {"wave", {"1", "2", "unused"}, "Wave 1 of 2"},
    };
    // Arguments are filled in one after another over the whole text. For "pair" with "{2}" and
    // "x", the first step gives "{2} and {2}" and the second "x and x". An argument without a
    // placeholder, as in the last case, has no effect.
    for (const TranslateCase& c : cases) {
        EXPECT_EQ(Strings::translate(c.key, c.args), c.expected) << c.key;
    }
}

TEST_F(StringsTest, MissingKeyReturnsTheKeyAndSaysSoOnce) {
    Strings::get()->loadFile("strings.json");
    std::string said = "Translation missing: level_name.99 (not in strings.json)\n";
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"5"}}) {
        CaptureStdout();
        EXPECT_EQ(Strings::translate("level_name.99", args), "level_name.99");
        EXPECT_EQ(GetCapturedStdout(), said);
        // The second round asks for the same key with an argument and must print nothing: the
        // message comes once per key, not once per call.
        said = "";
    }
}

TEST_F(StringsTest, UnparsableFileAddsNothingAndNamesTheFile) {
    // Broken text, a missing file, and a file that parses but has an array at its root where keys
    // are needed.
    for (const char* file : {"strings_broken.json", "no_such_strings.json", "spells.json"}) {
        CaptureStdout();
        Strings::get()->loadFile(file);
        std::string out = GetCapturedStdout();
        EXPECT_EQ(out.rfind("Could not parse JSON!", 0), 0u) << out;
        EXPECT_NE(out.find(file), std::string::npos) << out;
        EXPECT_EQ(Strings::get()->size(), 0u) << file;
    }
}

TEST(ReplaceAllTest, ResumesBehindTheInsertedText) {
    EXPECT_EQ(ReplaceAll("a-b-c", "-", "+"), "a+b+c");
    // If the search went back over the inserted "xx", it would find new matches without end.
    EXPECT_EQ(ReplaceAll("xx", "x", "xx"), "xxxx");
    EXPECT_EQ(ReplaceAll("abc", "z", "y"), "abc");
    // Matches are taken from the left and do not overlap: the first two letters become "b" and the
    // single one left over stays.
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
}
