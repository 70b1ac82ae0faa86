/*
 * Builds the common frame of modal dialogs and handles their touches. The listener set up in init
 * forwards to the virtual touch methods, so a subclass changes the behaviour by overriding them. A
 * subclass calls init first and addPanel afterwards, because the panel takes the width and height
 * stored by init. Closing goes through the controller's dialog stack rather than through the
 * dialog itself. The free functions at the end serve the buttons that dialogs and other panels
 * share.
 */
#include "ui/Dialog.h"

#include "data/Strings.h"
#include "presentation/SoundManager.h"
#include "shell/Constants.h"
#include "shell/FrameNames.h"
#include "shell/GameController.h"
#include "shell/Sprites.h"
#include "ui/Popup.h"
#include "ui/TutorialHook.h"

#include "engine/core/Director.h"
#include "engine/core/Elements.h"
#include "engine/input/Touch.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/ImageButton.h"
#include "engine/nodes/Label.h"

#include <limits>

bool Dialog::init(bool tapToClose_, bool tapOutsideOnly_, float width_, float height_) {
    if (!lx::Layer::init()) return false;
    tapToClose = tapToClose_;
    tapOutsideOnly = tapOutsideOnly_;
    width = width_;
    height = height_;
    lx::Size visible = lx::Director::get()->getVisibleSize();
    // A dialog's text (title, body, button titles) draws in one pass over its panel and pictures.
    setLabelPass(std::numeric_limits<int>::max(), true);

    lx::ColorLayer* backdrop =
        lx::ColorLayer::create(lx::Color4B(0, 0, 0, kDialogBackdropAlpha), visible.width, visible.height);
    // The dialog's origin is the screen centre, so the backdrop starts half a screen to the left
    // and below to cover it all.
    backdrop->setPosition(-visible.width / 2, -visible.height / 2);
    addChild(backdrop);

    if (tapToClose) {
        lx::Label* hint = lx::Label::create(Strings::translate("ui.TAP_TO_CLOSE"), kFont_Body,
                                            kDialogHintFontSize, visible.width - 20, lx::TextAlign::Center);
        if (hint) {
            hint->setTextColor(lx::Color4B(255, 255, 255, 255));
            hint->setPosition(0, -(visible.height / 2) + hint->getContentSize().height);
            addChild(hint);
            // A tap anywhere closes the dialog; scripts tap its hint.
            lx::Elements::add("dialog:close", hint);
        }
    }

    lx::TouchListener* listener = lx::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](lx::Touch* touch) { return onTouchBegan(touch); };
    listener->onMoved = [this](lx::Touch* touch) { onTouchMoved(touch); };
    listener->onEnded = [this](lx::Touch* touch) { onTouchEnded(touch); };
    addTouchListener(listener);
    return true;
}

// Worked out from the visible size, not from the dialog's position, so it holds only while the
// dialog sits at the screen centre. A panel of 240 by 200 on a 320 by 480 screen starts at (40,
// 140).
lx::Rect Dialog::panelRect() const {
    lx::Size visible = lx::Director::get()->getVisibleSize();
    return lx::Rect((visible.width - width) / 2, (visible.height - height) / 2, width, height);
}

bool Dialog::onTouchBegan(lx::Touch* touch) {
    // Every touch is claimed and swallowed, so nothing beneath an open dialog receives touches.
    if (!tapToClose) return true;
    // A tap on the panel is still claimed here; it just does not close the dialog.
    if (tapOutsideOnly && panelRect().containsPoint(touch->getLocation())) return true;
    SoundManager::get()->playEffect(kSoundEffect_UIBack);
    if (GameController* controller = GameController::get()) controller->popDialog();
    // Reported after the pop has been requested, and even when there is no controller to ask.
    TutorialHook::activate(kTutorialStep_DialogClosed);
    return true;
}

// Empty, so that a subclass overrides only the phases of a touch it needs.
void Dialog::onTouchMoved(lx::Touch*) {}

void Dialog::onTouchEnded(lx::Touch*) {}

void Dialog::addPanel() {
    if (Popup* panel = Popup::create(width, height)) {
        // Offset by half its size, which puts the panel's middle on the dialog's origin.
        panel->setPosition(-width / 2, -height / 2);
        addChild(panel, 0);
    }
    setContentSize(lx::Size(width, height));
}

void Dialog::describe(const std::string& dialogClass, const std::string& dialogTitle) {
    className = dialogClass;
    title = dialogTitle;
}

bool OneShotDialog::init(std::string text) {
    lx::Size visible = lx::Director::get()->getVisibleSize();
    float w = visible.width - 80;
    // The label is made before the base init because its height decides the panel's. On a screen
    // 320 wide the panel is 240 and the text wraps at 220; a text 40 tall gives a panel of 90.
    lx::Label* label = lx::Label::create(text, kFont_Body, 18, w - 20, lx::TextAlign::Center);
    if (!label) return false;
    label->setTextColor(lx::Color4B(255, 255, 255, 255));
    float h = label->getContentSize().height + 50;
    if (!Dialog::init(true, false, w, h)) return false;
    addChild(label, 1);
    label->setPosition(0, 0);
    addPanel();
    describe("OneShotDialog", text);
    return true;
}

void closeAndGoToMap(lx::ImageButton* button) {
    button->setEnabled(false);
    SoundManager::get()->playEffect(kSoundEffect_UISelect);
    GameController::get()->popDialog();
    GameController::get()->setState(kState_Map);
}

lx::ImageButton* makeDialogButton(const std::string& title, const std::string& nameKey) {
    lx::ImageButton* button =
        lx::ImageButton::createWithFrameNames(kFrame_ButtonUp, kFrame_ButtonDown, kFrame_ButtonDown);
    if (!button) return nullptr;
    button->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
    button->setTitle(title, kFont_Body, 18);
    // Registered by key and not by title, so the name stays the same in every language and exists
    // even for a button with an empty title.
    lx::Elements::add("button:" + nameKey, button);
    return button;
}
