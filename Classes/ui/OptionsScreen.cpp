/*
 * Puts one centred, wrapped text label on a screen sized to the visible area, leaving a margin of
 * 10 on either side; init fails if the base screen or the label does.
 */
#include "ui/OptionsScreen.h"

#include "shell/Constants.h"

#include "engine/core/Director.h"
#include "engine/nodes/Label.h"

bool OptionsScreen::init() {
    if (!Screen::init()) return false;
    lx::Size visible = lx::Director::get()->getVisibleSize();
    setContentSize(visible);
    lx::Label* text = lx::Label::create(
        "Here you can:\n- Mute/unmute\n- Change language\n- Clear save\n- See credits / links to websites",
        kFont_Body, 18, visible.width - 20, lx::TextAlign::Center);
    if (!text) return false;
    text->setPosition(visible.width / 2, visible.height / 2);
    addChild(text);
    return true;
}
