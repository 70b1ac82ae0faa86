// Dialogs, banners and the level dialog: how taps close them, what they show and where.
#include "ScreenFixture.h"

#include "data/LevelManager.h"
#include "data/SaveData.h"
#include "data/SpellManager.h"
#include "presentation/SoundManager.h"
#include "shell/Screen.h"
#include "ui/Banner.h"
#include "ui/Dialog.h"
#include "ui/GotoMapConfirmationDialog.h"
#include "ui/OptionsDialog.h"
#include "ui/Popup.h"
#include "ui/PreLevelDialog.h"
#include "ui/SpellBlob.h"
#include "ui/TextBox.h"
#include "ui/TutorialHook.h"

#include "engine/nodes/Label.h"

#include <algorithm>

namespace {

// A level of the catalogue with the given rewards (the catalogue keeps its own levels untouched).
RoundDef levelWithRewards(const std::vector<std::string>& rewards) {
    // The level is copied by value, so changing its rewards leaves the shared definition alone.
    // The copy keeps the name of the first level, and with it that level's saved result.
    RoundDef level = *LevelManager::get()->levels.front();
    level.rewards = rewards;
    return level;
}

} // namespace

TEST_F(ScreenTest, BannerUpperCasesAsciiLettersOnly) {
    // The two bytes c3 a9 are one accented letter in UTF-8. They must pass through unchanged, as
    // altering single bytes of a longer character could break the text.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"fire ball", "FIRE BALL"},
                 {"Level 10: the END", "LEVEL 10: THE END"},
                 {"caf\xc3\xa9", "CAF\xc3\xa9"},
                 {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(Banner::upperCase(c.in), c.out) << c.in;
    Banner* banner = Banner::create("hello", 0);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->getLabel()->getString(), "HELLO");
}

TEST_F(ScreenTest, BannerFitsItsTextOrShrinksIt) {
    // A width of 0 sets no limit: the banner grows to its text plus 35 points and keeps the full
    // font size.
    Banner* natural = Banner::create("The Graveyard", 0);
    ASSERT_TRUE(natural);
    float textWidth = natural->getLabel()->getContentSize().width;
    EXPECT_FLOAT_EQ(natural->getContentSize().width, textWidth + 35);
    EXPECT_FLOAT_EQ(natural->getContentSize().height, kBannerHeight);
    EXPECT_FLOAT_EQ(natural->getLabel()->getFontSize(), kBannerFontSize);

    // Leaves 70% of the text's width plus the same 35 points. For a text 100 wide that is 105
    // against a natural 135, so the font has to shrink.
    float narrow = textWidth * 0.7f + 35;
    Banner* shrunk = Banner::create("The Graveyard", narrow);
    ASSERT_TRUE(shrunk);
    float size = shrunk->getLabel()->getFontSize();
    EXPECT_LT(size, kBannerFontSize);
    EXPECT_EQ(int(kBannerFontSize - size) % 2, 0) << "steps of 2 points";
    EXPECT_LE(shrunk->getLabel()->getContentSize().width + 35, narrow);
    EXPECT_FLOAT_EQ(shrunk->getContentSize().width, narrow);
    // One step larger would not have fitted.
    Banner* probe = Banner::create("The Graveyard", 0);
    probe->getLabel()->setFontSize(size + 2);
    EXPECT_GT(probe->getLabel()->getContentSize().width + 35, narrow);

    // A width of 40 leaves 5 points for the text. The font stops at its minimum even though the
    // title still does not fit.
    Banner* hopeless = Banner::create("A title far too long for any plate", 40);
    ASSERT_TRUE(hopeless);
    EXPECT_FLOAT_EQ(hopeless->getLabel()->getFontSize(), kBannerMinFontSize);
}

TEST_F(ScreenTest, PreLevelDialogClosesOnlyOnTheDimmedArea) {
    RoundDef* level = LevelManager::get()->levels.front();
    controller()->showPreLevelDialog(level);
    settle();
    ASSERT_EQ(controller()->getDialogs().size(), 1u);
    Dialog* dialog = controller()->getDialogs().back();
    // The dialog leaves the stack and later the scene, and this reference keeps it valid for the
    // last inScene() check.
    lx::RefPtr<Dialog> keep(dialog);
    EXPECT_EQ(dialog->getClassName(), "PreLevelDialog");
    lx::Rect panel = dialog->panelRect();
    // Inside the panel, away from the play button: stays open.
    tap(lx::Vec2(panel.minX() + 3, panel.maxY() - 3));
    // A point exactly on the panel's corner still counts as inside; the tap that closes the dialog
    // lies 2 points beyond it.
    tap(lx::Vec2(panel.minX(), panel.minY()));
    settle();
    ASSERT_EQ(controller()->getDialogs().size(), 1u);
    // Outside it: closes without starting the level.
    tap(lx::Vec2(panel.minX() - 2, panel.minY() - 2));
    EXPECT_TRUE(controller()->getDialogs().empty());
    settle();
    EXPECT_FALSE(inScene(dialog));
    EXPECT_EQ(controller()->getState(), kState_Map);
}

TEST_F(ScreenTest, PreLevelDialogLaysOutRewardsAndBestResult) {
    std::vector<Spell*> spells = SpellManager::get()->getSpells();
    ASSERT_GE(spells.size(), 3u);
    // The dialogs take the address of a level, so these are named variables that live until the
    // end of the test.
    RoundDef three = levelWithRewards({spells[0]->getId(), spells[1]->getId(), spells[2]->getId()});
    RoundDef one = levelWithRewards({spells[0]->getId()});
    RoundDef none = levelWithRewards({});
    RoundDef unknown = levelWithRewards({"no-such-spell", spells[1]->getId()});

    // Tiles stand 80 points apart, centred on 0, so n rewards start at -(n - 1) * 40: three start
    // at -80 and one at 0. The list with the unknown spell still counts as two and starts at -40,
    // where its only known spell lands.
    EXPECT_EQ(tileXs(PreLevelDialog::create(&three)), (std::vector<float>{-80, 0, 80}));
    EXPECT_EQ(tileXs(PreLevelDialog::create(&one)), (std::vector<float>{0}));
    // An unknown reward is skipped and does not advance the next tile.
    EXPECT_EQ(tileXs(PreLevelDialog::create(&unknown)), (std::vector<float>{-40}));

    float withRewards = PreLevelDialog::create(&one)->getPanelHeight();
    float without = PreLevelDialog::create(&none)->getPanelHeight();
    EXPECT_FLOAT_EQ(withRewards - without, 70) << "80-point band of tiles against a 10-point gap";

    // This height must be taken before the result is saved. Afterwards the dialog for the same
    // level also holds the best-result label, and the panel grows by the label's height plus 5.
    float neverWon = PreLevelDialog::create(&one)->getPanelHeight();
    SaveData::setLevelComplete(one.name, 12);
    PreLevelDialog* won = PreLevelDialog::create(&one);
    lx::Label* best = nullptr;
    for (lx::Node* child : won->getChildren())
        if (auto* label = dynamic_cast<lx::Label*>(child);
            label && label->getString().find("12") != std::string::npos)
            best = label;
    ASSERT_TRUE(best) << "the best-result label names the stored moves";
    EXPECT_FLOAT_EQ(won->getPanelHeight() - neverWon, best->getContentSize().height + 5);
}

TEST_F(ScreenTest, AnyTapClosesAOneShotDialog) {
    controller()->pushDialog(OneShotDialog::create("A message"));
    settle();
    // The tap lands in the middle of the screen and not on a dimmed border, which would leave a
    // level dialog open.
    tap(lx::Vec2(visible().width / 2, visible().height / 2));
    EXPECT_TRUE(controller()->getDialogs().empty());
}

TEST_F(ScreenTest, OptionsDialogMuteCanBePressedRepeatedly) {
    bool before = SoundManager::get()->getMute();
    controller()->showOptionsDialog();
    settle();
    // One position serves both taps, since the dialog stays open and the button does not move. The
    // second tap brings the sound back to where it began.
    lx::Vec2 mute = element("button:toggle mute");
    tap(mute);
    EXPECT_NE(SoundManager::get()->getMute(), before);
    tap(mute);
    EXPECT_EQ(SoundManager::get()->getMute(), before);
    EXPECT_EQ(controller()->getDialogs().size(), 1u);
    tap(element("button:ui.RETURN_TO_MAP"));
    EXPECT_TRUE(controller()->getDialogs().empty());
    settle();
    EXPECT_EQ(controller()->getState(), kState_Map);
    // Failed EXPECT checks do not stop the test, so this line restores the setting even when a tap
    // did not toggle it.
    SoundManager::get()->setMute(before);
}

TEST_F(ScreenTest, LeaveConfirmationGoesToTheMapOrStaysWhenTappedOutside) {
    // Starting from the spellbook makes the two outcomes differ: staying keeps kState_Spellbook,
    // while leaving ends on kState_Map.
    SaveData::addSpell("fireball");
    controller()->setState(kState_Spellbook);
    settle();
    controller()->pushDialog(GotoMapConfirmationDialog::create());
    settle();
    lx::Rect panel = controller()->getDialogs().back()->panelRect();
    tap(lx::Vec2(panel.minX() - 4, panel.midY()));
    settle();
    EXPECT_TRUE(controller()->getDialogs().empty());
    EXPECT_EQ(controller()->getState(), kState_Spellbook);

    controller()->pushDialog(GotoMapConfirmationDialog::create());
    settle();
    tap(element("button:Go to map"));
    EXPECT_TRUE(controller()->getDialogs().empty());
    settle();
    EXPECT_EQ(controller()->getState(), kState_Map);
}

TEST_F(ScreenTest, ANewTextBoxReplacesTheOldAndOnlyTheFirstTapAdvances) {
    std::vector<int> steps;
    TutorialHook::install(
        [&steps](int step) {
            steps.push_back(step);
            return true;
        },
        [] { return 4; });
    lx::Node* screen = controller()->getScreen(kState_Map);
    Popup* first = makeTextBox("first", kTextBoxPlacement_Board, true, 0);
    screen->addChild(first, 15);
    lx::RefPtr<Popup> keep(first);
    Popup* second = makeTextBox("second", kTextBoxPlacement_Scenery, true, 0);
    screen->addChild(second, 15);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), screen);
    EXPECT_EQ(currentPopup, second);
    settle();

    lx::Rect box = second->getBoundingBox();
    lx::Vec2 inside(box.midX(), box.midY());
    tap(inside);
    // The hook still reports step 4, so a second request would record another 5. The single entry
    // shows that the box itself ignores the later tap.
    tap(inside);
    EXPECT_EQ(steps, std::vector<int>{5});
    // The installed function refers to the local vector steps, so it must be taken out before the
    // test returns.
    TutorialHook::install(nullptr, nullptr);
    second->removeFromParent();
    // The pointer is global and would otherwise still name this test's box when the next test
    // looks at it.
    currentPopup = nullptr;
}

TEST_F(ScreenTest, ATemporaryPopupRemovesItselfAfterTwoSeconds) {
    Popup* popup = makeLargeTemporaryTextPopup("Wave 2");
    ASSERT_TRUE(popup);
    controller()->getScreen(kState_Map)->addChild(popup, 30);
    lx::RefPtr<Popup> keep(popup);
    // The two waits bracket the limit: at 1.9 seconds the popup is still there, and at 2.1 it is
    // gone. The reference above keeps it valid for the second check.
    wait(1.9);
    EXPECT_NE(popup->getParent(), nullptr);
    wait(0.2);
    EXPECT_EQ(popup->getParent(), nullptr);
}
