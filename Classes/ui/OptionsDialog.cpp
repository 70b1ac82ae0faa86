#include "ui/OptionsDialog.h"

#include "data/Strings.h"
#include "presentation/SoundManager.h"
#include "shell/Constants.h"

#include "engine/core/Director.h"
#include "engine/nodes/ImageButton.h"
#include "engine/nodes/Label.h"

bool OptionsDialog::init() {
    float w = lx::Director::get()->getVisibleSize().width - 50;
    float h = 300;
    lx::Label* title =
        lx::Label::create(Strings::translate("ui.OPTIONS"), kFont_Heading, 32, 0, lx::TextAlign::Center);
    lx::ImageButton* mute = makeDialogButton("toggle mute", "toggle mute");
    lx::ImageButton* leave = makeDialogButton(Strings::translate("ui.RETURN_TO_MAP"), "ui.RETURN_TO_MAP");
    if (!title || !mute || !leave) return false;
    if (!Dialog::init(true, true, w, h)) return false;
    addPanel();
    describe("OptionsDialog", Strings::translate("ui.OPTIONS"));

    title->setTextColor(lx::Color4B(0, 0, 0, 255));
    title->setPosition(0, h / 2 - 32);
    addChild(title, 1);

    mute->setPosition(0, 70 - h / 2);
    mute->onClick = [](lx::ImageButton*) {
        SoundManager::get()->toggleMute();
        SoundManager::get()->playEffect(kSoundEffect_UISelect);
    };
    addChild(mute, 1);

    leave->setPosition(0, 30 - h / 2);
    leave->onClick = closeAndGoToMap;
    addChild(leave, 1);
    return true;
}
