/*
 * Sets up the arena's background and play button and hands the saved run to the controller. Being
 * selected and having the button clicked both end in the same startArena call.
 */
#include "ui/ArenaScreen.h"

#include "data/SaveData.h"
#include "presentation/SoundManager.h"
#include "shell/GameController.h"
#include "ui/Dialog.h"

#include "engine/core/Director.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/ImageButton.h"

bool ArenaScreen::init() {
    if (!ColumnScreen::init(nullptr)) return false;
    setBackground("bg_arena.png");
    float s = layout.scale;
    lx::ColorLayer* patch = lx::ColorLayer::create(lx::Color4B(95, 91, 85, 255), 27 * s, 30 * s);
    // Size and place both follow the layout's scale: at 2 the patch is 54 by 60 points at (12,
    // 680).
    patch->setPosition(6 * s, 340 * s);
    addChild(patch, 6);
    lx::Size visible = lx::Director::get()->getVisibleSize();
    setContentSize(visible);

    playButton = makeDialogButton("", "arena");
    if (!playButton) return false;
    // The button is anchored at its centre, so half its height is added to keep its lower edge 65
    // points up.
    playButton->setPosition(visible.width / 2, playButton->getContentSize().height / 2 + 65);
    playButton->onClick = [](lx::ImageButton* button) {
        // Once pressed it stays inert: the battle takes over.
        button->setEnabled(false);
        SoundManager::get()->playEffect(kSoundEffect_UISelect);
        GameController::get()->startArena(SaveData::getArenaState());
    };
    addChild(playButton);
    return true;
}

void ArenaScreen::onSelect() {
    if (GameController* controller = GameController::get()) controller->startArena(SaveData::getArenaState());
}
