/*
 * Adds a scaled gear sprite to a screen, with its own swallowing touch listener, and registers it
 * for lookup by name. A tap inside the gear plays a sound and opens the options dialog; any other
 * touch is passed on.
 */
#include "ui/OptionsButton.h"

#include "presentation/SoundManager.h"
#include "shell/FrameNames.h"
#include "shell/GameController.h"
#include "shell/Sprites.h"

#include "engine/core/Director.h"
#include "engine/core/Elements.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"

namespace {
constexpr float kGearScale = 0.7f;
constexpr float kGearMargin = 6;
// Above the screen's own pieces, below the tutorial's boxes and markers.
constexpr int kGearZ = 30;
} // namespace

lx::Sprite* addOptionsButton(lx::Node* screen) {
    lx::Sprite* gear = LoadSprite(kFrame_IconOptions);
    if (!gear) return nullptr;
    lx::Size visible = lx::Director::get()->getVisibleSize();
    gear->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
    gear->setScale(kGearScale);
    // Half the drawn width, used for both margins: a gear 60 wide gives 21, so its centre is 27
    // points from the top and right edges.
    float half = gear->getContentSize().width * kGearScale / 2;
    gear->setPosition(visible.width - half - kGearMargin, visible.height - half - kGearMargin);
    screen->addChild(gear, kGearZ);
    gear->addTouchListener(lx::TouchListener::createSwallowing([gear](lx::Touch* touch) {
        GameController* controller = GameController::get();
        lx::Node* parent = gear->getParent();
        if (!controller || !parent) return false;
        // The bounding box is in the parent's space, so the touch is converted to that space
        // first.
        if (!gear->getBoundingBox().containsPoint(parent->convertToNodeSpace(touch->getLocation())))
            return false;
        SoundManager::get()->playEffect(kSoundEffect_UISelect);
        controller->showOptionsDialog();
        return true;
    }));
    lx::Elements::add("button:options", gear);
    return gear;
}
