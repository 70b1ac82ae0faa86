// What a player sees of the spellbook's bottom row at every shipped frame size: the spells' names,
// those that reach below the line too, stand clear of the navigation bar's gold edge. Drawn by the
// real game with GL and read back from its screenshot.
#include "Player.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include "tests/support/TempDir.h"
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr float kNavigationBarTop = 55;
constexpr float kClearance = 2;

// Names with descenders where the bottom row falls on a page of three rows (the tablet) and of four
// (the phones).
const char* const kSettings =
    R"({"version":"1","level-moves-1":3,"spell-inventory":"fireball,firewisp,heal,chill,poison_dart,)"
    R"(cleanse,purify,lightning_storm,fountain_of_youth,dragon_breath,whispers_in_the_wind,crystalise,zap"})";

class SpellbookLookTest : public testing::TestWithParam<const char*> {};

TEST_P(SpellbookLookTest, TheBottomRowsNamesClearTheNavigationBar) {
    fs::path dir = makeTempDir("lumivex-booklook-");
    std::ofstream(dir / "settings.json") << kSettings;
    std::string shot = (dir / "book.png").string();
    {
        Player player(5, dir.string(), GetParam());
        ElementBox nav;
        ASSERT_TRUE(player.send("settle") && player.dump()) << player.error;
        ASSERT_TRUE(player.findElement("nav:spellbook", nav));
        ASSERT_TRUE(player.send("tap " + std::to_string(nav.x) + " " + std::to_string(nav.y)) &&
                    player.send("settle") && player.send("screenshot " + shot) && player.dump())
            << player.error;
        ASSERT_EQ(player.screen(), "spellbook");
        EXPECT_EQ(player.quit(), 0);
    }
    std::ifstream in(shot, std::ios::binary);
    std::vector<char> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0, n = 0;
    unsigned char* rgba = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                                int(png.size()), &w, &h, &n, 4);
    ASSERT_NE(rgba, nullptr) << shot;
    float s = float(w) / 320;
    int barTop = int(float(h) - kNavigationBarTop * s);
    // The names are white; nothing else in the strip above the bar is nearly white.
    int lowest = -1;
    for (int y = int(float(h) - (kNavigationBarTop + 20) * s); y < barTop; ++y)
        for (int x = int(40 * s); x < int(280 * s); ++x) {
            const unsigned char* p = rgba + (size_t(y) * size_t(w) + size_t(x)) * 4;
            if (p[0] > 170 && p[1] > 170 && p[2] > 170) lowest = y;
        }
    stbi_image_free(rgba);
    fs::remove_all(dir);
    ASSERT_GE(lowest, 0) << "no name in the bottom row";
    EXPECT_GE(float(barTop - 1 - lowest) / s, kClearance) << "points between the lowest name and the bar";
}

INSTANTIATE_TEST_SUITE_P(Frames, SpellbookLookTest,
                         testing::Values("360x640", "640x1136", "720x1560", "1536x2048"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
