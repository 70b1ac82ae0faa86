// The game as shipped with its content broken, every file of the staged resources in turn (the
// sounds in groups that are read independently): each missing, empty, cut short, garbled or of the
// wrong kinds. Whatever breaks, the game starts; the level a player picks either plays against real
// monsters or refuses to start with a message; nothing is recorded as won that was not played; and
// each broken file is named, each line of it once.
//
// The whole table runs in the release build; a sanitizer build runs one case of each group of files
// (each of them broken once, every kind of damage met).
#include "ContentTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// How a failing case is named in the test output.
void PrintTo(const Case& c, std::ostream* out) {
    for (const std::string& f : c.files)
        *out << f << " ";
    for (const std::string& f : c.oneOf)
        *out << f << " ";
    *out << damageName(c.damage) << " on level " << c.route.level;
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSample = true;
#else
constexpr bool kSample = false;
#endif

// The cases come in groups of the five kinds of damage; a sample takes one of each group, the
// kind turning from one group to the next.
std::vector<Case> sampledCases() {
    std::vector<Case> cases = allCases(shippedResources());
    constexpr size_t kKinds = 5;
    std::vector<Case> sample;
    for (size_t i = 0; i < cases.size(); ++i)
        if (!kSample || i % kKinds == (i / kKinds) % kKinds) sample.push_back(cases[i]);
    return sample;
}

std::string caseName(const Case& c) {
    std::string name = c.files.front() + (c.files.size() + c.oneOf.size() > 1 ? "_and_others" : "");
    return name + "_" + damageName(c.damage);
}

// The lines naming a file, each with how often it came.
std::map<std::string, int> linesNaming(const Outcome& run, const std::string& file) {
    std::string name = fs::path(file).filename().string();
    std::map<std::string, int> naming;
    for (const std::string& line : run.lines)
        if (line.find(name) != std::string::npos && !isFoldNotice(line)) naming[line]++;
    return naming;
}

void expectEachLineOnce(const std::map<std::string, int>& naming, const std::string& output) {
    for (const auto& [line, times] : naming)
        EXPECT_EQ(times, 1) << line << "\n" << output;
}

TEST(BrokenContentTableTest, EveryShippedFileTheGameReadsIsBrokenInSomeCase) {
    std::set<std::string> broken;
    for (const Case& c : allCases(shippedResources())) {
        broken.insert(c.files.begin(), c.files.end());
        broken.insert(c.oneOf.begin(), c.oneOf.end());
    }
    std::vector<std::string> listed = listedFiles(shippedResources());
    ASSERT_FALSE(listed.empty());
    for (const std::string& file : listed)
        EXPECT_TRUE(isForPeople(file) || broken.count(file)) << file << " is broken in no case";
    for (const std::string& file : broken)
        EXPECT_TRUE(std::count(listed.begin(), listed.end(), file)) << file << " is not shipped";
}

class BrokenContentTest : public testing::TestWithParam<Case> {};

TEST_P(BrokenContentTest, TheGameStartsTheLevelPlaysOrRefusesAndEachFileIsNamedOnce) {
    const Case& c = GetParam();
    std::map<std::string, std::string> bytes;
    for (const std::vector<std::string>* files : {&c.files, &c.oneOf})
        for (const std::string& file : *files)
            bytes[file] = damaged(file, c.damage, shippedResources());
    fs::path root = mirrorWith(shippedResources(), bytes, c.damage);
    Outcome run = play(root, c.route);
    fs::remove_all(root);
    std::string output = joined(run.lines);

    EXPECT_TRUE(run.failure.empty()) << run.failure << "\n" << output;
    EXPECT_TRUE(run.started) << output;
    EXPECT_EQ(run.status, 0) << output;
    if (run.levelStarted) {
        EXPECT_TRUE(run.fought) << "a battle with no monster to fight\n" << output;
    }
    if (run.recorded) {
        EXPECT_TRUE(run.fought) << "recorded as won without a fight\n" << output;
    }
    if (c.route.screen.empty() && run.levelOffered && !run.levelStarted && run.firstScreen == "map") {
        bool said = std::any_of(run.lines.begin(), run.lines.end(), [](const std::string& l) {
            return l.find("does not start") != std::string::npos;
        });
        EXPECT_TRUE(said) << "the level refused without a word\n" << output;
    }

    for (const std::string& file : c.files) {
        std::map<std::string, int> naming = linesNaming(run, file);
        EXPECT_FALSE(naming.empty()) << file << " is never named\n" << output;
        expectEachLineOnce(naming, output);
    }
    size_t named = 0;
    for (const std::string& file : c.oneOf) {
        std::map<std::string, int> naming = linesNaming(run, file);
        named += naming.empty() ? 0 : 1;
        expectEachLineOnce(naming, output);
    }
    if (!c.oneOf.empty()) {
        EXPECT_GE(named, 1u) << "none of " << c.oneOf.front() << " and the others is named\n" << output;
    }
}

INSTANTIATE_TEST_SUITE_P(Content, BrokenContentTest, testing::ValuesIn(sampledCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name = caseName(info.param);
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

} // namespace
