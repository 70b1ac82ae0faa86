/*
 * Runs the lessons as a counter, currentLevel, that other code moves on by reporting step numbers.
 * activate checks the order, fades out the box and hints of the step before, unlocks the board,
 * records the new step and lets runStep show its content; an unmet starting condition resets the
 * counter to -1. Boxes and hints are retained while they are tracked here, because their screens
 * may go first. Some steps hide or block something that a later step of the same lesson gives
 * back.
 */
#include "ui/Tutorial.h"

#include "battle/Game.h"
#include "board/Grid.h"
#include "data/SaveData.h"
#include "data/Strings.h"
#include "shell/FrameNames.h"
#include "shell/GameController.h"
#include "shell/NavigationBar.h"
#include "shell/Sprites.h"
#include "ui/ClickMe.h"
#include "ui/Dialog.h"
#include "ui/Popup.h"
#include "ui/SpellBlob.h"
#include "ui/Spellbook.h"
#include "ui/TextBox.h"
#include "ui/TutorialHook.h"

#include "engine/actions/Action.h"
#include "engine/core/Elements.h"
#include "engine/nodes/Sprite.h"

#include <cstdio>
#include <string>

// -1 means that no lesson runs. The number after it, 0, is no step in TutorialStep, so a lesson
// begins from a starting step.
int32_t Tutorial::currentLevel = -1;

namespace {

std::vector<lx::Node*> tutorialHints;

constexpr int kZ_Box = 15;
constexpr int kZ_FirstSpellbookBox = 150;
constexpr int kZ_Finger = 100;
// Above the spellbook's page of tiles (z 7), so the ring shows around the tile.
constexpr int kZ_Marker = 8;
constexpr double kFadeAwaySeconds = 0.5;

// The box currentPopup names, held by the tutorial so that the pointer never outlives it even when
// its screen is torn down.
Popup* heldBox = nullptr;

// Retains before releasing, so passing the box already held cannot free it. Null just drops the
// hold.
void holdBox(Popup* box) {
    if (box) box->retain();
    if (heldBox) heldBox->release();
    heldBox = box;
}

bool isStartingStep(int step) {
    return step == kTutorialStep_FirstBattle || step == kTutorialStep_FirstSpellbook ||
           step == kTutorialStep_SecondBattle || step == kTutorialStep_SeveralSpells ||
           step == kTutorialStep_Arena;
}

lx::Action* fadeAndRemove() {
    return lx::act::sequence({lx::act::fadeOut(kFadeAwaySeconds), lx::act::removeSelf()});
}

// Null unless the battle also has a grid, so callers may use getGrid() on the result without a
// check.
Game* battle() {
    Game* game = Game::get();
    return game && game->getGrid() ? game : nullptr;
}

Spellbook* spellbook() {
    GameController* controller = GameController::get();
    return controller ? static_cast<Spellbook*>(controller->getScreen(kState_Spellbook)) : nullptr;
}

void showBox(const char* key, int placement, bool tapToContinue, float delay, lx::Node* screen, int z,
             int step) {
    if (!screen) return;
    Popup* box = makeTextBox(Strings::translate(key), placement, tapToContinue, delay);
    if (!box) return;
    screen->addChild(box, z);
    holdBox(box);
    if (tapToContinue) lx::Elements::add("tutorial:" + std::to_string(step), box);
}

void addHint(lx::Node* hint) {
    hint->retain();
    tutorialHints.push_back(hint);
}

// Converts the tile's point to the coordinates of its parent's parent, which has to be the book
// for the marker and finger to line up. A tile at (40, 30) in a list at (10, 200) gives (50, 230).
lx::Vec2 tilePoint(const SpellBlob* tile) {
    lx::Vec2 at = tile->getPosition();
    if (tile->getParent()) at += tile->getParent()->getPosition();
    return at;
}

// A finger that glides from `from` to `to` again and again, fading in and out at the ends.
void showFinger(Spellbook* book, lx::Vec2 from, lx::Vec2 to) {
    lx::Sprite* finger = LoadSprite(kFrame_FingerPoint);
    if (!finger) return;
    // Its top middle is the fingertip: pointing up, touching the point it is placed at.
    finger->setAnchorPoint({0.5f, 1.0f});
    finger->setCascadeOpacityEnabled(true);
    finger->setOpacity(0);
    book->addChild(finger, kZ_Finger);
    addHint(finger);
    lx::Elements::add("tutorial:finger", finger);
    // One round takes 1.6 seconds. The finger is faded out before the next round puts it back at
    // the start, so the jump is not seen.
    finger->runAction(lx::act::repeatForever(lx::act::sequence({
        lx::act::moveTo(0, from),
        lx::act::fadeIn(0.2),
        lx::act::delay(0.2),
        lx::act::moveTo(0.8, to),
        lx::act::delay(0.2),
        lx::act::fadeOut(0.2),
    })));
}

// The equipment slots the fingers point at: the top of the left column (0) and of the right (3).
lx::Vec2 fingerTarget(int slot) {
    Game* game = Game::get();
    layout_t layout = game ? game->getLayout() : layout_t();
    float W = game ? game->getBoundingBox().size.width : 0;
    return Spellbook::slotPosition(slot, layout, W);
}

bool noSpellEquipped() {
    for (int slot = 0; slot < SaveData::kSlotCount; slot++)
        if (!SaveData::getEquippedSpellAt(slot).empty()) return false;
    return true;
}

// An empty name is an empty slot. Fireball in one slot and nothing elsewhere gives true; six empty
// slots give false, and so does another spell beside it.
bool onlyFireballEquipped() {
    bool fireball = false;
    for (int slot = 0; slot < SaveData::kSlotCount; slot++) {
        std::string name = SaveData::getEquippedSpellAt(slot);
        if (name == "fireball")
            fireball = true;
        else if (!name.empty())
            return false;
    }
    return fireball;
}

bool onlyFireballLearnt() {
    std::vector<std::string> learnt = SaveData::getSpells();
    if (learnt.empty()) return false;
    for (const std::string& name : learnt)
        if (name != "fireball") return false;
    return true;
}

void showBar(bool show) {
    if (GameController* controller = GameController::get()) controller->showBar(show);
}

void highlight(const char* key) {
    if (GameController* controller = GameController::get())
        if (NavigationBar* bar = controller->getNavigationBar()) bar->setHighlight(key);
}

// Step 4's hold on the board ends with the step.
void releaseBoard() {
    if (Game* game = battle()) game->getGrid()->setLocked(false);
}

// What a step shows and changes; false when a starting step's condition does not hold.
bool runStep(int step) {
    // Steps return true even when there is no battle or spellbook to show them on, so the counter
    // still advances; only an unmet starting condition returns false.
    Game* game = battle();
    Grid* grid = game ? game->getGrid() : nullptr;
    Spellbook* book = spellbook();
    switch (step) {
    case kTutorialStep_FirstBattle:
        if (!game) return true;
        game->setMapButtonVisible(false);
        grid->preset(1);
        grid->setActive(false);
        showBox("tutorial.1", kTextBoxPlacement_Board, true, 0, game, kZ_Box, step);
        return true;
    case kTutorialStep_FirstChain:
        if (!game) return true;
        grid->setActive(true);
        grid->flashPreset(1);
        showBox("tutorial.2", kTextBoxPlacement_Scenery, false, 0.5f, game, kZ_Box, step);
        return true;
    case kTutorialStep_FirstChainCast:
        if (grid) grid->flashPreset(0);
        return true;
    case kTutorialStep_SecondChainCast:
        if (!game) return true;
        // Held until the step ends: the cast that started it often ends the wave, and the next
        // wave's turn would otherwise hand the board back while the box still asks to wait.
        grid->setLocked(true);
        showBox("tutorial.5", kTextBoxPlacement_Board, true, 0, game, kZ_Box, step);
        return true;
    case kTutorialStep_MonsterReady:
        // Reached when a monster is ready or by a tap on the step 4 box, since the tap asks for 4
        // + 1. activate has already lifted the lock.
        if (grid) grid->setActive(true);
        return true;
    case kTutorialStep_FirstSpellbook: {
        // Tested before anything below changes, so a refusal leaves the bar, the map button and
        // dragging as they were. Once the lesson runs, dragging returns in step 9 and the other
        // two in step 10.
        if (!noSpellEquipped() || !onlyFireballLearnt()) return false;
        if (!book) return true;
        showBar(false);
        book->setMapButtonVisible(false);
        SpellBlob::draggingAllowed = false;
        showBox("tutorial.7", kTextBoxPlacement_Scenery, false, 0.5f, book, kZ_FirstSpellbookBox, step);
        if (!book->getBlobs().empty())
            if (ClickMe* marker = ClickMe::create(true)) {
                marker->setPosition(tilePoint(book->getBlobs().front()));
                book->addChild(marker, kZ_Marker);
                addHint(marker);
                lx::Elements::add("tutorial:marker", marker, lx::Rect(-20, -20, 40, 40));
            }
        return true;
    }
    case kTutorialStep_DialogClosed:
        if (book) {
            showBox("tutorial.9", kTextBoxPlacement_Scenery, false, 0.5f, book, kZ_Box, step);
            if (!book->getBlobs().empty())
                showFinger(book, tilePoint(book->getBlobs().front()), fingerTarget(0));
        }
        // Outside the test for the book, so dragging comes back even when there is no spellbook to
        // show the box on.
        SpellBlob::draggingAllowed = true;
        return true;
    case kTutorialStep_SpellEquipped:
        if (!book) return true;
        showBox("tutorial.10", kTextBoxPlacement_Scenery, false, 1.0f, book, kZ_Box, step);
        book->setMapButtonVisible(true);
        highlight("ui.MAP");
        showBar(true);
        return true;
    case kTutorialStep_SecondBattle:
        if (!onlyFireballEquipped()) return false;
        if (!game) return true;
        grid->preset(2);
        grid->setActive(false);
        showBox("tutorial.101", kTextBoxPlacement_Board, true, 0, game, kZ_Box, step);
        return true;
    case kTutorialStep_DrawSpell:
        if (!game) return true;
        grid->setActive(true);
        grid->flashPreset(2);
        showBox("tutorial.102", kTextBoxPlacement_Scenery, false, 0, game, kZ_Box, step);
        return true;
    case kTutorialStep_SpellCast:
        if (!game) return true;
        grid->flashPreset(0);
        showBox("tutorial.103", kTextBoxPlacement_Scenery, true, 0.5f, game, kZ_Box, step);
        return true;
    case kTutorialStep_SeveralSpells: {
        // Slots from 3 up form the right column and must be empty. With four spells learnt, the
        // three slots on the left cannot hold them all, which gives this lesson its point.
        for (int slot = 3; slot < SaveData::kSlotCount; slot++)
            if (!SaveData::getEquippedSpellAt(slot).empty()) return false;
        if (SaveData::getSpells().size() <= 3) return false;
        if (!book) return true;
        book->setMapButtonVisible(false);
        showBox("tutorial.201", kTextBoxPlacement_Scenery, false, 0.5f, book, kZ_Box, step);
        for (SpellBlob* tile : book->getBlobs())
            if (tile->getFullIcon() && tile->getFullIcon()->isVisible()) {
                showFinger(book, tilePoint(tile), fingerTarget(3));
                break;
            }
        return true;
    }
    case kTutorialStep_SecondColumnEquip:
        if (book) book->setMapButtonVisible(true);
        return true;
    case kTutorialStep_Arena:
        // A tap that closes a dialog is reported as step 9, which is refused while 301 is current,
        // being neither a starting step nor 302.
        if (GameController* controller = GameController::get())
            controller->pushDialog(OneShotDialog::create(Strings::translate("tutorial.301")));
        highlight("ui.ARENA");
        return true;
    // Steps without content, such as 8, 11 and 104, still succeed and keep the count going. 105
    // ends here too: a tap on the step 103 box asks for it once 104 is current, and activate then
    // fades that box.
    default:
        return true;
    }
}

} // namespace

const std::vector<lx::Node*>& Tutorial::hints() {
    return tutorialHints;
}

// With step 2 current, 3 is accepted while 2 and 5 are refused. A starting step passes this order
// check at any time, even in the middle of another lesson.
bool Tutorial::activate(int step) {
    if (!isStartingStep(step) && step != currentLevel + 1) return false;
    printf("Activating tutorial %d\n", step);

    // The spell-cast box stays until it is tapped, although the same cast starts step 104 at once.
    bool keepBox = step == kTutorialStep_Cast && currentLevel == kTutorialStep_SpellCast;
    if (currentPopup && !keepBox) {
        // Ends a fade-in that may still be waiting or running, which would otherwise work against
        // the fade-out.
        currentPopup->stopAllActions();
        if (step == kTutorialStep_MapShown)
            currentPopup->removeFromParent();
        else
            currentPopup->runAction(fadeAndRemove());
        lx::Elements::remove(currentPopup);
        currentPopup = nullptr;
        // Dropped last, because after removeFromParent this may be the only reference left to the
        // box used above.
        holdBox(nullptr);
    }
    for (lx::Node* hint : tutorialHints) {
        hint->stopAllActions();
        hint->runAction(fadeAndRemove());
        hint->release();
    }
    tutorialHints.clear();

    // Comes before runStep, so that step 4 can lock the board anew.
    releaseBoard();
    currentLevel = step;
    if (!runStep(step)) {
        currentLevel = -1;
        return false;
    }
    return true;
}

// With the counter at -1, follow-on steps are refused until a starting step comes. The box is
// removed before the hold is dropped, so its pointer is still valid for that call.
void Tutorial::cancelAll() {
    releaseBoard();
    currentLevel = -1;
    if (currentPopup) {
        currentPopup->removeFromParent();
        currentPopup = nullptr;
    }
    holdBox(nullptr);
}

void Tutorial::install() {
    TutorialHook::install([](int step) { return Tutorial::activate(step); },
                          [] { return Tutorial::getCurrent(); });
}
