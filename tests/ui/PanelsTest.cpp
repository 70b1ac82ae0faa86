// The panels that end a battle and the column frame's layout rule.
#include "ScreenFixture.h"

#include "data/LevelManager.h"
#include "data/Spell.h"
#include "data/SpellManager.h"
#include "shell/ColumnScreen.h"
#include "ui/Banner.h"
#include "ui/GameOverPopup.h"
#include "ui/PostLevelDialog.h"
#include "ui/SpellBlob.h"
#include "ui/TutorialHook.h"

#include "engine/nodes/ImageButton.h"

#include <algorithm>

namespace {

// Direct children only, in the order they were added; the tests rely on that order to tell the
// buttons apart.
std::vector<lx::ImageButton*> buttonsOf(lx::Node* parent) {
    std::vector<lx::ImageButton*> out;
    for (lx::Node* child : parent->getChildren())
        if (auto* b = dynamic_cast<lx::ImageButton*>(child)) out.push_back(b);
    return out;
}

} // namespace

// computeLayout is static and works on plain numbers, so no screen fixture is needed. At height
// 500 the scenery's 105 points leave 395 for a column of 420, so the column is scaled by 395 /
// 420, about 0.94, and its width of 36 falls to about 33.9. At 568 the full column leaves 148,
// more than enough.
TEST(ColumnLayout, ShrinksColumnsSoTheSceneryKeeps105Points) {
    layout_t shrunk = ColumnScreen::computeLayout(500, 36, 420);
    EXPECT_FLOAT_EQ(shrunk.columnHeight, 395);
    EXPECT_FLOAT_EQ(shrunk.scale, 395.f / 420.f);
    EXPECT_FLOAT_EQ(shrunk.columnWidth, 36 * (395.f / 420.f));
    EXPECT_FLOAT_EQ(shrunk.sceneryHeight, 105);

    layout_t phone = ColumnScreen::computeLayout(568, 36, 420);
    EXPECT_FLOAT_EQ(phone.scale, 1);
    EXPECT_FLOAT_EQ(phone.columnHeight, 420);
    EXPECT_FLOAT_EQ(phone.columnWidth, 36);
    EXPECT_FLOAT_EQ(phone.sceneryHeight, 148);

    layout_t exact = ColumnScreen::computeLayout(525, 36, 420);
    EXPECT_FLOAT_EQ(exact.scale, 1) << "exactly 105 points of scenery needs no shrinking";
}

TEST_F(ScreenTest, GameOverPopupSizesFollowItsButtons) {
    GameOverPopup* both = GameOverPopup::create(true);
    ASSERT_TRUE(both);
    std::vector<lx::ImageButton*> buttons = buttonsOf(both);
    ASSERT_EQ(buttons.size(), 2u);
    lx::ImageButton* retry = buttons[0];
    lx::ImageButton* back = buttons[1];
    lx::Size r = retry->getContentSize(), b = back->getContentSize();
    // A margin of 15 above and below and a gap of 10 between the buttons. With buttons 40 high the
    // popup is 120 high.
    float h = 15 + r.height + 10 + b.height + 15;
    EXPECT_FLOAT_EQ(both->getContentSize().width, b.width + 30);
    EXPECT_FLOAT_EQ(both->getContentSize().height, h);
    // Positions count from the popup's centre, so the top edge is h / 2. In the example above
    // retry sits at 60 - 15 - 20 = 25 and back at -25.
    EXPECT_FLOAT_EQ(retry->getPositionY(), h / 2 - 15 - r.height / 2);
    EXPECT_FLOAT_EQ(back->getPositionY(), -h / 2 + 15 + b.height / 2);

    GameOverPopup* arena = GameOverPopup::create(false);
    ASSERT_TRUE(arena);
    ASSERT_EQ(buttonsOf(arena).size(), 1u);
    // With a single button the gap goes as well: 15 + 40 + 15 = 70 in the same example.
    EXPECT_FLOAT_EQ(arena->getContentSize().height, 15 + b.height + 15);
}

TEST_F(ScreenTest, GameOverPopupButtonsWorkOnce) {
    GameOverPopup* popup = GameOverPopup::create(false);
    ASSERT_TRUE(popup);
    // The popup has to be in a running screen to receive the tap.
    controller()->getScreen(kState_Map)->addChild(popup, 50);
    popup->setPosition(visible().width / 2, visible().height / 2);
    tick();
    lx::ImageButton* back = buttonsOf(popup)[0];
    tap(element("button:ui.RETURN_TO_MAP"));
    // Checked straight after the tap, so the button is already disabled before a second tap could
    // arrive.
    EXPECT_FALSE(back->isEnabled());
}

TEST_F(ScreenTest, PostLevelDialogPlacesOneOrThreeRewardTiles) {
    const std::vector<Spell*>& spells = SpellManager::get()->getSpells();
    ASSERT_GE(spells.size(), 3u);
    // A copy, so that changing the rewards leaves the shared level as it was for other tests.
    RoundDef level = *LevelManager::get()->levels.front();
    level.rewards = {spells[0]->getId()};
    PostLevelDialog* one = PostLevelDialog::create(&level);
    ASSERT_TRUE(one);
    EXPECT_EQ(tileXs(one), (std::vector<float>{0}));
    level.rewards = {spells[0]->getId(), spells[1]->getId(), spells[2]->getId()};
    PostLevelDialog* three = PostLevelDialog::create(&level);
    ASSERT_TRUE(three);
    // The tiles stand 90 points apart around the centre, so a single one sits at 0 and three reach
    // from -90 to 90.
    EXPECT_EQ(tileXs(three), (std::vector<float>{-90, 0, 90}));
    EXPECT_FLOAT_EQ(three->getContentSize().width, 200);
}

TEST_F(ScreenTest, PostLevelButtonLeadsToTheSpellbookOrToTheMapWithStep301) {
    std::vector<int> steps;
    // The first callback records each step it is asked about and accepts it. It holds a reference
    // to the local list, so the hook must be removed before the test returns.
    TutorialHook::install(
        [&steps](int step) {
            steps.push_back(step);
            return true;
        },
        [] { return -1; });
    const std::vector<Spell*>& spells = SpellManager::get()->getSpells();
    RoundDef level = *LevelManager::get()->levels.front();

    level.rewards = {spells[0]->getId()};
    PostLevelDialog* taught = PostLevelDialog::create(&level);
    // The tap takes the dialog out of the scene. This reference keeps it alive, so that the check
    // after the tap looks at an existing object.
    lx::RefPtr<PostLevelDialog> held(taught); // as the battle holds it
    controller()->getScreen(kState_Map)->addChild(taught, 50);
    taught->setPosition(visible().width / 2, visible().height / 2);
    tick();
    tap(element("button:ui.SPELLBOOK"));
    EXPECT_FALSE(inScene(taught));
    settle();
    EXPECT_EQ(controller()->getState(), kState_Spellbook);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 301), 0);

    // With no rewards there are no tiles, and the button leads to the map instead of the
    // spellbook.
    level.rewards.clear();
    PostLevelDialog* none = PostLevelDialog::create(&level);
    EXPECT_TRUE(tileXs(none).empty());
    // The first half ended on the spellbook, so that is the screen on show and the one to receive
    // the second dialog.
    controller()->getScreen(kState_Spellbook)->addChild(none, 50);
    none->setPosition(visible().width / 2, visible().height / 2);
    tick();
    tap(element("button:ui.RETURN_TO_MAP"));
    settle();
    EXPECT_EQ(controller()->getState(), kState_Map);
    // Exactly one: the step is reported on the way to the map and is not repeated.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 301), 1);
    TutorialHook::install(nullptr, nullptr);
}
