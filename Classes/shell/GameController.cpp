/*
 * Owns the screen table and moves the game from one screen to another behind a black fade. init
 * builds the map and what surrounds it; the other screens are built together after the first
 * frame, or sooner when getScreen is asked for one of them. setState changes the stored state at
 * once and queues a fade whose middle step, swapScreens, exchanges the screens in the scene, so
 * for 0.2 s the state is ahead of what is shown. Dialogs lie above all this on a stack of their
 * own.
 */
#include "shell/GameController.h"

#include "battle/BattleAutomation.h"
#include "battle/Game.h"
#include "data/LevelManager.h"
#include "data/Strings.h"
#include "presentation/SoundManager.h"
#include "shell/Constants.h"
#include "shell/FrameNames.h"
#include "shell/NavigationBar.h"
#include "shell/Screen.h"
#include "shell/Sprites.h"
#include "ui/ArenaScreen.h"
#include "ui/Dialog.h"
#include "ui/LongPress.h"
#include "ui/MainMenu.h"
#include "ui/MapScreen.h"
#include "ui/OptionsDialog.h"
#include "ui/OptionsScreen.h"
#include "ui/Popup.h"
#include "ui/PreLevelDialog.h"
#include "ui/ScreenAutomation.h"
#include "ui/SpellInfoDialog.h"
#include "ui/Spellbook.h"
#include "ui/TextBox.h"
#include "ui/TutorialHook.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Sprite.h"

#include <algorithm>
#include <cstdio>

namespace {

GameController* instance = nullptr;
// The screen table, indexed by State. Each screen carries one reference of the controller's.
Screen* screens[kStateCount] = {};

constexpr float kBackButtonMargin = 10;
constexpr float kBarSlideSeconds = 0.2f;

// Each screen's two-phase create, indexed by State.
Screen* (*const kBuilders[kStateCount])() = {
    []() -> Screen* { return MainMenu::create(); },      // kState_MainMenu
    []() -> Screen* { return Game::create(); },          // kState_Game
    []() -> Screen* { return MapScreen::create(); },     // kState_Map
    []() -> Screen* { return Spellbook::create(); },     // kState_Spellbook
    []() -> Screen* { return ArenaScreen::create(); },   // kState_Arena
    []() -> Screen* { return OptionsScreen::create(); }, // kState_Options
};

} // namespace

GameController::GameController(lx::Scene* scene_) : scene(scene_) {}

GameController::~GameController() {
    // Nothing asked for during the tear-down is built any more.
    laterScreensBuilt = true;
    // get() still returns this controller while the loop runs, as destroy clears instance
    // afterwards. The table outlives the controller, so each entry must end up null for the next
    // init.
    for (Screen*& screen : screens) {
        if (screen) {
            if (screen->getParent()) screen->removeFromParent();
            screen->release();
        }
        screen = nullptr;
    }
}

bool GameController::init(lx::Scene* scene) {
    destroy();
    // Set before a screen is built, so get() already works inside that screen's init; the bar, the
    // back button and the fader are still null at that point.
    instance = new GameController(scene);
    screens[kState_Map] = buildScreen(kState_Map);

    lx::Size visible = lx::Director::get()->getVisibleSize();
    lx::Vec2 origin = lx::Director::get()->getVisibleOrigin();

    lx::ColorLayer* backdrop =
        lx::ColorLayer::create(lx::Color4B(kColor_Background, 255), visible.width, visible.height);
    backdrop->setPosition(origin);
    scene->addChild(backdrop, kZ_Screen);

    instance->navigationBar = NavigationBar::create();
    instance->navigationBar->setPosition(0, 0);
    scene->addChild(instance->navigationBar, kZ_NavigationBar);

    instance->buildBackButton();

    // Lies over the screens and the back button but below the bar and the dialogs, which a fade
    // therefore does not cover.
    instance->fader = lx::ColorLayer::create(lx::Color4B(0, 0, 0, 255), visible.width, visible.height);
    instance->fader->setOpacity(0);
    scene->addChild(instance->fader, kZ_Fader);

    if (Screen* current = instance->getScreen(kState_Current)) {
        current->setPosition(origin);
        scene->addChild(current, kZ_Screen);
    }
    instance->registerAutomation();
    LongPress::install(scene);
    // Building the battle screen draws its first board: nothing before the first frame draws a random
    // number, so that board still takes the first numbers after the seed.
    lx::Director::get()->afterFramePresented([] {
        // Asks get() again instead of capturing the instance, since destroy may have run before
        // the frame is presented.
        if (GameController* controller = get()) controller->buildLaterScreens();
    });
    return screens[kState_Map] != nullptr;
}

GameController* GameController::get() {
    return instance;
}

void GameController::destroy() {
    delete instance;
    instance = nullptr;
}

Screen* GameController::buildScreen(State which) {
    Screen* screen = kBuilders[which]();
    // The extra reference keeps a screen alive while it is out of the scene, between one swap and
    // the next.
    if (screen)
        screen->retain();
    else
        std::printf("Could not build the %s screen\n", stateName(which));
    return screen;
}

bool GameController::buildLaterScreens() {
    if (laterScreensBuilt) return laterScreensAllBuilt;
    // Marked first: a screen's init that asks for one later in the table gets null, as it always has.
    laterScreensBuilt = true;
    laterScreensAllBuilt = true;
    for (int i = 0; i < kStateCount; ++i) {
        // init has already built the map; a second one would overwrite the entry and lose the
        // reference it holds.
        if (i == kState_Map) continue;
        screens[i] = buildScreen(State(i));
        if (!screens[i]) laterScreensAllBuilt = false;
    }
    return laterScreensAllBuilt;
}

bool GameController::isBuilt(State which) const {
    if (which == kState_Current) which = state;
    return which >= 0 && which < kStateCount && screens[which];
}

void GameController::buildBackButton() {
    backButton = LoadSprite(kFrame_ButtonBack);
    if (!backButton) return;
    lx::Size visible = lx::Director::get()->getVisibleSize();
    lx::Size size = backButton->getContentSize();
    backButton->setPosition(size.width / 2 + kBackButtonMargin,
                            visible.height + size.height / 2 + kBackButtonMargin);
    backButtonListener = lx::TouchListener::create();
    backButtonListener->setSwallowTouches(true);
    backButtonListener->onBegan = [this](lx::Touch* touch) {
        lx::Vec2 p = backButton->getPosition();
        lx::Size s = backButton->getContentSize();
        // The touch area reaches 10 points beyond the picture on each side, with p as its centre:
        // a 40 x 40 button at (30, 538) takes touches from (0, 508) to (60, 568).
        lx::Rect hit(p.x - s.width / 2 - kBackButtonMargin, p.y - s.height / 2 - kBackButtonMargin,
                     s.width + 2 * kBackButtonMargin, s.height + 2 * kBackButtonMargin);
        if (!hit.containsPoint(touch->getLocation())) return false;
        SoundManager::get()->playEffect(kSoundEffect_UISelect);
        setState(kState_Map);
        return true;
    };
    backButton->addTouchListener(backButtonListener);
    scene->addChild(backButton, kZ_BackButton);
}

Screen* GameController::getScreen(State which) {
    if (which == kState_Current) which = state;
    if (which < 0 || which >= kStateCount) return nullptr;
    // Asking for the map must not build the others, or init would draw the first board before the
    // first frame.
    if (which != kState_Map) buildLaterScreens();
    return screens[which];
}

const char* GameController::stateName(State which) {
    switch (which) {
    case kState_MainMenu:
        return "main_menu";
    case kState_Game:
        return "game";
    case kState_Map:
        return "map";
    case kState_Spellbook:
        return "spellbook";
    case kState_Arena:
        return "arena";
    case kState_Options:
        return "options";
    case kState_Current:
        break;
    }
    return "";
}

void GameController::setState(State requested) {
    Screen* newScreen = getScreen(requested);
    if (!newScreen) {
        std::printf("No screen for state %d\n", int(requested));
        return;
    }
    lx::Vec2 origin = lx::Director::get()->getVisibleOrigin();
    // Must be read before state changes below, or old and new would be the same screen.
    Screen* oldScreen = getScreen(kState_Current);
    newScreen->setPosition(origin);

    // Asking for the current state again, as at launch with the map, starts no fade and no swap,
    // yet the screen still gets onDeselect and then onSelect.
    if (requested != state) {
        state = requested;
        // A fade already running is not stopped, so its swap still takes place; swapScreens sorts
        // out the overlap.
        fader->runAction(lx::act::sequence({
            lx::act::fadeIn(kScreenFadeSeconds),
            lx::act::call(
                [this, oldScreen, newScreen, requested] { swapScreens(oldScreen, newScreen, requested); }),
            lx::act::fadeOut(kScreenFadeSeconds),
        }));
    }
    // These run at once, not after the fade: on a change the old screen is still in the scene, and
    // the new one joins it only at the swap.
    if (oldScreen) oldScreen->onDeselect();
    newScreen->onSelect();
    SoundManager::get()->loader_game(requested == kState_Game);
}

void GameController::swapScreens(Screen* oldScreen, Screen* newScreen, State newState) {
    // Overlapping changes each end in a swap, in the order asked; only the latest request's screen
    // stays. A swap never cleans up that screen (a later swap shows it again: its actions and
    // updates must go on), and one that a later request has overtaken shows nothing of its own.
    Screen* latest = getScreen(state);
    // Say the map is shown and the spellbook, then the arena, are asked for within 0.2 s. The
    // first swap removes the map and stops at the next test, as the arena is the latest; the
    // second finds the spellbook outside the scene and adds the arena. Had the map been asked for
    // again instead, the first swap would leave it in place.
    if (oldScreen && oldScreen != latest && oldScreen->getParent() == scene)
        oldScreen->removeFromParentAndCleanup(true);
    if (newScreen != latest) return;
    // A screen added by an earlier swap of overlapping changes may still be here; never add it twice.
    if (newScreen->getParent() != scene) scene->addChild(newScreen, kZ_Screen);
    showBar(newState != kState_Game);
    showButton(false);
    if (newState == kState_Map) {
        TutorialHook::activate(kTutorialStep_MapShown);
    } else if (newState == kState_Spellbook) {
        if (!TutorialHook::activate(kTutorialStep_FirstSpellbook))
            TutorialHook::activate(kTutorialStep_SeveralSpells);
    }
}

void GameController::showBar(bool show) {
    // Drops a slide still under way, so that two of them do not move the bar at once.
    navigationBar->stopAllActions();
    navigationBar->resetButtons();
    navigationBar->runAction(
        lx::act::moveTo(kBarSlideSeconds, lx::Vec2(0, show ? 0 : -kNavigationBarHeight)));
}

void GameController::showButton(bool show) {
    if (!backButton) return;
    backButton->stopAllActions();
    float visibleHeight = lx::Director::get()->getVisibleSize().height;
    float half = backButton->getContentSize().height / 2;
    // With a visible height of 568 and a button 40 high, the centre goes to 568 - 30 = 538 when
    // shown and to 568 + 30 = 598 when hidden.
    float y = show ? visibleHeight - (half + kBackButtonMargin) : visibleHeight + half + kBackButtonMargin;
    backButton->runAction(lx::act::moveTo(kBarSlideSeconds, lx::Vec2(backButton->getPositionX(), y)));
}

void GameController::pushDialog(Dialog* dialog) {
    if (!dialog) return;
    lx::Size size = scene->getContentSize();
    dialog->setPosition(size.width / 2, size.height / 2);
    scene->addChild(dialog, kZ_Dialog);
    dialog->setOpacity(0);
    dialog->setCascadeOpacityEnabled(true);
    dialogs.push_back(dialog);
    dialog->runAction(lx::act::fadeIn(kDialogFadeSeconds));
}

void GameController::popDialog() {
    if (dialogs.empty()) return;
    Dialog* dialog = dialogs.back();
    // Off the list before the fade-out begins: a second call within 0.1 s closes the next dialog,
    // not this one again.
    dialogs.pop_back();
    dialog->runAction(lx::act::sequence({lx::act::fadeOut(kDialogFadeSeconds), lx::act::removeSelf()}));
}

void GameController::startRound(RoundDef* def) {
    // Closes the newest dialog, even when the level then does not start.
    popDialog();
    std::string why;
    if (!LevelManager::isPlayable(*def, why)) {
        // Never a battle without monsters: it would be won, and recorded, without a fight.
        std::printf("Level %s (data/levels.json) does not start: %s\n", def->name.c_str(), why.c_str());
        if (Popup* message = makeLargeTemporaryTextPopup(Strings::translate("level.CANNOT_START"))) {
            lx::Size size = scene->getContentSize();
            lx::Size own = message->getContentSize();
            message->setPosition((size.width - own.width) / 2, (size.height - own.height) / 2);
            scene->addChild(message, kZ_Dialog);
        }
        return;
    }
    setState(kState_Game);
    // Must follow setState, which builds the battle screen through getScreen if it is not there
    // yet and calls its onSelect before the round starts.
    if (Game* game = Game::get()) game->startRound(def);
}

void GameController::startArena(std::string arenaState) {
    setState(kState_Game);
    if (Game* game = Game::get()) game->startArena(arenaState);
}

void GameController::showSpellInfoDialog(Spell* spell) {
    pushDialog(SpellInfoDialog::create(spell));
    TutorialHook::activate(kTutorialStep_SpellInfoOpened);
}

void GameController::showPreLevelDialog(RoundDef* def) {
    pushDialog(PreLevelDialog::create(def));
}

void GameController::showOptionsDialog() {
    pushDialog(OptionsDialog::create());
}

bool GameController::isFading() const {
    if (fader->hasFiniteActions() || navigationBar->hasFiniteActions()) return true;
    // Walks the scene rather than the dialogs list, because a popped dialog has left that list
    // while it still fades out.
    for (lx::Node* child : scene->getChildren()) {
        if (dynamic_cast<Dialog*>(child) && child->hasFiniteActions()) return true;
    }
    return false;
}

void GameController::registerAutomation() {
    // Here rather than with the battle screen: a script may start a level before that screen is built.
    registerBattleAutomation();
    registerScreenAutomation();
}
