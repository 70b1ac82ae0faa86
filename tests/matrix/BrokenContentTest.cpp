// The game as shipped with one piece of its content broken: each catalogue, a skeleton, the atlas
// with its pages, the backgrounds, sounds, fonts and shaders made missing, empty, cut short,
// garbled or of the wrong kinds. Whatever breaks, the game starts; the level a player picks either
// plays against real monsters or refuses to start with a message; nothing is recorded as won that
// was not played; and the broken file is named, each line of it once.
//
// The whole table runs in the release build; a sanitizer build runs every fifth case, a sample that
// still meets every kind of damage and every kind of file.
#include "ContentRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kSampleEvery = 5;
#else
constexpr size_t kSampleEvery = 1;
#endif

// Every file a run to level 3 reads: the catalogues, the goblins' skeleton, the hd atlas (a
// 360 x 640 frame picks it) with its page, the map's picture and the hd copy of level 3's background
// (the screens that draw the hd atlas read the base picture only when that copy fails), two sounds, the
// fonts and the shaders (the navigation bar's button of the current screen is drawn with
// bright.frag, every battle readies grey.frag for its end; none.frag is read by nothing the game
// draws).
const char* const kFiles[] = {
    "data/spells.json",
    "data/monsters.json",
    "data/levels.json",
    "data/strings/en.json",
    "spine/goblin.json",
    "atli/spritesheet-hd.atlas",
    "atli/spritesheet-hd.png",
    "large/map.png",
    "large/bg_forest-hd.png",
    "sound/cast.ogg",
    "sound/ui_select.ogg",
    "fonts/eb_garamond.ttf",
    "fonts/eb_garamond_italic.ttf",
    "fonts/baskerville.ttc",
    "fonts/im_fell_english_sc.ttf",
    "shaders/none.vert",
    "shaders/grey.frag",
    "shaders/bright.frag",
};

struct Case {
    std::string file;
    Damage damage;
};

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const char* file : kFiles)
        for (Damage d :
             {Damage::Missing, Damage::Empty, Damage::CutShort, Damage::Garbled, Damage::WrongKinds})
            cases.push_back({file, d});
    std::vector<Case> sample;
    for (size_t i = 0; i < cases.size(); i += kSampleEvery)
        sample.push_back(cases[i]);
    return sample;
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.file << " " << damageName(c.damage);
}

class BrokenContentTest : public testing::TestWithParam<Case> {};

TEST_P(BrokenContentTest, TheGameStartsTheLevelPlaysOrRefusesAndTheFileIsNamedOnce) {
    const Case& c = GetParam();
    std::string bytes = damaged(c.file, c.damage, shippedResources());
    fs::path root = mirrorWith(shippedResources(), c.file, c.damage, bytes);
    Outcome run = play(root, isDrawn(c.file));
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
    if (run.levelOffered && !run.levelStarted && run.firstScreen == "map") {
        bool said = std::any_of(run.lines.begin(), run.lines.end(), [](const std::string& l) {
            return l.find("does not start") != std::string::npos;
        });
        EXPECT_TRUE(said) << "the level refused without a word\n" << output;
    }

    // The broken file is named, and no line naming it comes twice.
    std::string name = fs::path(c.file).filename().string();
    std::map<std::string, int> naming;
    for (const std::string& line : run.lines)
        if (line.find(name) != std::string::npos && !isFoldNotice(line)) naming[line]++;
    EXPECT_FALSE(naming.empty()) << name << " is never named\n" << output;
    for (const auto& [line, times] : naming)
        EXPECT_EQ(times, 1) << line << "\n" << output;
}

INSTANTIATE_TEST_SUITE_P(Content, BrokenContentTest, testing::ValuesIn(allCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.file + "_" + damageName(info.param.damage);
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

} // namespace
