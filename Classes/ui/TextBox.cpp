/*
 * Builds the two kinds of text popup and returns them without a parent. makeTextBox first removes
 * the box that currentPopup names, then sizes a new one to its text, centres it over the board or
 * the scenery and queues its fade. When the box takes taps, its own touch listener passes the
 * first one to TutorialHook::advance. The announcement popup runs by itself and leaves
 * currentPopup alone.
 */
#include "ui/TextBox.h"

#include "battle/Game.h"
#include "board/Grid.h"
#include "data/Strings.h"
#include "shell/Constants.h"
#include "ui/Popup.h"
#include "ui/TutorialHook.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"

Popup* currentPopup = nullptr;

namespace {

constexpr float kBoxWidth = 200;
constexpr float kTextWidth = 180;

// Where a text box is centred: on the battle's board, or in the middle of its scenery area.
lx::Vec2 boxCentre(int placement) {
    // Without a game the box goes to the middle of the screen, and a board placement without a
    // grid falls back to the scenery. With a columnHeight of 300 on a screen 800 high, the
    // scenery's centre is 300 + 250 = 550.
    Game* game = Game::get();
    lx::Size visible = lx::Director::get()->getVisibleSize();
    if (!game) return lx::Vec2(visible.width / 2, visible.height / 2);
    if (placement == kTextBoxPlacement_Board && game->getGrid()) return game->getGrid()->getPosition();
    layout_t layout = game->getLayout();
    return lx::Vec2(visible.width / 2, layout.columnHeight + (visible.height - layout.columnHeight) / 2);
}

} // namespace

Popup* makeTextBox(std::string text, int placement, bool tapToContinue, float delay) {
    if (currentPopup) {
        currentPopup->removeFromParent();
        currentPopup = nullptr;
    }
    lx::Label* label = lx::Label::create(text, kFont_Body, 18, kTextWidth, lx::TextAlign::Center);
    if (!label) return nullptr;
    // Text 40 high with a tap line gives a box 90 high and a label centre at 45 + 15 = 60, which
    // leaves 10 above the text and 40 below it for the hint. Without the tap line the box is 60
    // high, with 10 on both sides.
    float height = label->getContentSize().height + (tapToContinue ? 50 : 20);
    Popup* box = Popup::create(kBoxWidth, height);
    if (!box) return nullptr;
    currentPopup = box;
    box->setCascadeOpacityEnabled(true);
    label->setPosition(kBoxWidth / 2, height / 2 + (tapToContinue ? 15 : 0));
    box->addChild(label, 1);

    if (tapToContinue) {
        lx::Label* hint = lx::Label::create(Strings::translate("ui.TAP_TO_CONTINUE"), kFont_Body, 12,
                                            kTextWidth, lx::TextAlign::Center);
        if (hint) {
            hint->setPosition(100, 20);
            hint->setOpacity(0);
            box->addChild(hint, 1);
            hint->runAction(lx::act::repeatForever(lx::act::sequence({
                lx::act::easeIn(lx::act::fadeIn(1.0), 0.5f),
                lx::act::easeOut(lx::act::fadeOut(1.0), 0.5f),
                lx::act::delay(0.5),
            })));
        }
    }

    lx::Vec2 centre = boxCentre(placement);
    // The position is the box's lower left corner, as the touch test below also assumes.
    box->setPosition(centre.x - kBoxWidth / 2, centre.y - height / 2);
    box->setOpacity(0);
    box->runAction(lx::act::sequence({lx::act::delay(delay), lx::act::fadeIn(0.5)}));

    if (tapToContinue) {
        lx::TouchListener* listener = lx::TouchListener::create();
        listener->setSwallowTouches(true);
        listener->onBegan = [box, listener](lx::Touch* touch) {
            lx::Rect rect(box->getPositionX(), box->getPositionY(), kBoxWidth, box->getContentSize().height);
            if (!rect.containsPoint(touch->getLocation())) return false;
            // Only the first tap advances; later ones pass through to the board beneath.
            listener->setEnabled(false);
            // The step this starts can leave the box fading for another half second, so the
            // listener has to be off before this call.
            TutorialHook::advance();
            return true;
        };
        box->addTouchListener(listener);
    }
    return box;
}

Popup* makeLargeTemporaryTextPopup(std::string text) {
    lx::Label* label = lx::Label::create(text, kFont_Body, 32, kTextWidth, lx::TextAlign::Center);
    if (!label) return nullptr;
    float height = label->getContentSize().height + 50;
    Popup* box = Popup::create(kBoxWidth, height);
    if (!box) return nullptr;
    label->setPosition(kBoxWidth / 2, height / 2);
    box->addChild(label, 1);
    box->setOpacity(0);
    box->runAction(lx::act::sequence(
        {lx::act::fadeIn(0.5), lx::act::delay(1.0), lx::act::fadeOut(0.5), lx::act::removeSelf()}));
    return box;
}
