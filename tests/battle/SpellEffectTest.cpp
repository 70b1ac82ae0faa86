/*
 * Casts spells straight through DoSpell::run and checks their numbers, buffs and changes to the
 * board. No enemy turn follows such a cast unless a test calls onWizardTurnOver(), so what changes
 * comes from the spell alone. Most damage and healing is in health as soon as the cast returns,
 * and shownHealth catches up while settle() plays the queue. A pair of actionQueued() and
 * actionDone() stands for something still in flight: displays queued between them have to wait,
 * which lets a test see the state before they play.
 */
#include "BattleFixture.h"

#include "battle/DoSpell.h"
#include "data/Spell.h"
#include "presentation/BasicProjectile.h"

#include <functional>

namespace {

class SpellEffectTest : public BattleTest {
  protected:
    // Returns null after recording a failure for an unknown name, so callers have to check before
    // they use the result.
    Spell* spell(const std::string& name) {
        Spell* s = SpellManager::get()->getByName(name);
        EXPECT_NE(s, nullptr) << name << " is not in the catalogue";
        return s;
    }
    // The player's cast of a spell with a three-fire chain along the bottom row.
    void cast(const std::string& name, bool playerCast = true) {
        Spell* s = spell(name);
        if (s) DoSpell::run(game, s, line(kGemType_Fire, 3), playerCast);
    }
    // Fills the board column by column from a pattern of the cell.
    void setBoard(std::function<GemType(int, int)> pattern) {
        // Gems left over from an earlier preset would otherwise come first and shift the whole
        // pattern.
        game->getGrid()->presetQueue.clear();
        for (int c = 0; c < 5; c++)
            for (int r = 0; r < 5; r++)
                game->getGrid()->presetQueue.push_back(pattern(c, r));
        // Refills the board from the queue just built. The cell at column c and row r gets gem
        // number c * 5 + r, with row 0 at the bottom.
        game->getGrid()->scramble(nullptr);
    }
    // Gems of a kind outside the bottom row's first three cells (the cast chain).
    int countOutsideChain(GemType type) {
        int n = 0;
        for (int c = 0; c < 5; c++)
            for (int r = 0; r < 5; r++)
                if (!(r == 0 && c < 3) && game->getGrid()->get(c, r) &&
                    game->getGrid()->get(c, r)->type == type)
                    n++;
        return n;
    }
};

// One row of the table: the state before a cast and the values expected after it. Some rows come
// in pairs to pin down a condition. Drain life deals 7 and heals 5 only if it kills: a target at 7
// dies and the wizard goes from 25 to 30, while one at 8 is left with 1 and he stays at 25. Induce
// explosion likewise hurts the other enemy only when its target dies: 5 kills and deals 10, 6
// leaves 1 and deals nothing.
struct NumbersCase {
    const char* spell;
    // Fury doubles an effect and spell focus multiplies it by 1.5, dropping the fraction.
    // Fireball's 9 becomes 18 with fury, 13 (from 13.5) with focus and 27 with both.
    bool fury, spellFocus;
    int wizardHealth, targetHealth, otherHealth; // otherHealth -1: a single enemy
    // Healing stops at the wizard's maximum of 30: heal gives 7, so 20 becomes 27 but 28 becomes
    // 30.
    int wizardAfter, targetAfter, otherAfter;
};

// Health values are the rules' values right after the cast; once the displays have played the shown
// values must agree with them.
const NumbersCase kNumbers[] = {
    {"fireball", false, false, 30, 40, -1, 30, 31, -1},
    {"fireball", true, false, 30, 40, -1, 30, 22, -1},
    {"fireball", true, true, 30, 40, -1, 30, 13, -1},
    {"fireball", false, true, 30, 40, -1, 30, 27, -1},
    {"firewisp", false, false, 30, 40, -1, 30, 34, -1},
    {"firewisp", true, false, 30, 40, -1, 30, 28, -1},
    {"smelt", false, false, 30, 40, -1, 30, 34, -1},
    {"ice_shard", false, false, 30, 40, -1, 30, 37, -1},
    {"poison_dart", true, false, 30, 40, -1, 30, 36, -1},
    {"drain_life", false, false, 25, 7, -1, 30, 0, -1},
    {"drain_life", false, false, 28, 7, -1, 30, 0, -1},
    {"drain_life", false, false, 25, 8, -1, 25, 1, -1},
    {"healstrike", false, false, 20, 40, -1, 25, 35, -1},
    {"heal", false, false, 20, 40, -1, 27, 40, -1},
    {"heal", false, false, 28, 40, -1, 30, 40, -1},
    {"heal", false, true, 20, 40, -1, 30, 40, -1},
    {"forest_breeze", false, false, 20, 40, -1, 25, 40, -1},
    {"cleanse", false, false, 20, 40, -1, 23, 40, -1},
    {"fountain_of_youth", false, false, 20, 40, -1, 20, 40, -1},
    {"dragon_breath", false, true, 30, 20, 20, 30, 9, 9},
    {"induce_explosion", false, false, 30, 5, 40, 30, 0, 30},
    {"induce_explosion", false, false, 30, 6, 40, 30, 1, 40},
    {"induce_explosion", true, false, 30, 10, 40, 30, 0, 20},
    {"volcanic", false, false, 30, 40, 40, 30, 32, 32},
    {"volcanic", true, false, 30, 40, 40, 30, 24, 24},
    {"earthquake", false, false, 30, 40, 40, 30, 35, 35},
    {"stun_strike", false, false, 30, 40, -1, 30, 40, -1},
    {"nature_call", false, false, 20, 40, -1, 20, 40, -1},
    {"unknown_spell_id", false, false, 30, 40, -1, 30, 40, -1},
};

TEST_F(SpellEffectTest, DamageAndHealingByMultiplier) {
    for (const NumbersCase& c : kNumbers) {
        SCOPED_TRACE(std::string(c.spell) + (c.fury ? " fury" : "") + (c.spellFocus ? " focus" : ""));
        if (c.otherHealth < 0)
            start({{"test_dummy"}});
        else
            start({{"test_dummy", "test_dummy"}});
        // No water on the board: fountain of youth then heals nothing.
        setBoard([](int c, int r) { return (c + r) % 2 ? kGemType_Earth : kGemType_Fire; });
        // Both values are set together, because the displays change the shown one by itself and
        // the two have to agree at the end.
        wizard()->health = wizard()->shownHealth = c.wizardHealth;
        enemy(0)->health = enemy(0)->shownHealth = c.targetHealth;
        if (c.otherHealth >= 0) enemy(1)->health = enemy(1)->shownHealth = c.otherHealth;
        if (c.fury) wizard()->addBuff(Buff::createFury(), true);
        if (c.spellFocus) wizard()->addBuff(Buff::createSpellFocus(), true);
        // Made by hand, since the catalogue has no such spell. Casting it must print a message and
        // change nothing.
        Spell unknown("unknown_spell_id");
        Spell* s = std::string(c.spell) == unknown.name ? &unknown : spell(c.spell);
        ASSERT_NE(s, nullptr);
        ::testing::internal::CaptureStdout();
        DoSpell::run(game, s, line(kGemType_Fire, 3), true);
        std::string out = ::testing::internal::GetCapturedStdout();
        if (s == &unknown) {
            EXPECT_NE(out.find("No spell definition found for unknown_spell_id.\n"), std::string::npos);
        }
        // Checked before any tick has run, so these are the rules' values with no display played
        // yet.
        EXPECT_EQ(wizard()->health, c.wizardAfter);
        EXPECT_EQ(enemy(0)->health, c.targetAfter);
        if (c.otherHealth >= 0) {
            EXPECT_EQ(enemy(1)->health, c.otherAfter);
        }
        ASSERT_TRUE(settle());
        // Repeated after the displays, which must not change the rules' values a second time.
        EXPECT_EQ(wizard()->health, c.wizardAfter);
        EXPECT_EQ(wizard()->shownHealth, c.wizardAfter);
        EXPECT_EQ(enemy(0)->shownHealth, c.targetAfter);
        if (c.otherHealth >= 0) {
            EXPECT_EQ(enemy(1)->shownHealth, c.otherAfter);
        }
    }
}

TEST_F(SpellEffectTest, BuffsGrantedBySpells) {
    struct Case {
        const char* spell;
        bool onWizard;
        BuffType type;
        // A count of -1 marks the one the buff does not use: it runs out either by turns or by
        // charges.
        int turns, charges;
    };
    const Case cases[] = {
        {"focus", true, kBuffType_SpellFocus, 8, -1},     {"channel", true, kBuffType_KingsCourt, 2, -1},
        {"phase", true, kBuffType_Phasing, 1, -1},        {"fury", true, kBuffType_Fury, 2, -1},
        {"mud_shield", true, kBuffType_Mudshield, -1, 2}, {"chill", false, kBuffType_Freeze, -1, 2},
        {"ice_shard", false, kBuffType_Freeze, -1, 2},    {"stun_strike", false, kBuffType_Stun, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spell);
        start({{"test_dummy"}});
        cast(c.spell);
        // The wizard and the enemy are of different classes, so one side needs the cast to give
        // the conditional a common type.
        Character* holder = c.onWizard ? static_cast<Character*>(wizard()) : enemy(0);
        Buff* b = holder->getBuffByType(c.type);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->turns, c.turns);
        EXPECT_EQ(b->charges, c.charges);
        ASSERT_TRUE(settle());
        // The buff is on its holder from the cast on, but counts as applied only once its display
        // has played.
        EXPECT_TRUE(holder->getBuffByType(c.type)->applied);
    }
}

TEST_F(SpellEffectTest, PoisonDartPoisonsWhenItLands) {
    start({{"test_dummy"}});
    cast("poison_dart");
    // The dart's damage is taken with the cast, but its poison comes only with the hit, so there
    // is no buff yet.
    EXPECT_EQ(enemy(0)->getBuffByType(kBuffType_Poison), nullptr);
    ASSERT_TRUE(settle());
    EXPECT_NE(enemy(0)->getBuffByType(kBuffType_Poison), nullptr);
}

TEST_F(SpellEffectTest, MudShieldRecastRestoresTwoCharges) {
    start({{"test_dummy"}});
    cast("mud_shield");
    Buff* shield = wizard()->getBuffByType(kBuffType_Mudshield);
    ASSERT_NE(shield, nullptr);
    ASSERT_NE(shield->iconSprite, nullptr);
    EXPECT_EQ(shield->iconSprite->getParent(), game) << "the picture stands on the battle screen";
    // Stands for one hit taken, so that the recast has something to restore.
    shield->charges = 1;
    cast("mud_shield");
    // The recast refills the shield already there instead of adding a second one.
    EXPECT_EQ(wizard()->getBuffByType(kBuffType_Mudshield), shield);
    EXPECT_EQ(shield->charges, 2);
}

TEST_F(SpellEffectTest, StunStrikeAppliesItsStunWhenTheCracksShow) {
    start({{"test_dummy"}});
    cast("stun_strike");
    Buff* stun = enemy(0)->getBuffByType(kBuffType_Stun);
    ASSERT_NE(stun, nullptr);
    EXPECT_FALSE(stun->applied) << "it waits behind the wizard's gesture";
    ASSERT_TRUE(settle());
    EXPECT_TRUE(stun->applied);
    EXPECT_EQ(enemy(0)->health, 40);
}

TEST_F(SpellEffectTest, ChargeBoltFiresOneBoltMoreEachCastAndStopsAtTheKill) {
    start({{"test_dummy"}});
    int expected = 40;
    for (int castNumber = 1; castNumber <= 3; castNumber++) {
        cast("charge_bolt");
        // Cast number n fires n bolts of 3 each, so the target goes from 40 to 37, 31 and 22. The
        // buff's charges remember how many bolts were fired last.
        expected -= 3 * castNumber;
        EXPECT_EQ(enemy(0)->health, expected) << castNumber;
        EXPECT_EQ(wizard()->getBuffByType(kBuffType_ChargeBolt)->charges, castNumber);
        ASSERT_TRUE(settle());
        EXPECT_EQ(enemy(0)->shownHealth, expected);
    }
    enemy(0)->health = enemy(0)->shownHealth = 5;
    cast("charge_bolt"); // four bolts, but the second already kills
    // 5 - 3 = 2, then 2 - 3 = -1, and the remaining two bolts are not fired. All four would have
    // left -7.
    EXPECT_EQ(enemy(0)->health, -1);
}

TEST_F(SpellEffectTest, LightningSpellsDealTheirRanges) {
    start({{"test_dummy", "test_dummy", "test_dummy"}});
    for (int i = 0; i < 20; i++) {
        int before = enemy(0)->health;
        cast("lightning_bolt");
        int dealt = before - enemy(0)->health;
        // The damage falls into one of two separate ranges, so anything from 5 to 8 is an error.
        EXPECT_TRUE((dealt >= 1 && dealt <= 4) || (dealt >= 9 && dealt <= 12)) << dealt;
        enemy(0)->health = enemy(0)->shownHealth = 40;
        ASSERT_TRUE(settle());
        // Reset once more, because the bolt's display may have lowered the shown value while it
        // settled.
        enemy(0)->health = enemy(0)->shownHealth = 40;
    }
    enemy(1)->health = enemy(1)->shownHealth = 0;
    cast("lightning_storm");
    // The storm deals 3 to 10 to each living enemy, so 40 becomes 30 to 37.
    for (int i : {0, 2})
        EXPECT_TRUE(enemy(i)->health >= 30 && enemy(i)->health <= 37) << enemy(i)->health;
    EXPECT_EQ(enemy(1)->health, 0) << "the dead are spared";
    ASSERT_TRUE(settle());
    enemy(0)->health = enemy(0)->shownHealth = 0;
    cast("zap");
    EXPECT_EQ(enemy(0)->health, 0);
    EXPECT_EQ(enemy(1)->health, 0);
    // Enemies 0 and 1 are at 0, so only this one can be struck. Its shown value still stands where
    // it was before the zap, and the difference is the damage.
    EXPECT_EQ(enemy(2)->shownHealth - enemy(2)->health, 10) << "zap strikes a living enemy";
}

TEST_F(SpellEffectTest, VolcanicSparesPhasedEnemies) {
    start({{"test_dummy", "test_dummy", "test_dummy"}});
    // Volcanic deals 8 to each enemy it reaches; the phased one in the middle keeps its 40.
    enemy(1)->addBuff(Buff::createPhasing(), true);
    cast("volcanic");
    EXPECT_EQ(enemy(0)->health, 32);
    EXPECT_EQ(enemy(1)->health, 40);
    EXPECT_EQ(enemy(2)->health, 32);
    ASSERT_TRUE(settle());
    EXPECT_EQ(enemy(1)->shownHealth, 40);
    EXPECT_EQ(enemy(2)->shownHealth, 32);
}

TEST_F(SpellEffectTest, EarthquakeStunsShowWithTheQuake) {
    start({{"test_dummy", "test_dummy", "test_dummy"}});
    int stunned = 0;
    // Four quakes on three enemies give twelve chances of a stun. At 5 damage a quake each enemy
    // loses 20 of its 40 health, so all of them live through the loop.
    for (int attempt = 0; attempt < 4; attempt++) {
        // Holds the quake's display back, so that the stuns can be seen on the enemies before they
        // are applied.
        game->actionQueued();
        cast("earthquake");
        std::vector<Buff*> stuns;
        for (Enemy* e : game->getEnemies())
            if (Buff* s = e->getBuffByType(kBuffType_Stun)) stuns.push_back(s);
        for (Buff* s : stuns)
            EXPECT_FALSE(s->applied);
        game->actionDone();
        ASSERT_TRUE(settle());
        for (Buff* s : stuns)
            EXPECT_TRUE(s->applied);
        stunned += static_cast<int>(stuns.size());
        for (Enemy* e : game->getEnemies()) {
            EXPECT_EQ(e->shownHealth, e->health);
            // A stun left over from this attempt would be counted again in the next one.
            e->clearBuffs();
        }
    }
    // The stun is a matter of chance, so neither none nor all twelve is accepted.
    EXPECT_GT(stunned, 0) << "twelve coins without one odd draw";
    EXPECT_LT(stunned, 12);
}

TEST_F(SpellEffectTest, BoardSpellsChangeOnlyGemsOutsideTheChain) {
    // Runs through the gem types 1 to 4 in turn, up each column and on into the next. None of them
    // is gold, so any gold counted later was made by the spell.
    auto mixed = [](int c, int r) { return static_cast<GemType>(1 + (c * 5 + r) % 4); };
    start({{"test_dummy"}});

    setBoard(mixed);
    // Counted before the cast, so that every gem which disappears from one kind can be found again
    // in the other.
    int water = countOutsideChain(kGemType_Water), air = countOutsideChain(kGemType_Air);
    cast("evaporate");
    EXPECT_EQ(countOutsideChain(kGemType_Water), 0);
    EXPECT_EQ(countOutsideChain(kGemType_Air), air + water);

    setBoard(mixed);
    int earth = countOutsideChain(kGemType_Earth), fire = countOutsideChain(kGemType_Fire);
    cast("forest_fire");
    EXPECT_EQ(countOutsideChain(kGemType_Earth), 0);
    EXPECT_EQ(countOutsideChain(kGemType_Fire), fire + earth);

    setBoard(mixed);
    earth = countOutsideChain(kGemType_Earth);
    cast("fertilise");
    EXPECT_EQ(countOutsideChain(kGemType_Earth), 0);
    EXPECT_EQ(countOutsideChain(kGemType_Gold), earth);

    for (auto [name, added] :
         {std::pair<const char*, int>{"crystalise", 8}, {"nature_call", 3}, {"smelt", 1}}) {
        SCOPED_TRACE(name);
        setBoard(mixed);
        cast(name);
        EXPECT_EQ(countOutsideChain(kGemType_Gold), added);
        ASSERT_TRUE(settle());
        // Undoes the damage some of these spells deal, so that it does not add up over the loop.
        enemy(0)->health = enemy(0)->shownHealth = 40;
    }
    setBoard(mixed);
    cast("purify");
    int gold = countOutsideChain(kGemType_Gold);
    // Purify makes a varying number of gold gems, hence a range instead of an exact count.
    EXPECT_TRUE(gold >= 1 && gold <= 3) << gold;
    ASSERT_TRUE(settle());
}

TEST_F(SpellEffectTest, FireCleanseAndFountainCountTheGemsTheyDestroy) {
    start({{"test_dummy"}});
    // Column 4 is fire, column 3 water; the chain's own fire gems are spared.
    auto board = [](int c, int) { return c == 4 ? kGemType_Fire : c == 3 ? kGemType_Water : kGemType_Fire; };
    setBoard(board);
    int fire = countOutsideChain(kGemType_Fire);
    cast("fire_cleanse");
    // Columns 0, 1, 2 and 4 hold 20 fire gems, of which 3 belong to the chain. The other 17 deal 2
    // each, 34 in all, and leave the target at 6.
    EXPECT_EQ(enemy(0)->health, 40 - 2 * fire);
    ASSERT_TRUE(settle());

    setBoard(board);
    wizard()->health = wizard()->shownHealth = 10;
    cast("fountain_of_youth");
    EXPECT_EQ(wizard()->health, 20) << "five water gems heal two each";
    // Column 3 has the five water gems, so 10 + 5 * 2 = 20. Unlike most healing, the shown value
    // follows without waiting for settle().
    EXPECT_EQ(wizard()->shownHealth, 20) << "shown at once";

    // With no fire to destroy the damage is 0, but the display still has to run through and let
    // the queue become idle.
    setBoard([](int, int) { return kGemType_Water; });
    cast("fire_cleanse");
    ASSERT_TRUE(settle());
    EXPECT_EQ(enemy(0)->shownHealth, enemy(0)->health) << "a shot of nothing";
}

TEST_F(SpellEffectTest, WhispersCastsTheOtherSpellsAndClearsTheAir) {
    start({{"test_dummy"}}, {"whispers_in_the_wind", "fireball", "firewisp"});
    setBoard([](int c, int r) { return static_cast<GemType>(1 + (c * 5 + r) % 4); });
    ASSERT_GT(countOutsideChain(kGemType_Air), 0);
    Spell* whispers = spell("whispers_in_the_wind");
    // The player's chain is freed when the cast returns, before the whispered spells are shown.
    std::vector<Chain>* drawn = new std::vector<Chain>{
        {2, 0, kGemType_Air, nullptr}, {1, 0, kGemType_Air, nullptr}, {0, 0, kGemType_Air, nullptr}};
    (*drawn)[0].next = &(*drawn)[1];
    (*drawn)[1].next = &(*drawn)[2];
    // Keeps the whispered spells waiting, so the chain below is freed before any of them is shown.
    game->actionQueued();
    DoSpell::run(game, whispers, drawn->data(), true);
    // From here on nothing in the queue may still point into the chain.
    delete drawn;
    EXPECT_EQ(countOutsideChain(kGemType_Air), 0) << "the air goes at once";
    EXPECT_EQ(enemy(0)->health, 40 - 9 - 6) << "the other spells take effect at once";
    EXPECT_EQ(enemy(0)->shownHealth, 40) << "and are shown behind what is in flight";
    game->actionDone();
    ASSERT_TRUE(settle());
    EXPECT_EQ(enemy(0)->health, 40 - 9 - 6);
    EXPECT_EQ(enemy(0)->shownHealth, 40 - 9 - 6);
}

TEST_F(SpellEffectTest, AMonsterTheWhisperedSpellsKillNeverActs) {
    // The archer shoots every turn; fireball and firewisp kill it between them, whatever their order.
    start({{"test_archer"}}, {"whispers_in_the_wind", "fireball", "firewisp"});
    // Exactly the 9 of fireball plus the 6 of firewisp: neither kills alone, and both together
    // leave 0 in either order.
    enemy(0)->health = enemy(0)->shownHealth = 15;
    DoSpell::run(game, spell("whispers_in_the_wind"), line(kGemType_Air, 3), true);
    // DoSpell::run does not end the turn, so the enemy turn in which the archer would shoot is
    // started here.
    game->onWizardTurnOver();
    EXPECT_EQ(enemy(0)->health, 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(wizard()->health, 30);
    EXPECT_EQ(enemy(0)->shownHealth, 0);
}

TEST_F(SpellEffectTest, TheBattleEndsOnlyOnceEveryWhisperedSpellIsShown) {
    start({{"test_dummy"}}, {"whispers_in_the_wind", "fireball", "firewisp"});
    enemy(0)->health = enemy(0)->shownHealth = 15;
    // Something in flight: both whispered spells wait in the queue, and the battle's end behind them.
    game->actionQueued();
    DoSpell::run(game, spell("whispers_in_the_wind"), line(kGemType_Air, 3), true);
    game->onWizardTurnOver();
    ASSERT_EQ(enemy(0)->health, 0);
    game->actionDone();
    // Steps one tick at a time and stops as soon as the dialog appears, so that the shown health
    // is read at that moment. The limit is a minute of play.
    for (int i = 0; i < 60 * 60 && !game->getDialog(); i++)
        lx::Director::get()->tick();
    ASSERT_NE(game->getDialog(), nullptr) << "the battle was won";
    EXPECT_EQ(enemy(0)->shownHealth, 0) << "both shots had landed when the end was shown";
}

TEST_F(SpellEffectTest, AWhisperedSpellWithNoOneLeftStandingIsSkipped) {
    start({{"test_dummy"}}, {"whispers_in_the_wind", "fireball", "firewisp", "heal"});
    enemy(0)->health = enemy(0)->shownHealth = 6;
    wizard()->health = wizard()->shownHealth = 10;
    DoSpell::run(game, spell("whispers_in_the_wind"), line(kGemType_Air, 3), true);
    // Whichever damage spell comes first kills; what follows it finds no one standing.
    EXPECT_TRUE(enemy(0)->health == -3 || enemy(0)->health == 0) << enemy(0)->health;
    // Heal adds its 7 only if it comes before the kill; after it, the wizard stays at 10.
    EXPECT_TRUE(wizard()->health == 10 || wizard()->health == 17) << wizard()->health;
    ASSERT_TRUE(settle());
    EXPECT_EQ(enemy(0)->shownHealth, enemy(0)->health);
    EXPECT_EQ(wizard()->shownHealth, wizard()->health);
}

TEST_F(SpellEffectTest, KingsCourtRepeatsTheNextCastButNotItself) {
    start({{"test_dummy", "test_dummy"}});
    cast("channel");
    // The channel must have settled with no effect on the enemies before the next cast uses its
    // buff.
    ASSERT_TRUE(settle());
    EXPECT_EQ(enemy(0)->health, 40);
    enemy(0)->health = enemy(0)->shownHealth = 10;
    cast("fireball");
    // The first repeat finds the target still standing at 1; the second moves on to the next enemy.
    EXPECT_EQ(enemy(0)->health, 10 - 9 - 9);
    // Three fireballs are shot in all, the cast and two repeats. The first two take enemy 0 from
    // 10 to 1 and then to -8, and the third hits enemy 1.
    EXPECT_EQ(enemy(1)->health, 40 - 9);
    ASSERT_TRUE(settle());
    EXPECT_EQ(enemy(1)->shownHealth, 31);
}

} // namespace
