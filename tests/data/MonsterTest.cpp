/*
 * Loads fixture catalogues through the shared MonsterManager and checks the Monster objects that
 * result, the messages printed for bad input and the weighted choice of attacks. The fixture
 * clears the manager, loads monsters.json under a stdout capture and keeps the printed text, so a
 * test can assert on both the objects and the load messages. The last test needs no catalogue and
 * checks the mapping from string to attack type alone.
 */
#include "DataTestSupport.h"

#include "data/MonsterManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class MonsterTest : public testing::Test {
  protected:
    void SetUp() override {
        UseFixtures();
        // The manager outlives each test, so leftovers from an earlier one would upset the checks
        // on size().
        MonsterManager::get()->clear();
        // Only one stdout capture can be open at a time. This one is closed before the test body
        // runs, which lets a test start its own.
        CaptureStdout();
        MonsterManager::get()->loadFile("monsters.json");
        loadOutput = GetCapturedStdout();
    }
    void TearDown() override { MonsterManager::get()->clear(); }
    std::string loadOutput;
};

// A stored order of b then a means the array in the file lists a first.
TEST_F(MonsterTest, AttacksSkinsAndAttachmentsAreReadInReverse) {
    Monster* brute = MonsterManager::get()->get("brute");
    ASSERT_NE(brute, nullptr);
    ASSERT_EQ(brute->attacks.size(), 2u);
    EXPECT_EQ(brute->attacks[0]->animation, "b");
    EXPECT_EQ(brute->attacks[0]->ratio, 3);
    EXPECT_EQ(brute->attacks[0]->amount, 5);
    EXPECT_EQ(brute->attacks[0]->type, kAttackType_Other); // "ranged" is not a known type
    EXPECT_EQ(brute->attacks[1]->animation, "a");
    EXPECT_EQ(brute->attacks[1]->type, kAttackType_Melee);
    // The sum of both ratios, 3 for b and 1 for a. It is the modulus that the choice of attack
    // draws against.
    EXPECT_EQ(brute->totalRatio, 4);
    EXPECT_EQ(brute->skins, (std::vector<std::string>{"green", "blue", "red"}));
    // Both elements name "weapon": the one nearer the start of the array wins.
    EXPECT_EQ(brute->attachments.at("weapon"), "club");
    // The attachments of both array elements end up in one map, so names that do not clash are
    // kept side by side.
    EXPECT_EQ(brute->attachments.at("hat"), "cap");
    EXPECT_EQ(brute->attachments.at("shield"), "round");
    EXPECT_EQ(brute->health, 20);
    EXPECT_EQ(brute->attackFrequency, 2);
    EXPECT_FLOAT_EQ(brute->scale, 2.0f);
    EXPECT_EQ(brute->getSkeletonName(), "dummy");
    EXPECT_FLOAT_EQ(brute->offsets.at("proj_from").x, -10.0f);
    EXPECT_FLOAT_EQ(brute->offsets.at("proj_from").y, 40.5f);
}

// A repeated id leaves one monster under that id, which is why the next test counts two entries:
// brute and plain.
TEST_F(MonsterTest, LaterEntryWithTheSameIdReplacesTheEarlier) {
    Monster* plain = MonsterManager::get()->get("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->health, 9);
    ASSERT_EQ(plain->attacks.size(), 1u);
    EXPECT_EQ(plain->attacks[0]->type, kAttackType_ProjectileBomb);
    EXPECT_FLOAT_EQ(plain->scale, 1.0f);
    EXPECT_TRUE(plain->skins.empty());
}

TEST_F(MonsterTest, EntriesWithMissingOrWrongTypedKeysAreSkippedByName) {
    EXPECT_EQ(MonsterManager::get()->size(), 2u);
    for (const char* name : {"no_health", "float_health", "no_attacks"}) {
        EXPECT_FALSE(MonsterManager::get()->has(name)) << name;
        // The parentheses are part of the search, so the id has to appear as the message's own
        // label, such as (no_health).
        EXPECT_NE(loadOutput.find(std::string("(") + name + ")"), std::string::npos) << loadOutput;
    }
}

// The ratios are added into an int, and 2147483647 is the largest 32-bit value. A wrapped sum
// would be useless as the modulus for picking an attack, so the whole monster is refused.
TEST_F(MonsterTest, AttackRatiosWhoseSumOverflowsSkipTheMonsterWithOneLine) {
    EXPECT_FALSE(MonsterManager::get()->has("greedy"));
    EXPECT_NE(
        loadOutput.find("monsters.json: skipping monster 5 (greedy): missing or wrong type: attacks (ratios "
                        "sum past 2147483647)\n"),
        std::string::npos)
        << loadOutput;
}

TEST_F(MonsterTest, UnknownIdIsNullAndSaysSo) {
    CaptureStdout();
    EXPECT_EQ(MonsterManager::get()->get("dragon"), nullptr);
    std::string out = GetCapturedStdout();
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // rest of the message open.
    EXPECT_EQ(out.rfind("Monster not found", 0), 0u) << out;
}

TEST_F(MonsterTest, UnreadableFileAddsNothing) {
    // Drops what SetUp loaded, so that a size of 0 afterwards speaks for the two files below.
    MonsterManager::get()->clear();
    CaptureStdout();
    MonsterManager::get()->loadFile("broken.json");
    MonsterManager::get()->loadFile("levels.json"); // an object, not an array
    std::string out = GetCapturedStdout();
    EXPECT_EQ(MonsterManager::get()->size(), 0u);
    EXPECT_NE(out.find("Could not parse JSON! (broken.json: "), std::string::npos) << out;
    EXPECT_NE(out.find("Could not parse JSON! (levels.json: the root is an object where an array belongs)"),
              std::string::npos)
        << out;
}

TEST_F(MonsterTest, AttackChoiceWalksTheStoredOrderByWeight) {
    Monster* brute = MonsterManager::get()->get("brute");
    // Stored [b (3), a (1)]: draws 0 to 2 modulo 4 pick b, 3 picks a.
    for (long seed = 1; seed <= 40; ++seed) {
        // Seeding twice with the same value lets the test take the draw first and then have
        // getAttack receive the same number. This relies on getAttack using its first lrand48()
        // result modulo totalRatio.
        srand48(seed);
        long draw = lrand48() % 4;
        srand48(seed);
        Attack* chosen = brute->getAttack();
        EXPECT_EQ(chosen->animation, draw < 3 ? "b" : "a") << "seed " << seed;
    }
    // With two attacks, the fallback for one is the other, and a null argument yields the first
    // stored attack.
    EXPECT_EQ(brute->getAttackFallback(brute->attacks[0]), brute->attacks[1]);
    EXPECT_EQ(brute->getAttackFallback(brute->attacks[1]), brute->attacks[0]);
    EXPECT_EQ(brute->getAttackFallback(nullptr), brute->attacks[0]);
}

// Matching is case-sensitive: "Melee" falls through to Other just as the empty string does.
TEST(AttackTypeTest, EveryFileStringMapsToItsValue) {
    const std::pair<const char*, AttackType> cases[] = {
        {"melee", kAttackType_Melee},
        {"heal", kAttackType_Heal},
        {"heal_self", kAttackType_HealSelf},
        {"heal_other", kAttackType_HealOther},
        {"projectile_fire", kAttackType_ProjectileFire},
        {"projectile_water", kAttackType_ProjectileWater},
        {"projectile_bomb", kAttackType_ProjectileBomb},
        {"Melee", kAttackType_Other},
        {"", kAttackType_Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AttackTypeFromString(c.first), c.second) << c.first;
}
