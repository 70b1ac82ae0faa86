// The screen controller: fades and swaps, the bar rebuilt at the swap, the dialog stack.
#include "ScreenFixture.h"

#include "data/LevelManager.h"
#include "data/SaveData.h"
#include "shell/NavigationBar.h"
#include "shell/Screen.h"
#include "ui/ClickMe.h"
#include "ui/Dialog.h"
#include "ui/MapScreen.h"
#include "ui/MapScroll.h"

#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"

namespace {

// A dialog that closes only through its own buttons (it has none).
class StickyDialog : public Dialog {
  public:
    static StickyDialog* create() { return lx::createObject<StickyDialog>(); }
    bool init() override { return Dialog::init(false, false, 100, 100); }
};

// Counts the direct children of the bar that are sprites, which the tests read as its buttons: 1
// with an empty save, 2 once a spell is known or level "10" is won.
size_t barButtonCount() {
    size_t sprites = 0;
    for (lx::Node* child : GameController::get()->getNavigationBar()->getButtons()->getChildren())
        if (dynamic_cast<lx::Sprite*>(child)) ++sprites;
    return sprites;
}

} // namespace

TEST_F(ScreenTest, SettingTheCurrentStateReselectsWithoutFading) {
    Screen* map = controller()->getScreen(kState_Map);
    ASSERT_TRUE(inScene(map));
    // Winning level "1" behind the map's back shows only once the map is selected again.
    RoundDef* first = LevelManager::get()->levels.front();
    // The save is written directly and the map is not told, so its nodes still show the old
    // progress when they are first counted.
    SaveData::setLevelComplete(first->name, 3);
    MapScroll* scroll = static_cast<MapScreen*>(map)->getScroll();
    size_t visibleBefore = 0;
    for (auto& entry : scroll->getNodes())
        visibleBefore += entry.second->isVisible();

    controller()->setState(kState_Map);
    size_t visibleAfter = 0;
    for (auto& entry : scroll->getNodes())
        visibleAfter += entry.second->isVisible();
    EXPECT_GT(visibleAfter, visibleBefore) << "onSelect ran on the same screen";
    EXPECT_FALSE(controller()->isFading());
    tick();
    EXPECT_TRUE(inScene(map));
    EXPECT_EQ(controller()->getState(), kState_Map);
}

TEST_F(ScreenTest, TwoStateChangesInOneFrameEndOnTheLaterScreen) {
    SaveData::addSpell("fireball");
    controller()->setState(kState_Spellbook);
    // The state changes at once while the screens swap later, so the second call overrides the
    // first before the spellbook reaches the scene.
    controller()->setState(kState_Game);
    EXPECT_EQ(controller()->getState(), kState_Game);
    settle();
    EXPECT_TRUE(inScene(controller()->getScreen(kState_Game)));
    EXPECT_FALSE(inScene(controller()->getScreen(kState_Spellbook)));
    EXPECT_FALSE(inScene(controller()->getScreen(kState_Map)));
    // At minus its own height the bar sits wholly below the bottom edge during a battle.
    EXPECT_FLOAT_EQ(controller()->getNavigationBar()->getPositionY(), -kNavigationBarHeight);
}

TEST_F(ScreenTest, TheBarIsRebuiltAtTheSwapNotAtSetState) {
    ASSERT_EQ(barButtonCount(), 1u);
    SaveData::addSpell("fireball");
    controller()->setState(kState_Spellbook);
    EXPECT_EQ(barButtonCount(), 1u) << "rebuilt too early";
    EXPECT_FALSE(inScene(controller()->getScreen(kState_Spellbook)));
    // The swap comes once the fade time has run out, and the extra tick gives it a frame to happen
    // in. Until then the old screen and the old bar stay in place.
    wait(kScreenFadeSeconds);
    tick();
    EXPECT_EQ(barButtonCount(), 2u);
    EXPECT_TRUE(inScene(controller()->getScreen(kState_Spellbook)));
    EXPECT_FALSE(inScene(controller()->getScreen(kState_Map)));
    settle();
    // The current screen's button is the one that no longer answers: tapping it keeps the spellbook,
    // tapping the map button goes to the map.
    tap(element("nav:spellbook"));
    settle();
    EXPECT_EQ(controller()->getState(), kState_Spellbook);
    tap(element("nav:map"));
    settle();
    EXPECT_EQ(controller()->getState(), kState_Map);
}

TEST_F(ScreenTest, NavigationBarShowsMapAndArenaWithoutSpells) {
    SaveData::setLevelComplete("10", 4);
    // Showing the bar rebuilds it directly, without a change of screen, so the new progress is
    // picked up here.
    controller()->showBar(true);
    ASSERT_EQ(barButtonCount(), 2u);
    float W = visible().width;
    // Two buttons stand in the middle of the bar's two halves: on a width of 320 that is 80 and
    // 240.
    EXPECT_FLOAT_EQ(element("nav:map").x, W / 4);
    EXPECT_FLOAT_EQ(element("nav:arena").x, 3 * W / 4);
    EXPECT_FALSE(hasElement("nav:spellbook"));
    // A best arena score of 0 puts no label under the arena button.
    EXPECT_EQ(controller()->getNavigationBar()->getButtons()->getChildrenCount(), 2u);
    SaveData::setArenaScore(3);
    controller()->showBar(true);
    EXPECT_EQ(controller()->getNavigationBar()->getButtons()->getChildrenCount(), 3u);
}

TEST_F(ScreenTest, PopDialogOnAnEmptyStackDoesNothing) {
    // Comparing the number of children shows that an empty pop leaves nothing behind in the scene,
    // such as a fading layer.
    size_t children = scene->getChildrenCount();
    controller()->popDialog();
    EXPECT_TRUE(controller()->getDialogs().empty());
    settle();
    EXPECT_EQ(scene->getChildrenCount(), children);
}

TEST_F(ScreenTest, ADialogSwallowsEveryTouch) {
    // Knowing a spell puts the spellbook button on the bar, so a tap that got through the dialog
    // would change the state and be noticed.
    SaveData::addSpell("fireball");
    controller()->showBar(true);
    StickyDialog* dialog = StickyDialog::create();
    controller()->pushDialog(dialog);
    settle();
    tap(element("nav:spellbook"));
    tap(lx::Vec2(5, 5));
    tap(lx::Vec2(visible().width / 2, visible().height / 2));
    settle();
    EXPECT_EQ(controller()->getState(), kState_Map);
    ASSERT_EQ(controller()->getDialogs().size(), 1u);
    EXPECT_EQ(controller()->getDialogs().back(), dialog);
}

TEST_F(ScreenTest, ADialogClosedAndAnotherShownKeepsTheStackConsistent) {
    Dialog* first = OneShotDialog::create("first");
    controller()->pushDialog(first);
    settle();
    // Popping takes the dialog off the stack at once, but its node leaves the scene only after the
    // fade. This reference keeps the object valid for the checks after that.
    lx::RefPtr<Dialog> keep(first);
    controller()->popDialog();
    Dialog* second = OneShotDialog::create("second");
    controller()->pushDialog(second);
    ASSERT_EQ(controller()->getDialogs().size(), 1u);
    EXPECT_EQ(controller()->getDialogs().back(), second);
    EXPECT_TRUE(inScene(first)) << "the old one fades out beneath the new one";
    EXPECT_TRUE(controller()->isFading());
    settle();
    EXPECT_FALSE(inScene(first));
    EXPECT_TRUE(inScene(second));
    EXPECT_EQ(second->getOpacity(), 255);
}

TEST_F(ScreenTest, AHighlightMarksItsButtonAtTheNextRebuildOnly) {
    NavigationBar* bar = controller()->getNavigationBar();
    // Counts the markers among the bar's children afresh on each call, because a rebuild changes
    // those children.
    auto markers = [bar] {
        int n = 0;
        for (lx::Node* child : bar->getButtons()->getChildren())
            n += dynamic_cast<ClickMe*>(child) != nullptr;
        return n;
    };
    // A name without a matching button is kept for a later rebuild. Setting "ui.MAP" then replaces
    // it, the next rebuild uses that name up, and the one after draws no marker.
    bar->setHighlight("ui.ARENA");
    controller()->showBar(true);
    EXPECT_EQ(markers(), 0) << "no arena button yet";
    EXPECT_EQ(bar->getHighlight(), "ui.ARENA");
    bar->setHighlight("ui.MAP");
    controller()->showBar(true);
    EXPECT_EQ(markers(), 1);
    EXPECT_TRUE(bar->getHighlight().empty());
    controller()->showBar(true);
    EXPECT_EQ(markers(), 0);
}

TEST_F(ScreenTest, TheTitleScreenClearsProgressInPlaceAndPlaysToTheMap) {
    // The known spell gives the bar its second button. Clearing the save removes the reason for
    // it, but the count drops to 1 only when PLAY swaps the screen.
    SaveData::addSpell("fireball");
    SaveData::setLevelComplete("1", 4);
    controller()->setState(kState_MainMenu);
    settle();
    EXPECT_EQ(barButtonCount(), 2u);
    tap(element("button:Clear Save"));
    settle();
    EXPECT_TRUE(SaveData::getSpells().empty());
    EXPECT_EQ(SaveData::isLevelComplete("1"), 0);
    EXPECT_EQ(controller()->getState(), kState_MainMenu);
    EXPECT_EQ(barButtonCount(), 2u) << "the bar stays as it was until the next swap";
    tap(element("button:ui.PLAY"));
    settle();
    EXPECT_EQ(controller()->getState(), kState_Map);
    EXPECT_EQ(barButtonCount(), 1u);
}
