/*
 * Lays out the title screen in fractions of the visible size and wires its two buttons. Play
 * selects the map through the GameController; the other button clears the save at once, without a
 * question. The smoke picture is optional, but a missing logo or button makes init fail.
 */
#include "ui/MainMenu.h"

#include "data/SaveData.h"
#include "data/Strings.h"
#include "presentation/SoundManager.h"
#include "shell/FrameNames.h"
#include "shell/GameController.h"
#include "shell/Sprites.h"
#include "ui/Dialog.h"

#include "engine/core/Director.h"
#include "engine/nodes/ImageButton.h"
#include "engine/nodes/Sprite.h"

bool MainMenu::init() {
    if (!Screen::init()) return false;
    lx::Size visible = lx::Director::get()->getVisibleSize();
    float W = visible.width, H = visible.height;
    setContentSize(visible);

    if (lx::Sprite* smoke = LoadSprite(kFrame_Smoke)) {
        smoke->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
        smoke->setPosition(W / 2, H / 2);
        addChild(smoke);
    }
    lx::Sprite* logo = LoadSprite(kFrame_Logo);
    if (!logo) return false;
    logo->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
    logo->setPosition(W / 2, 0.75f * H);
    addChild(logo);
    // A third of the space below the logo. With a height of 480 and a logo 120 high, the logo's
    // lower edge is at 300, so step is 100 and the buttons sit at 100 and 200.
    float step = (logo->getPositionY() - logo->getContentSize().height / 2) / 3;

    lx::ImageButton* clear = makeDialogButton("Clear Save", "Clear Save");
    lx::ImageButton* play = makeDialogButton(Strings::translate("ui.PLAY"), "ui.PLAY");
    if (!clear || !play) return false;
    clear->setPosition(W / 2, step);
    clear->onClick = [](lx::ImageButton*) { SaveData::clear(); };
    play->setPosition(W / 2, 2 * step);
    play->onClick = [](lx::ImageButton*) {
        SoundManager::get()->playEffect(kSoundEffect_UISelect);
        GameController::get()->setState(kState_Map);
    };
    addChild(clear);
    addChild(play);
    return true;
}
