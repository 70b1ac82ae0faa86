/*
 * Checks the save data kept in the user settings: the version check at start, the spell inventory
 * and slots, scores, level results and the install id. Most tests write raw keys, call SaveData
 * and then compare both its answers and the stored strings, which pins down the key names and
 * formats. The fixture empties the settings and forgets the cached install id before each test,
 * since both are shared by the whole process.
 */
#include "DataTestSupport.h"

#include "data/LevelManager.h"
#include "data/SaveData.h"
#include "data/SpellManager.h"

#include "engine/storage/UserSettings.h"

#include <gtest/gtest.h>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class SaveDataTest : public testing::Test {
  protected:
    void SetUp() override {
        // clear() walks the shipped campaign's levels.
        UseShippedResources();
        settings()->resetForTests();
        // The id is cached outside the settings, so resetting them alone would let one test see
        // another's id.
        SaveData::forgetCachedUuid();
    }
    void TearDown() override { settings()->resetForTests(); }
    static lx::UserSettings* settings() { return lx::UserSettings::get(); }
};

TEST_F(SaveDataTest, FirstStartHasNoProgressAndStoresTheVersion) {
    SaveData::init();
    EXPECT_EQ(settings()->getString("version"), "1");
    EXPECT_TRUE(SaveData::getSpells().empty());
    for (int slot = 0; slot < SaveData::kSlotCount; ++slot)
        EXPECT_EQ(SaveData::getEquippedSpellAt(slot), "");
}

TEST_F(SaveDataTest, OtherVersionsWipeProgressButKeepTheInstallId) {
    ASSERT_FALSE(LevelManager::get()->levels.empty());
    // Move counts are stored under the level's name, and the wipe finds them by walking the
    // campaign. The key therefore has to use a level that exists there.
    const std::string firstLevel = LevelManager::get()->levels.front()->name;
    for (const char* version : {"0", "2", ""}) {
        settings()->resetForTests();
        // The empty string stands for a save with no version key at all, so nothing is written for
        // it.
        if (*version) settings()->setString("version", version);
        settings()->setString("spell-inventory", "fireball,heal");
        settings()->setString("spell-equipped-3", "heal");
        settings()->setInteger("level-moves-" + firstLevel, 12);
        settings()->setInteger("inf-score", 7);
        settings()->setString("arena-state6", "{}");
        settings()->setString("uuid", "keep-me");
        SaveData::init();
        EXPECT_FALSE(settings()->has("spell-inventory")) << version;
        EXPECT_FALSE(settings()->has("spell-equipped-3")) << version;
        EXPECT_FALSE(settings()->has("level-moves-" + firstLevel)) << version;
        EXPECT_FALSE(settings()->has("inf-score")) << version;
        EXPECT_FALSE(settings()->has("arena-state6")) << version;
        EXPECT_EQ(settings()->getString("uuid"), "keep-me") << version;
        EXPECT_EQ(settings()->getString("version"), "1") << version;
    }
    // The current version keeps everything.
    settings()->setString("spell-inventory", "fireball");
    // The last round of the loop left the version at "1", so this init() meets a current save and
    // must not wipe it.
    SaveData::init();
    EXPECT_EQ(settings()->getString("spell-inventory"), "fireball");
}

// For example, ",a,,b," gives a and b, because the pieces before, between and after the extra
// commas are empty. Spaces are kept as part of a name.
TEST_F(SaveDataTest, InventoryIsSplitAtCommasSkippingEmptyPieces) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"", {}}, {",a,,b,", {"a", "b"}}, {"a", {"a"}}, {",,,", {}}, {"fire ball,x", {"fire ball", "x"}}};
    for (const auto& c : cases) {
        settings()->setString("spell-inventory", c.first);
        EXPECT_EQ(SaveData::getSpells(), c.second) << '"' << c.first << '"';
    }
}

TEST_F(SaveDataTest, AddingSpellsAppendsOnceInOrder) {
    settings()->setString("spell-inventory", "a,b");
    EXPECT_TRUE(SaveData::addSpell("c"));
    EXPECT_EQ(settings()->getString("spell-inventory"), "a,b,c");
    EXPECT_TRUE(SaveData::addSpell("fireball"));
    CaptureStdout();
    // A known spell returns false and leaves the stored list unchanged, so a name is not added
    // twice.
    EXPECT_FALSE(SaveData::addSpell("fireball"));
    EXPECT_EQ(GetCapturedStdout(), "Already know that spell.\n");
    EXPECT_EQ(settings()->getString("spell-inventory"), "a,b,c,fireball");
}

// A spell sits in at most one slot. Putting x in slot 4 empties slot 2, while y in slot 0 is
// untouched.
TEST_F(SaveDataTest, EquippingASpellMovesItOutOfItsOldSlot) {
    SaveData::setEquippedSpellAt(2, "x");
    SaveData::setEquippedSpellAt(0, "y");
    SaveData::setEquippedSpellAt(4, "x");
    EXPECT_EQ(SaveData::getEquippedSpellAt(2), "");
    EXPECT_EQ(SaveData::getEquippedSpellAt(4), "x");
    EXPECT_EQ(SaveData::getEquippedSpellAt(0), "y");
    // Equipping a spell where it already sits must not clear it, which could happen if the old
    // slot were emptied after the new one was written.
    SaveData::setEquippedSpellAt(4, "x");
    EXPECT_EQ(SaveData::getEquippedSpellAt(4), "x");
    SaveData::setEquippedSpellAt(4, "");
    EXPECT_EQ(SaveData::getEquippedSpellAt(4), "");
    EXPECT_EQ(SaveData::getEquippedSpellAt(0), "y");
    EXPECT_EQ(settings()->getString("spell-equipped-0"), "y");
}

TEST_F(SaveDataTest, ScoresAndLevelResults) {
    settings()->setInteger("inf-score", 7);
    // The arena score only goes up: 5 is ignored against the stored 7, and then 9 replaces it.
    SaveData::setArenaScore(5);
    EXPECT_EQ(SaveData::getArenaScore(), 7);
    SaveData::setArenaScore(9);
    EXPECT_EQ(SaveData::getArenaScore(), 9);
    // Despite its name, isLevelComplete returns the stored number of moves, with 0 for a level
    // that has no result.
    EXPECT_EQ(SaveData::isLevelComplete("3"), 0);
    SaveData::setLevelComplete("3", 8);
    // Unlike the arena score, the latest result wins, so 12 moves replace 8.
    SaveData::setLevelComplete("3", 12);
    EXPECT_EQ(SaveData::isLevelComplete("3"), 12);
    EXPECT_EQ(settings()->getInteger("level-moves-3"), 12);
    SaveData::setArenaState("{\"stage\":3}");
    EXPECT_EQ(settings()->getString("arena-state6"), "{\"stage\":3}");
    EXPECT_EQ(SaveData::getArenaState(), "{\"stage\":3}");
}

TEST_F(SaveDataTest, InstallIdIsMadeOnceAndSurvivesARestart) {
    std::string id = SaveData::getUuid();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
              std::string::npos);
    EXPECT_EQ(SaveData::getUuid(), id);
    EXPECT_EQ(settings()->getString("uuid"), id);
    // Dropping the cache makes the next call go back to the settings, as after a new launch.
    SaveData::forgetCachedUuid();
    srand48(12345);
    EXPECT_EQ(SaveData::getUuid(), id);
}

TEST_F(SaveDataTest, UnknownLearntOrEquippedSpellsAreSkippedWithALine) {
    // Replaces the shipped resources chosen by SetUp, as this test needs the spells of the fixture
    // catalogue.
    UseFixtures();
    SpellManager::get()->clear();
    // This capture keeps the load messages out of the output that is compared below.
    CaptureStdout();
    SpellManager::get()->loadFile("spells.json");
    GetCapturedStdout();
    settings()->setString("spell-inventory", "ell,vanished,golden");
    // The setter accepts a name that is not in the catalogue; the check comes when the spell is
    // looked up.
    SaveData::setEquippedSpellAt(1, "vanished");
    SaveData::setEquippedSpellAt(2, "ell");
    CaptureStdout();
    std::vector<Spell*> learnt = SaveData::getLearntSpells();
    Spell* slot1 = SaveData::getEquippedSpell(1);
    Spell* slot2 = SaveData::getEquippedSpell(2);
    Spell* slot3 = SaveData::getEquippedSpell(3);
    std::string out = GetCapturedStdout();
    ASSERT_EQ(learnt.size(), 2u);
    EXPECT_EQ(learnt[0]->name, "ell");
    EXPECT_EQ(learnt[1]->name, "golden");
    EXPECT_EQ(slot1, nullptr);
    ASSERT_NE(slot2, nullptr);
    EXPECT_EQ(slot2->name, "ell");
    // An empty slot also gives null but prints nothing, so the expected output has no line for
    // slot 3.
    EXPECT_EQ(slot3, nullptr);
    EXPECT_EQ(out,
              "Skipping unknown learnt spell vanished\nSkipping unknown equipped spell vanished in slot 1\n");
    // Removes the fixture spells from the shared manager so that later tests do not find them.
    SpellManager::get()->clear();
}

TEST_F(SaveDataTest, RepeatedSpellNamesReadAsTheFirstWithOneLineAndNoWriteUntilAChange) {
    // With the current version stored, init() keeps the repeated names instead of wiping them.
    settings()->setString("version", "1");
    settings()->setString("spell-inventory", "fireball,heal,fireball,heal");
    settings()->setString("spell-equipped-1", "fireball");
    settings()->setString("spell-equipped-3", "fireball");
    settings()->setString("spell-equipped-4", "heal");
    SaveData::init();
    CaptureStdout();
    // Reading twice shows that each affected key is reported once and not on every read.
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(SaveData::getSpells(), (std::vector<std::string>{"fireball", "heal"}));
        EXPECT_EQ(SaveData::getEquippedSpellAt(1), "fireball");
        // Slots are settled from the lowest up: slot 1 holds fireball first, so slot 3 reads as
        // empty although its stored string still names it.
        EXPECT_EQ(SaveData::getEquippedSpellAt(3), "");
        EXPECT_EQ(SaveData::getEquippedSpellAt(4), "heal");
    }
    EXPECT_EQ(GetCapturedStdout(), "Ignoring repeated spell names in spell-inventory\n"
                                   "Ignoring repeated spell names in spell-equipped-3\n");
    EXPECT_EQ(settings()->getString("spell-inventory"), "fireball,heal,fireball,heal");
    EXPECT_EQ(settings()->getString("spell-equipped-3"), "fireball");

    // Emptying the slot that holds the first must not bring the repeat back.
    SaveData::setEquippedSpellAt(1, "");
    for (int slot = 0; slot < SaveData::kSlotCount; ++slot)
        EXPECT_NE(SaveData::getEquippedSpellAt(slot), "fireball") << slot;
    // Changing one slot also writes the cleaned state of the others, so the hidden fireball in
    // slot 3 is now gone from the settings.
    EXPECT_EQ(settings()->getString("spell-equipped-3"), "");
    EXPECT_TRUE(SaveData::addSpell("ice"));
    // Adding a spell saves the list as it was read, without repeats, and puts the new name at the
    // end.
    EXPECT_EQ(settings()->getString("spell-inventory"), "fireball,heal,ice");
}
