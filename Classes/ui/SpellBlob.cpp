/*
 * Draws a spell tile from two copies of the same picture: a dimmed one that stays in the box and a
 * full one that follows the finger. A touch that begins in the tile is claimed, and its end is
 * sorted into a tap, a drop on a slot or a return to the box. The owner supplies the callbacks
 * that tell whether the spell is equipped, store a drop and watch the drag. The tile stores
 * nothing about equipment itself; refresh asks the owner again.
 */
#include "ui/SpellBlob.h"

#include "battle/Game.h"
#include "data/Spell.h"
#include "presentation/SoundManager.h"
#include "shell/Constants.h"
#include "shell/FrameNames.h"
#include "shell/GameController.h"
#include "shell/Sprites.h"
#include "ui/Spellbook.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Elements.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"

bool SpellBlob::draggingAllowed = true;

namespace {
constexpr uint8_t kDimOpacity = 125;
constexpr float kTapDistance = 2;
constexpr double kReturnSeconds = 0.1;
constexpr float kNameSize = 12;
} // namespace

bool SpellBlob::init(Spell* spell_, bool darkLabel, bool draggable_, DropFn onDrop_, EquippedFn isEquipped_) {
    // A null spell, box or picture makes init fail, while a missing name label is tolerated; later
    // code checks for it.
    if (!lx::Layer::init() || !spell_) return false;
    setCascadeOpacityEnabled(true);
    spell = spell_;
    draggable = draggable_;
    isEquipped = std::move(isEquipped_);
    onDrop = std::move(onDrop_);
    dragging = false;

    lx::Sprite* box = LoadSprite(kFrame_SpellBox);
    if (!box) return false;
    box->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
    box->setPosition(0, 0);
    addChild(box);
    setContentSize(box->getContentSize());

    nameLabel = lx::Label::create(spell->getName(), kFont_Body, kNameSize, 0, lx::TextAlign::Center);
    if (nameLabel) {
        nameLabel->setTextColor(darkLabel ? lx::Color4B(0, 0, 0, 255) : lx::Color4B(255, 255, 255, 255));
        nameLabel->setPosition(0, -getContentSize().height * 0.5f - 8);
        addChild(nameLabel, 1);
    }

    dimIcon = spell->makeNode(true);
    fullIcon = spell->makeNode(true);
    if (!dimIcon || !fullIcon) return false;
    dimIcon->setCascadeOpacityEnabled(true);
    dimIcon->setOpacity(kDimOpacity);
    dimIcon->setPosition(0, 0);
    addChild(dimIcon, 2);
    fullIcon->setCascadeOpacityEnabled(true);
    fullIcon->setPosition(0, 0);
    addChild(fullIcon, 3);
    // Needs both pictures in place, since refresh uses them without a check.
    refresh();

    lx::TouchListener* listener = lx::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](lx::Touch* touch) { return onTouchBegan(touch); };
    // A tile that cannot be dragged does all its work in onTouchBegan and needs no other events.
    if (draggable) {
        listener->onMoved = [this](lx::Touch* touch) { onTouchMoved(touch); };
        listener->onEnded = [this](lx::Touch* touch) { onTouchEnded(touch); };
    }
    addTouchListener(listener);
    // The tile is drawn centred on its position, not from its corner.
    lx::Size size = getContentSize();
    lx::Elements::add("tile:" + spell->getId(), this,
                      lx::Rect(-size.width / 2, -size.height / 2, size.width, size.height));
    return true;
}

// Exactly one of the two pictures shows afterwards. Without an isEquipped callback the spell
// counts as unequipped.
void SpellBlob::refresh() {
    bool equipped = isEquipped ? isEquipped(spell) : false;
    fullIcon->setVisible(!equipped);
    dimIcon->setVisible(equipped);
}

void SpellBlob::fitName(float width) {
    if (!nameLabel) return;
    // Text widths grow with the size, so one step lands within a point of the width; the second
    // catches a rounding that still overhangs.
    for (int step = 0; step < 2; ++step) {
        float w = nameLabel->getContentSize().width;
        // The test for zero keeps an empty name from causing a division by zero below.
        if (w <= width || w <= 0) return;
        // A name 80 wide at size 12 that must fit 60 gets size 12 * 60 / 80 = 9.
        nameLabel->setFontSize(nameLabel->getFontSize() * width / w);
    }
}

// Adds up the tile's and its parent's positions only, so it holds as long as neither the parent
// nor anything above it is scaled, and the parent's own parent sits at the origin.
lx::Rect SpellBlob::touchBox() const {
    lx::Size size = getContentSize();
    lx::Vec2 origin = getPosition() - lx::Vec2(size.width / 2, size.height / 2);
    if (getParent()) origin += getParent()->getPosition();
    return lx::Rect(origin.x, origin.y, size.width, size.height);
}

bool SpellBlob::onTouchBegan(lx::Touch* touch) {
    if (!touchBox().containsPoint(touch->getLocation())) return false;
    // The z order stays the same, so only the tile's place among siblings of equal z can change.
    if (getParent()) getParent()->reorderChild(this, getLocalZOrder());
    dragDistance = 0;
    SoundManager::get()->playEffect(kSoundEffect_UISelectMinor);
    if (draggable && draggingAllowed) {
        // An equipped spell has its full picture hidden, and that is what keeps it from being
        // dragged.
        dragging = fullIcon->isVisible();
    } else {
        dragging = false;
        // With dragging ruled out the description opens on touch-down, without waiting for the
        // finger to lift.
        GameController::get()->showSpellInfoDialog(spell);
    }
    return true;
}

void SpellBlob::onTouchMoved(lx::Touch* touch) {
    if (dragging) {
        lx::Vec2 parentPos = getParent() ? getParent()->getPosition() : lx::Vec2();
        // Undoes the sum in touchBox to turn the finger's place into the tile's own coordinates.
        fullIcon->setPosition(touch->getLocation() - parentPos - getPosition());
        dimIcon->setVisible(true);
        lx::Vec2 finger = touch->getLocation();
        if (onDrag) onDrag(&finger);
    }
    // Adds up the path, not the distance from the start: 10 out and 10 back count as 20, so such a
    // touch is no tap.
    dragDistance += touch->getDelta().length();
}

void SpellBlob::onTouchEnded(lx::Touch* touch) {
    // Comes before the drop, so the watcher hears of the end while the tile and its owner are
    // still unchanged.
    if (dragging && onDrag) onDrag(nullptr);
    lx::Vec2 end = touch->getLocation();
    bool dropped = false;
    bool tapped = false;
    if (touchBox().containsPoint(end)) {
        // When dragging is switched off, onTouchBegan has already opened the description; the
        // second test keeps it from opening twice.
        if (dragDistance < kTapDistance && draggingAllowed) {
            tapped = true;
            GameController::get()->showSpellInfoDialog(spell);
        }
    } else if (dragging) {
        layout_t layout = Game::get() ? Game::get()->getLayout() : layout_t();
        float W = lx::Director::get()->getVisibleSize().width;
        lx::Size size = getContentSize();
        for (int slot = 0; slot < 6; ++slot) {
            lx::Vec2 p = Spellbook::slotPosition(slot, layout, W);
            lx::Rect box(p.x - size.width / 2, p.y - size.height / 2, size.width, size.height);
            if (box.containsPoint(end)) {
                // The full picture goes home and is hidden before onDrop runs, which leaves the
                // dimmed one, as for an equipped spell.
                fullIcon->setPosition(0, 0);
                fullIcon->setVisible(false);
                dropped = true;
                dragging = false;
                // The drop may rebuild the page that holds this tile: keep it until the frame ends.
                retain();
                autorelease();
                if (onDrop) onDrop(slot, spell);
                SoundManager::get()->playEffect(kSoundEffect_UISelect);
                return;
            }
        }
    }
    // Reached by a drag that hit no slot, and by a tap, whose picture may have moved a little. The
    // picture slides home.
    if (dragging && !dropped) {
        if (!tapped) SoundManager::get()->playEffect(kSoundEffect_UISelectMinor);
        fullIcon->stopAllActions();
        fullIcon->runAction(lx::act::moveTo(kReturnSeconds, lx::Vec2(0, 0)));
        dimIcon->setVisible(false);
    }
    dragging = false;
}
