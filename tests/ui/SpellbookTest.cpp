// The spellbook: pages, equipping by dragging tiles, moving and removing equipped pictures.
#include "ScreenFixture.h"

#include "data/SaveData.h"
#include "data/Spell.h"
#include "data/SpellManager.h"
#include "presentation/SoundManager.h"
#include "ui/Dialog.h"
#include "ui/SpellBlob.h"
#include "ui/SpellSockets.h"
#include "ui/Spellbook.h"

#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/UserSettings.h"

namespace {

Spellbook* book() {
    // The cast is unchecked, so it relies on the controller holding a Spellbook for this state.
    return static_cast<Spellbook*>(GameController::get()->getScreen(kState_Spellbook));
}

// Learns the first spells in catalogue order. A failed assertion returns from this helper only,
// and the calling test goes on with nothing learned.
void learn(int count) {
    const std::vector<Spell*>& all = SpellManager::get()->getSpells();
    ASSERT_GE(int(all.size()), count);
    for (int i = 0; i < count; ++i)
        SaveData::addSpell(all[i]->getId());
}

class SpellbookTest : public ScreenTest {
  protected:
    // Tests write their save before calling this, so the screen is entered with the state under
    // test in place. Settling lets finite actions end before positions are read.
    void open() {
        controller()->setState(kState_Spellbook);
        settle();
    }
    lx::Vec2 slot(int i) { return element("slot:" + std::to_string(i)); }
};

} // namespace

TEST_F(SpellbookTest, OnePageMoreThanFitsShowsTheArrowsAndTheLabel) {
    // Taken from the layout and the screen width instead of a fixed number, so the test follows a
    // change in either.
    int perPage = Spellbook::tilesPerPage(book()->getLayout(), visible().width);
    ASSERT_GT(perPage, 0);
    learn(perPage + 1);
    open();
    EXPECT_EQ(book()->getPageLabel()->getString(), "1/2");
    EXPECT_TRUE(book()->getPageLabel()->isVisible());
    EXPECT_TRUE(book()->getPrevArrow()->isVisible());
    // The arrow that leads nowhere is dimmed to 125 but stays visible; the usable one is at full
    // opacity.
    EXPECT_EQ(book()->getPrevArrow()->getOpacity(), 125);
    EXPECT_EQ(book()->getNextArrow()->getOpacity(), 255);
    EXPECT_EQ(int(book()->getBlobs().size()), perPage);
    // Kept from the first page, to compare with the single tile of the second.
    lx::Vec2 topLeft = book()->getBlobs().front()->getPosition();

    tap(element("button:prev"));
    EXPECT_EQ(book()->getPage(), 0) << "the first page stays";
    tap(element("button:next"));
    EXPECT_EQ(book()->getPage(), 1);
    EXPECT_EQ(book()->getPageLabel()->getString(), "2/2");
    ASSERT_EQ(book()->getBlobs().size(), 1u);
    EXPECT_EQ(book()->getBlobs().front()->getPosition(), topLeft) << "the lone tile sits at the top left";
    EXPECT_EQ(book()->getNextArrow()->getOpacity(), 125);
    // Another tap on the last page must not wrap round to page 0 or run past the end.
    tap(element("button:next"));
    EXPECT_EQ(book()->getPage(), 1);
}

TEST_F(SpellbookTest, LongNamesSideBySideDoNotRunIntoEachOther) {
    for (const char* name : {"dragon_breath", "whispers_in_the_wind", "fountain_of_youth", "heal"})
        SaveData::addSpell(name);
    open();
    const std::vector<SpellBlob*>& tiles = book()->getBlobs();
    ASSERT_EQ(tiles.size(), 4u);
    // Compares tiles 0 with 1 and 1 with 2. The fourth tile is left out here and serves the font
    // size check below.
    for (size_t i = 0; i + 1 < 3; ++i) {
        lx::Label* left = tiles[i]->getNameLabel();
        lx::Label* right = tiles[i + 1]->getNameLabel();
        ASSERT_TRUE(left && right);
        // Takes each label as centred on its tile: tiles at x 100 and 200 with labels 80 and 90
        // wide end at 140 and start at 155, which passes.
        float leftEnd = tiles[i]->getPositionX() + left->getContentSize().width / 2;
        float rightStart = tiles[i + 1]->getPositionX() - right->getContentSize().width / 2;
        EXPECT_LT(leftEnd, rightStart) << left->getString() << " runs into " << right->getString();
    }
    EXPECT_EQ(tiles[3]->getNameLabel()->getFontSize(), 12) << "a short name keeps its size";
}

TEST_F(SpellbookTest, AFullPageOrLessHidesTheArrowsAndTheLabel) {
    // Exactly one full page is the boundary case, where a page count rounded up too far would show
    // an empty second page.
    learn(Spellbook::tilesPerPage(book()->getLayout(), visible().width));
    open();
    EXPECT_FALSE(book()->getPageLabel()->isVisible());
    EXPECT_FALSE(book()->getPrevArrow()->isVisible());
    EXPECT_FALSE(book()->getNextArrow()->isVisible());
}

TEST_F(SpellbookTest, GotoPageWithSpellShowsItsPage) {
    int perPage = Spellbook::tilesPerPage(book()->getLayout(), visible().width);
    learn(perPage + 1);
    open();
    std::string last = SaveData::getSpells().back();
    book()->gotoPageWithSpell(last);
    EXPECT_EQ(book()->getPage(), 1);
    // Asked from page 1 on purpose: from page 0, an unknown id that reset the book to its first
    // page would go unnoticed.
    book()->gotoPageWithSpell("no-such-spell");
    EXPECT_EQ(book()->getPage(), 1);
    book()->gotoPageWithSpell(SaveData::getSpells().front());
    EXPECT_EQ(book()->getPage(), 0);
}

TEST_F(SpellbookTest, DroppingATileOnASlotEquipsIt) {
    learn(2);
    std::string first = SaveData::getSpells()[0];
    // Slot 0 is filled beforehand to show that a drop on slot 4 leaves the other slot alone.
    SaveData::setEquippedSpellAt(0, first);
    open();
    std::string second = SaveData::getSpells()[1];
    SpellBlob* tile = book()->getBlobs()[1];
    ASSERT_EQ(tile->getSpell()->getId(), second);
    EXPECT_TRUE(tile->getFullIcon()->isVisible());

    drag({element("tile:" + second), slot(4)});
    EXPECT_EQ(SaveData::getEquippedSpellAt(4), second);
    EXPECT_EQ(SaveData::getEquippedSpellAt(0), first);
    // Asks the book for the tile again instead of using the earlier pointer, so the check holds
    // even if the drop rebuilt the tiles.
    EXPECT_FALSE(book()->getBlobs()[1]->getFullIcon()->isVisible());
    EXPECT_TRUE(book()->getBlobs()[1]->getDimIcon()->isVisible());
    lx::Vec2 picture = element("equipped:4");
    EXPECT_NEAR(picture.x, slot(4).x, 0.5f);
    EXPECT_NEAR(picture.y, slot(4).y, 0.5f);
    EXPECT_GT(picture.x, visible().width / 2) << "the right column's middle slot";

    // The same spell dropped on slot 0 leaves slot 4.
    drag({element("equipped:4"), slot(0)});
    // Slot 0 held the first spell until now, so this drop also shows that the newcomer replaces
    // the occupant.
    EXPECT_EQ(SaveData::getEquippedSpellAt(0), second);
    EXPECT_EQ(SaveData::getEquippedSpellAt(4), "");
}

TEST_F(SpellbookTest, DraggingLightsEverySocketAndTheOneUnderTheFingerMost) {
    learn(2);
    SaveData::setEquippedSpellAt(0, SaveData::getSpells()[0]);
    open();
    SpellSockets* sockets = book()->getSockets();
    ASSERT_NE(sockets, nullptr);
    using Light = SpellSockets::Light;
    auto lights = [&] {
        std::vector<Light> out;
        for (int i = 0; i < SpellSockets::kSlots; ++i)
            out.push_back(sockets->lightOf(i));
        return out;
    };
    EXPECT_EQ(lights(), std::vector<Light>(6, Light::Off)) << "dark until something is dragged";

    // A tile held over slot 4, then an equipped picture held over slot 2: the lit target is the slot
    // the drop would take.
    lx::TouchDispatcher* touches = lx::Director::get()->getTouchDispatcher();
    std::string spell = SaveData::getSpells()[1];
    // The order matters: the second pass picks up the picture that the first one dropped on slot 4
    // and carries the same spell on to slot 2.
    for (auto [from, target] : {std::pair<std::string, int>("tile:" + spell, 4), {"equipped:4", 2}}) {
        lx::Vec2 at = element(from);
        touches->touchBegan(0, at);
        tick();
        // The moves are sent by hand because drag() lifts the finger at the end, while the lights
        // have to be read with it still down. The last move, k = 40, lands on the slot's centre.
        for (int k = 1; k <= 40; ++k) {
            touches->touchMoved(0, at + (slot(target) - at) * (float(k) / 40));
            tick();
        }
        std::vector<Light> expected(6, Light::Ready);
        expected[size_t(target)] = Light::Target;
        EXPECT_EQ(lights(), expected) << from;
        touches->touchEnded(0, slot(target));
        tick();
        EXPECT_EQ(lights(), std::vector<Light>(6, Light::Off)) << "dark again after the drop";
        EXPECT_EQ(SaveData::getEquippedSpellAt(target), spell);
    }
}

TEST_F(SpellbookTest, OnePageShowsTheOrnamentInsteadOfTheCounter) {
    learn(1);
    open();
    EXPECT_TRUE(book()->getFlourish()->isVisible());
    EXPECT_FALSE(book()->getPageLabel()->isVisible());
}

TEST_F(SpellbookTest, AnEquippedSpellTheCatalogueLacksIsNamedAndShowsNoPicture) {
    learn(1);
    SaveData::setEquippedSpellAt(0, SaveData::getSpells()[0]);
    SaveData::setEquippedSpellAt(3, "no_such_spell");
    ::testing::internal::CaptureStdout();
    // Capturing has to start before the screen opens, since the message naming the unknown spell
    // is expected during the opening.
    open();
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("no_such_spell"), std::string::npos) << out;
    EXPECT_TRUE(hasElement("equipped:0"));
    EXPECT_FALSE(hasElement("equipped:3"));
}

TEST_F(SpellbookTest, AnEquippedSpellsTileCannotBeDraggedAndATapDescribesIt) {
    learn(1);
    std::string spell = SaveData::getSpells()[0];
    SaveData::setEquippedSpellAt(2, spell);
    open();
    // Slot 5 is empty, so the refusal comes from the spell being equipped already and not from an
    // occupied target.
    drag({element("tile:" + spell), slot(5)});
    EXPECT_EQ(SaveData::getEquippedSpellAt(5), "");
    EXPECT_EQ(SaveData::getEquippedSpellAt(2), spell);
    // Gives a dialog time to appear before the check that the refused drag opened none.
    settle();
    EXPECT_TRUE(controller()->getDialogs().empty());
    tap(element("tile:" + spell));
    ASSERT_EQ(controller()->getDialogs().size(), 1u);
    EXPECT_EQ(controller()->getDialogs().back()->getClassName(), "SpellInfoDialog");
}

TEST_F(SpellbookTest, EquippedPicturesMoveUnequipOrDescribe) {
    learn(1);
    std::string spell = SaveData::getSpells()[0];
    SaveData::setEquippedSpellAt(1, spell);
    open();
    lx::Vec2 from = element("equipped:1");

    // Four points make a single move in drag(), short enough to count as a tap and not as a move
    // to another slot.
    drag({from, from + lx::Vec2(4, 0)});
    ASSERT_EQ(controller()->getDialogs().size(), 1u) << "a short tap shows the description";
    EXPECT_EQ(element("equipped:1"), from) << "and puts the picture back";
    // A tap in the middle of the screen closes the description, and settling lets it go before the
    // next drag begins.
    tap(lx::Vec2(visible().width / 2, visible().height / 2));
    settle();
    ASSERT_TRUE(controller()->getDialogs().empty());

    drag({from, slot(3)});
    EXPECT_EQ(SaveData::getEquippedSpellAt(3), spell);
    EXPECT_EQ(SaveData::getEquippedSpellAt(1), "");

    // This point lies away from the slots, so letting go there unequips the spell. All six slots
    // are then checked, in case it landed in another one.
    drag({element("equipped:3"), lx::Vec2(visible().width / 2, book()->getLayout().columnHeight / 2)});
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(SaveData::getEquippedSpellAt(i), "") << i;
    EXPECT_TRUE(book()->getBlobs()[0]->getFullIcon()->isVisible());
}

TEST_F(SpellbookTest, WhileDraggingIsOffATouchDescribesAndNothingMoves) {
    learn(1);
    std::string spell = SaveData::getSpells()[0];
    open();
    // The flag is static and shared by every tile, so it outlives the test. It is set back before
    // the checks, because a failed assertion would return early and leave dragging off for later
    // tests.
    SpellBlob::draggingAllowed = false;
    drag({element("tile:" + spell), slot(0)});
    SpellBlob::draggingAllowed = true;
    EXPECT_EQ(SaveData::getEquippedSpellAt(0), "");
    ASSERT_EQ(controller()->getDialogs().size(), 1u);
    EXPECT_EQ(controller()->getDialogs().back()->getClassName(), "SpellInfoDialog");
}

TEST_F(SpellbookTest, TheFrameButtonsAnswerOnlyOnTheBattle) {
    open();
    // Remembered instead of assumed, so the test works whether the sound starts muted or not.
    bool muted = SoundManager::get()->getMute();
    tap(element("button:mute"));
    tap(element("button:map"));
    settle();
    EXPECT_EQ(SoundManager::get()->getMute(), muted);
    EXPECT_EQ(controller()->getState(), kState_Spellbook);

    // The same frame on the battle screen answers.
    controller()->setState(kState_Game);
    settle();
    tap(element("button:mute"));
    EXPECT_NE(SoundManager::get()->getMute(), muted);
    // The second tap checks the way back and also leaves the sound as the test found it.
    tap(element("button:mute"));
    EXPECT_EQ(SoundManager::get()->getMute(), muted);
}

TEST_F(SpellbookTest, ADamagedSaveRepeatingASpellShowsItOnceAndEquipsItOnce) {
    learn(2);
    std::vector<std::string> names = SaveData::getSpells();
    // Written straight to the settings keys, so the repeats get in without passing through
    // SaveData's setters. The inventory holds three entries but only two different spells, hence
    // two tiles.
    lx::UserSettings::get()->setString("spell-inventory", names[0] + "," + names[1] + "," + names[0]);
    lx::UserSettings::get()->setString("spell-equipped-0", names[0]);
    lx::UserSettings::get()->setString("spell-equipped-2", names[0]);
    open();
    EXPECT_EQ(book()->getBlobs().size(), 2u);
    // Of two slots naming the same spell, the lower one keeps it and the later one shows no
    // picture.
    EXPECT_TRUE(hasElement("equipped:0"));
    EXPECT_FALSE(hasElement("equipped:2"));
}
