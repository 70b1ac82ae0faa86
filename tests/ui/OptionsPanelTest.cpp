// The options panel as a player reaches it: the gear on each screen, the rows and what they change,
// and the battle's displays standing still while it is open.
#include "ScreenFixture.h"

#include "battle/Game.h"
#include "data/LevelManager.h"
#include "data/PlayerOptions.h"
#include "data/SaveData.h"
#include "presentation/SoundManager.h"
#include "ui/Dialog.h"
#include "ui/OptionsDialog.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/input/Keys.h"
#include "engine/nodes/ImageButton.h"
#include "engine/nodes/Label.h"
#include "engine/storage/UserSettings.h"

namespace {

// Looks only at the newest dialog, and gives null when there is none or when it is of another
// kind.
OptionsDialog* openOptions() {
    const auto& dialogs = GameController::get()->getDialogs();
    return dialogs.empty() ? nullptr : dynamic_cast<OptionsDialog*>(dialogs.back());
}

} // namespace

TEST_F(ScreenTest, TheGearOnTheMapTheSpellbookAndTheBattleOpensTheOptions) {
    SaveData::addSpell("fireball");
    for (State screen : {kState_Map, kState_Spellbook, kState_Game}) {
        // A battle needs a level to play, so it is entered through startRound; the other two
        // screens are simply switched to.
        if (screen == kState_Game)
            controller()->startRound(LevelManager::get()->levels[1]);
        else
            controller()->setState(screen);
        settle();
        tap(element("button:options"));
        settle();
        ASSERT_TRUE(openOptions()) << GameController::stateName(screen);
        tap(lx::Vec2(4, 4)); // the dimmed area outside the panel
        // The panel has to be gone before the loop moves to the next screen, or it would cover
        // that screen's gear.
        settle();
        EXPECT_TRUE(controller()->getDialogs().empty()) << GameController::stateName(screen);
    }
}

TEST_F(ScreenTest, TheOptionsPanelKeepsItsButtonsMeasuredFromTheTopAndGrowsBeneath) {
    controller()->showOptionsDialog();
    settle();
    OptionsDialog* dialog = openOptions();
    ASSERT_TRUE(dialog);
    // The panel is centred, so its top lies half its height above the middle. With 568 points
    // visible and a panel of 340, top is 284 + 170 = 454, which puts the mute button at 224 and
    // the return button at 184.
    float top = lx::Director::get()->getVisibleSize().height / 2 + dialog->getPanelHeight() / 2;
    EXPECT_GT(dialog->getPanelHeight(), 300);
    EXPECT_FLOAT_EQ(element("button:toggle mute").y, top - 230);
    EXPECT_FLOAT_EQ(element("button:ui.RETURN_TO_MAP").y, top - 270);
    lx::Rect panel = dialog->panelRect();
    // These rows have no fixed distance from the top here; they only have to lie within the panel,
    // however tall it grows.
    for (const char* row :
         {"button:options.VOLUME_UP", "button:options.VOLUME_DOWN", "button:options.SPEED",
          "button:options.TAP_CHAIN", "button:options.LONG_PRESS", "button:options.REDUCED_MOTION"})
        EXPECT_TRUE(panel.containsPoint(element(row))) << row;
}

TEST_F(ScreenTest, EachOptionsRowChangesAndStoresItsOption) {
    controller()->showOptionsDialog();
    settle();
    // Each tap moves the volume by ten: from 100 two taps down give 80, and one up gives 90.
    tap(element("button:options.VOLUME_DOWN"));
    tap(element("button:options.VOLUME_DOWN"));
    EXPECT_EQ(PlayerOptions::volume(), 80);
    tap(element("button:options.VOLUME_UP"));
    // Reads the stored setting instead of asking PlayerOptions, which shows that the change was
    // saved.
    EXPECT_EQ(lx::UserSettings::get()->getInteger("option-volume"), 90);
    std::vector<int> speeds;
    // Four taps go once round the speeds, from 1 through 2, 4 and 0 back to 1. The default of -1
    // tells a setting that was never stored from a stored 0.
    for (int i = 0; i < 4; ++i) {
        tap(element("button:options.SPEED"));
        speeds.push_back(lx::UserSettings::get()->getInteger("option-speed", -1));
    }
    EXPECT_EQ(speeds, (std::vector<int>{2, 4, 0, 1}));
    for (const char* row : {"TAP_CHAIN", "LONG_PRESS", "REDUCED_MOTION"}) {
        tap(element(std::string("button:options.") + row));
        // The row is compared with a std::string so that the text is compared; two plain character
        // pointers would be compared by address.
        std::string key = std::string("option-") + (row == std::string("TAP_CHAIN")    ? "tap-chain"
                                                    : row == std::string("LONG_PRESS") ? "long-press"
                                                                                       : "reduced-motion");
        EXPECT_EQ(lx::UserSettings::get()->getInteger(key, -1), 1) << key;
    }
    // The getters must agree with what was stored.
    EXPECT_TRUE(PlayerOptions::tapChain() && PlayerOptions::longPress() && PlayerOptions::reducedMotion());
    EXPECT_EQ(controller()->getDialogs().size(), 1u) << "the rows leave the panel open";
    // The volume is static state shared with other tests, so it goes back to full.
    PlayerOptions::setVolume(100);
}

TEST_F(ScreenTest, OptionsOpenedInBattlePauseItsDisplaysUntilClosed) {
    controller()->startRound(LevelManager::get()->levels[1]);
    settle();
    Game* game = Game::get();
    // An empty node with a known movement serves as the clock of the battle: 50 points in half a
    // second. After six ticks, about a tenth of a second, it has gone about 10 points.
    lx::Node* probe = lx::Node::create();
    game->addChild(probe);
    probe->runAction(lx::act::moveBy(0.5, lx::Vec2(50, 0)));
    tick(6);
    float before = probe->getPositionX();
    tap(element("button:options"));
    EXPECT_TRUE(lx::Director::get()->areDisplaysPaused());
    // One second is longer than the rest of the movement, so a battle that kept running would have
    // brought the probe to 50.
    wait(1);
    EXPECT_FLOAT_EQ(probe->getPositionX(), before) << "the battle stands still behind the panel";
    // The panel's own fade has to run during the pause, or it would stay invisible.
    EXPECT_EQ(openOptions()->getOpacity(), 255) << "the panel itself faded in";
    tap(lx::Vec2(4, 4));
    settle();
    EXPECT_FALSE(lx::Director::get()->areDisplaysPaused());
    // The movement picks up where it stopped and is completed, not dropped or restarted.
    EXPECT_FLOAT_EQ(probe->getPositionX(), 50);
    probe->removeFromParent();
}

TEST_F(ScreenTest, EscapeClosesTheNewestDialogThenGoesBackAndMTogglesMute) {
    SaveData::addSpell("fireball");
    controller()->setState(kState_Spellbook);
    settle();
    controller()->showOptionsDialog();
    // The second dialog lies on top of the options, which lets the first Escape show which of the
    // two is closed.
    controller()->pushDialog(OneShotDialog::create("second"));
    settle();
    EXPECT_TRUE(lx::Keys::press(lx::Key::Escape));
    // Checked without settling: the closed dialog leaves the list at once.
    ASSERT_EQ(controller()->getDialogs().size(), 1u);
    EXPECT_TRUE(dynamic_cast<OptionsDialog*>(controller()->getDialogs().back())) << "the newest went first";
    // Closing the last dialog must not also leave the screen. The spellbook is still there
    // afterwards, and only the next Escape goes back to the map.
    lx::Keys::press(lx::Key::Escape);
    settle();
    EXPECT_TRUE(controller()->getDialogs().empty());
    EXPECT_EQ(controller()->getState(), kState_Spellbook);
    lx::Keys::press(lx::Key::Escape);
    settle();
    EXPECT_EQ(controller()->getState(), kState_Map) << "with no dialog open Escape is the back button";
    // The return value tells whether anything handled the key.
    EXPECT_FALSE(lx::Keys::press(lx::Key::Escape)) << "the map has nothing to go back to";

    bool muted = SoundManager::get()->getMute();
    lx::Keys::press(lx::Key::M);
    EXPECT_NE(SoundManager::get()->getMute(), muted);
    // The second press restores the mute state the test found.
    lx::Keys::press(lx::Key::M);
    EXPECT_EQ(SoundManager::get()->getMute(), muted);
}
