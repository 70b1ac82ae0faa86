/*
 * Covers what a character carries between turns: its buffs, its health with the separate shown
 * value, and the tints and pictures that go with them. A buff starts as a plain object, joins a
 * character through addBuff, counts down in tickBuffs and leaves by running out, by removal or
 * with its owner. Tests change the rules first and then run ticks, because colours, stars and
 * pictures follow over several frames. Raw buff pointers are usable only until the character
 * deletes them.
 */
#include "BattleFixture.h"

#include "presentation/Shaders.h"

#include "engine/nodes/Sprite.h"

namespace {

using CharacterTest = BattleTest;

TEST_F(CharacterTest, BuffFactoriesCarryTheirKindTurnsAndCharges) {
    struct Case {
        // These buffs are not given to a character, so the test owns them and deletes each at the
        // end of its loop pass.
        Buff* buff;
        BuffType type;
        int turns, charges;
        bool icon;
    };
    // Turns and charges are separate limits, and -1 stands where a buff has no such limit. Freeze
    // is ended by charges and takes their number from its argument, so 3 gives 3; fury is ended by
    // turns and starts at 2.
    Case cases[] = {
        {Buff::createMudshield(), kBuffType_Mudshield, -1, 2, true},
        {Buff::createFreeze(3), kBuffType_Freeze, -1, 3, false},
        {Buff::createStun(), kBuffType_Stun, -1, 1, false},
        {Buff::createFury(), kBuffType_Fury, 2, -1, false},
        {Buff::createKingsCourt(), kBuffType_KingsCourt, 2, -1, false},
        {Buff::createPhasing(), kBuffType_Phasing, 1, -1, false},
        {Buff::createFocus(), kBuffType_Focus, -1, -1, true},
        {Buff::createSpellFocus(), kBuffType_SpellFocus, 8, -1, false},
        {Buff::createChargeBolt(), kBuffType_ChargeBolt, -1, -1, false},
        {Buff::createPoison(), kBuffType_Poison, -1, -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.buff->type, c.type);
        EXPECT_EQ(c.buff->turns, c.turns) << c.type;
        EXPECT_EQ(c.buff->charges, c.charges) << c.type;
        EXPECT_EQ(!c.buff->icon.empty(), c.icon) << c.type;
        EXPECT_FALSE(c.buff->applied);
        EXPECT_EQ(c.buff->priority, 1);
        delete c.buff;
    }
    // A value that matches no kind gives null, so callers have to check the result.
    EXPECT_EQ(Buff::createOfType(11), nullptr);
}

TEST_F(CharacterTest, ASecondFuryReplacesTheFirstAndKeepsTheTint) {
    start({{"test_dummy"}});
    wizard()->addBuff(Buff::createFury(), true);
    wizard()->addBuff(Buff::createFury(), true);
    ASSERT_EQ(wizard()->buffs.size(), 1u);
    EXPECT_EQ(wizard()->buffs[0]->type, kBuffType_Fury);
    // Twelve ticks are 0.2 seconds, by which time the tint has reached its full colour. The second
    // fury must not let the removal of the first turn it back to white.
    ticks(12);
    EXPECT_EQ(wizard()->node->getColor(), lx::Color3B(255, 125, 125));
    // The tint stays while a fury is held, past the one-second hold of the sequence.
    ticks(120);
    EXPECT_EQ(wizard()->node->getColor(), lx::Color3B(255, 125, 125));
}

TEST_F(CharacterTest, AStunRemovedBeforeItWasAppliedShowsAndLeavesAtApply) {
    start({{"test_dummy"}});
    Enemy* e = enemy(0);
    // The stars are placed beside the figure, in its parent, so the parent's child count shows
    // when they come and go.
    lx::Node* stage = e->node->getParent();
    size_t before = stage->getChildrenCount();
    Buff* stun = Buff::createStun();
    // With false the buff is held but not yet applied. Removing it now takes it off the list but
    // cannot delete it, because the later apply still needs the object; removePending carries the
    // removal over to that call. After apply the pointer must not be used again.
    e->addBuff(stun, false);
    e->removeBuff(stun);
    EXPECT_TRUE(e->buffs.empty());
    EXPECT_TRUE(stun->removePending);
    EXPECT_EQ(stage->getChildrenCount(), before) << "no stars before apply";
    stun->apply(e); // shows the stars, removes them at once and deletes the buff
    ticks(100);
    EXPECT_EQ(stage->getChildrenCount(), before) << "the stars faded away and removed themselves";
}

TEST_F(CharacterTest, TickBuffsRemovesBuffsThatRunOutAndLeavesTheOthers) {
    start({{"test_dummy"}});
    wizard()->addBuff(Buff::createPhasing(), true);
    wizard()->addBuff(Buff::createFury(), true);
    wizard()->addBuff(Buff::createMudshield(), true);
    // Phasing goes from 1 to 0 and leaves, fury goes from 2 to 1, and the mudshield has no turns
    // to count. Phasing stood first in the list, so its removal during the pass must not make the
    // pass skip fury. The second tick then ends fury.
    wizard()->tickBuffs();
    ASSERT_EQ(wizard()->buffs.size(), 2u);
    EXPECT_EQ(wizard()->buffs[0]->type, kBuffType_Fury);
    EXPECT_EQ(wizard()->buffs[0]->turns, 1);
    EXPECT_EQ(wizard()->buffs[1]->type, kBuffType_Mudshield);
    wizard()->tickBuffs();
    ASSERT_EQ(wizard()->buffs.size(), 1u);
    EXPECT_EQ(wizard()->buffs[0]->type, kBuffType_Mudshield);
}

TEST_F(CharacterTest, IconsAreCentredAsIfEveryBuffHadOne) {
    start({{"test_dummy"}});
    wizard()->addBuff(Buff::createFury(), true);
    wizard()->addBuff(Buff::createFocus(), true);
    wizard()->addBuff(Buff::createPhasing(), true);
    // Fury and phasing have no icon, so three buffs give one child. Its place is still worked out
    // from all three, which is why adding a buff without an icon can move the others.
    ASSERT_EQ(wizard()->buffRow->getChildrenCount(), 1u);
    EXPECT_FLOAT_EQ(wizard()->buffRow->getChildren()[0]->getPositionX(), 57.5f);
}

TEST_F(CharacterTest, EnemyTakesItsMonstersValuesAndItsSkeletonsOffsets) {
    start({{"test_hound", "test_dummy", "test_mender"}});
    struct Case {
        int index;
        lx::Vec2 head;
        bool animal;
    };
    // The order of the cases is the order of the names in the wave, which also sets each enemy's
    // index.
    for (Case c : {Case{0, {-30, 60}, true}, Case{1, {-18, 85}, false}, Case{2, {-4, 115}, false}}) {
        Enemy* e = enemy(c.index);
        EXPECT_EQ(e->headOffset, c.head) << c.index;
        EXPECT_EQ(e->isAnimal, c.animal) << c.index;
        EXPECT_FLOAT_EQ(e->height, 81);
        EXPECT_EQ(e->index, c.index);
        EXPECT_EQ(e->health, 40);
        EXPECT_EQ(e->shownHealth, 40);
    }
    EXPECT_EQ(enemy(1)->attackClock, 99);
}

TEST_F(CharacterTest, HealIsCappedAndSilentHealLeavesTheShownValue) {
    start({{"test_dummy"}});
    // The wizard's maximum is 30, so from 25 a heal of 10 restores 5, and the return value is that
    // real gain. The second call has to start from 25 again, or it would find him full and return
    // 0.
    wizard()->health = wizard()->shownHealth = 25;
    EXPECT_EQ(wizard()->heal(10, kColor_HealText, false), 5);
    EXPECT_EQ(wizard()->health, 30);
    EXPECT_EQ(wizard()->shownHealth, 30);
    wizard()->health = wizard()->shownHealth = 25;
    // The silent heal raises the rule value only; whoever asks for it has to bring shownHealth up
    // to date later.
    EXPECT_EQ(wizard()->heal(10, kColor_HealText, true), 5);
    EXPECT_EQ(wizard()->health, 30);
    EXPECT_EQ(wizard()->shownHealth, 25);
}

TEST_F(CharacterTest, AStruckWizardIsDrawnRedForAsLongAsHisHitTintRuns) {
    start({{"test_dummy"}});
    ticks(130); // the wave's fade back from grey is over
    lx::Node* figure = wizard()->node;
    ASSERT_EQ(figure->getProgramState(), nullptr);
    // The hit program depends on both the character and the colour: the wizard struck in the
    // normal damage colour gets it, while the two cases further down do not.
    wizard()->damageEffect(3, kColor_DamageText);
    ASSERT_NE(figure->getProgramState(), nullptr);
    EXPECT_EQ(figure->getProgramState()->getProgram(), Shaders::hit());
    // The tint is near its deepest at 13 ticks and over by 26. The program has to go at the same
    // time as the tint, or he would stay red after his colour is white again.
    ticks(13);
    EXPECT_LT(figure->getColor().b, 100) << "the rules' tint still runs underneath";
    EXPECT_EQ(figure->getProgramState()->getProgram(), Shaders::hit());
    ticks(13);
    EXPECT_EQ(figure->getColor(), lx::Color3B::white());
    EXPECT_EQ(figure->getProgramState(), nullptr) << "the plain program is back";

    struct Case {
        const char* what;
        Character* struck;
        lx::Color3B colour;
    } others[] = {{"a dart keeps its own colour", wizard(), kColor_DamageTextAlt},
                  {"a monster keeps its tint", enemy(0), kColor_DamageText}};
    for (const Case& c : others) {
        c.struck->damageEffect(3, c.colour);
        EXPECT_EQ(c.struck->node->getProgramState(), nullptr) << c.what;
        // Lets this tint end before the next case or the grey fade starts, so that no earlier
        // effect is still running on the figure.
        ticks(30);
    }

    // Struck as the battle ends, he fades to grey with the rest of the backdrop.
    game->getScenery()->greyscaleMode(true);
    // The grey state is remembered as a pointer, so the check after the hit proves that it was
    // neither replaced when the tint began nor cleared when it ended.
    lx::ProgramState* grey = figure->getProgramState();
    wizard()->damageEffect(3, kColor_DamageText);
    ticks(30);
    EXPECT_EQ(figure->getProgramState(), grey);
}

TEST_F(CharacterTest, TheShieldPictureLeavesWithItsBuff) {
    start({{"test_dummy"}});
    Buff* shield = Buff::createMudshield();
    ASSERT_NE(shield->iconSprite, nullptr);
    // The extra reference keeps the picture alive after it is taken off the screen; without it,
    // reading its parent could touch a freed sprite.
    lx::RefPtr<lx::Sprite> picture(shield->iconSprite);
    game->addChild(picture.get());
    wizard()->addBuff(shield, true);
    wizard()->clearBuffs();
    EXPECT_NE(picture->getParent(), nullptr) << "it fades away first";
    // The fade is over within 13 ticks, a little more than 0.2 seconds.
    ticks(13);
    EXPECT_EQ(picture->getParent(), nullptr);

    // Deleted with its character, the buff takes its picture off the screen at once.
    Buff* second = Buff::createMudshield();
    lx::RefPtr<lx::Sprite> other(second->iconSprite);
    game->addChild(other.get());
    wizard()->addBuff(second, true);
    // Setting up again deletes the old wizard together with his buffs, so second is dangling from
    // here on and only the held picture may be read. No ticks run before the check, because the
    // picture must leave without a fade.
    game->setup();
    EXPECT_EQ(other->getParent(), nullptr);
}

} // namespace
