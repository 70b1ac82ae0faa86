/*
 * Shows the player's spells as pages of tiles between two columns that hold the equipped ones.
 * SaveData is the single source for both: a drop writes to it first, then refreshEquips and
 * refreshSpells rebuild the pictures and tiles from it. init sets up the fixed parts only; the
 * contents appear when onSelect or gotoPageWithSpell runs. Tiles bring their own drag handling,
 * while equipped pictures get theirs in addEquipPicture, and both light the same sockets.
 */
#include "ui/Spellbook.h"

#include "data/SaveData.h"
#include "data/Spell.h"
#include "data/SpellManager.h"
#include "presentation/SoundManager.h"
#include "shell/Constants.h"
#include "shell/FrameNames.h"
#include "shell/GameController.h"
#include "shell/Sprites.h"
#include "shell/TextInks.h"
#include "ui/OptionsButton.h"
#include "ui/SpellBlob.h"
#include "ui/SpellSockets.h"
#include "ui/TutorialHook.h"

#include "engine/core/Director.h"
#include "engine/core/Elements.h"
#include "engine/input/Touch.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kSlotInset = 18;
constexpr float kSlotTop = 110;
constexpr float kSlotSpacing = 55;
constexpr float kRowHeight = 65;
constexpr float kSpellListBottom = 55;
constexpr float kTapSlop = 5;
// Box for dropping an equipped picture, and the size of the slot markers. A tile dragged from the
// list tests its own size instead.
const lx::Size kSlotDropSize(31, 44);
constexpr uint8_t kArrowDimOpacity = 125;
constexpr int kZ_Tiles = 7;
// The least space between two names side by side.
constexpr float kNameGap = 4;
// The centre of a column's round window, from the screen's edge and from the column's top.
constexpr float kWindowFromEdge = 20;
constexpr float kWindowFromTop = 66;

} // namespace

// Slots 0 to 2 run down the left column, 3 to 5 down the right. With scale 1 and a column 480
// high, slot 4 is 18 from the right edge at y = 480 - 110 - 55 = 315. SpellBlob and SpellPicker
// use this too, so a change here moves their drop targets as well.
lx::Vec2 Spellbook::slotPosition(int slot, const layout_t& layout, float screenWidth) {
    float s = layout.scale;
    float x = slot < 3 ? kSlotInset * s : screenWidth - kSlotInset * s;
    float y = layout.columnHeight - kSlotTop * s - float(slot % 3) * kSlotSpacing * s;
    return lx::Vec2(x, y);
}

// Whole rows only: a height of 400 holds 6 rows of 65, so 18 tiles. It gives 0 when not even one
// row fits, which callers must check. refreshSpells works out the same number itself; the two must
// agree, or gotoPageWithSpell opens the wrong page.
int Spellbook::tilesPerPage(const layout_t& layout, float) {
    float h = layout.columnHeight - layout.topBarHeight - kSpellListBottom;
    int rows = int(h / kRowHeight);
    return rows * 3;
}

bool Spellbook::init() {
    // Comes first, because the layout and the screen's width are read right after it.
    if (!ColumnScreen::init(nullptr)) return false;
    setBackground("bg_lab1.png");
    float s = layout.scale;
    float W = getBoundingBox().size.width;

    spellList = lx::Layer::create();
    spellList->setContentSize(lx::Size(0, 0));
    // Tiles are placed relative to this point, and SpellBlob::touchBox adds it back to find them
    // on the screen.
    spellList->setPosition(layout.columnWidth, kSpellListBottom);
    // Each row of tiles covers the lower edge of the names above it, so the names draw first, all in
    // one pass, and right after the page number, which draws just before the tiles.
    spellList->setLabelsBeneath(true);
    setLabelPass(kZ_Tiles);
    addChild(spellList, kZ_Tiles);
    equipsLayer = lx::Layer::create();
    // At the origin, so that a picture's position in this layer equals a screen position; the
    // dragging code relies on it.
    equipsLayer->setPosition(0, 0);
    addChild(equipsLayer, kZ_Tiles);

    lx::ColorLayer* patch = lx::ColorLayer::create(lx::Color4B(95, 91, 85, 255), 27 * s, 30 * s);
    patch->setPosition(6 * s, 340 * s);
    addChild(patch, 6);
    // The columns' round windows show no orbs here: a boss on the column's own stone closes each, over
    // the patch on the left, so the patch does not show; the right column is the left one mirrored.
    float windowY = layout.columnHeight - kWindowFromTop * s;
    for (float side : {1.0f, -1.0f})
        if (lx::Sprite* plug = LoadSprite(kFrame_OrbPlug)) {
            plug->setPosition(side > 0 ? kWindowFromEdge * s : W - kWindowFromEdge * s, windowY);
            plug->setScale(side * s, s);
            addChild(plug, 6);
        }
    sockets = SpellSockets::create(s);
    if (!sockets) return false;
    std::array<lx::Vec2, SpellSockets::kSlots> slots;
    for (int slot = 0; slot < SaveData::kSlotCount; ++slot)
        slots[slot] = slotPosition(slot, layout, W);
    sockets->place(slots, lx::Vec2());
    // Below kZ_Tiles, so that a dragged picture passes over the sockets.
    addChild(sockets, 6);

    prevArrow = LoadSprite(kFrame_ButtonBackAlpha);
    nextArrow = LoadSprite(kFrame_ButtonBackAlpha);
    pageLabel = lx::Label::create("1/1", kFont_Counter, 18, 0, lx::TextAlign::Center);
    if (!prevArrow || !nextArrow || !pageLabel) return false;
    pageLabel->setTextColor(kInk_PageCounter);
    float y = layout.columnHeight - layout.topBarHeight * 0.5f - 5 * s;
    prevArrow->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
    nextArrow->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
    // Both arrows use the same picture; the negative scale mirrors this one.
    nextArrow->setScaleX(-1);
    prevArrow->setPosition(layout.columnWidth + 20, y);
    nextArrow->setPosition(W - layout.columnWidth - 20, y);
    pageLabel->setPosition(W * 0.5f, y);
    // With one page there is nothing to turn: an ornament fills the strip instead.
    flourish = LoadSprite(kFrame_BarFlourish);
    if (!flourish) flourish = lx::Sprite::create();
    flourish->setPosition(W * 0.5f, y);
    flourish->setScale(s);
    addChild(flourish, 1);
    addChild(prevArrow, 1);
    addChild(nextArrow, 1);
    // Nothing covers the page number: it draws in the screen's label pass, with the tiles' names.
    pageLabel->setJoinsLabelPass(true);
    addChild(pageLabel, 1);
    lx::Elements::add("button:prev", prevArrow);
    lx::Elements::add("button:next", nextArrow);

    for (auto [arrow, direction] :
         {std::pair<lx::Sprite*, int>(prevArrow, -1), std::pair<lx::Sprite*, int>(nextArrow, 1)}) {
        lx::TouchListener* listener = lx::TouchListener::create();
        listener->setSwallowTouches(true);
        // Plain copies for the lambda, because structured bindings cannot be captured before
        // C++20.
        lx::Sprite* target = arrow;
        int step = direction;
        listener->onBegan = [this, target, step](lx::Touch* touch) {
            return onArrowTouch(target, step, touch->getLocation());
        };
        arrow->addTouchListener(listener);
    }

    for (int slot = 0; slot < SaveData::kSlotCount; ++slot) {
        // An invisible marker per slot, so the runner can tell where the slots are.
        lx::Node* marker = lx::Node::create();
        marker->setContentSize(kSlotDropSize);
        marker->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
        marker->setPosition(slotPosition(slot, layout, W));
        addChild(marker, kZ_Tiles);
        lx::Elements::add("slot:" + std::to_string(slot), marker);
    }
    // Placeholders until refreshSpells counts the spells.
    page = 0;
    pageCount = 1;
    addOptionsButton(this);
    return true;
}

// Claims a touch on the arrow even when there is no page to turn to, so a dimmed arrow still
// swallows it. With three pages the next arrow works from pages 0 and 1, the other from 1 and 2.
bool Spellbook::onArrowTouch(lx::Sprite* arrow, int direction, lx::Vec2 location) {
    if (!arrow->getBoundingBox().containsPoint(location)) return false;
    bool canMove = direction < 0 ? page >= 1 : page < pageCount - 1;
    if (canMove) {
        SoundManager::get()->playEffect(kSoundEffect_UISelectMinor);
        page += direction;
        refreshSpells();
    }
    return true;
}

// Rebuilds everything on each selection, so changes made to the saved spells elsewhere show up.
void Spellbook::onSelect() {
    ColumnScreen::onSelect();
    refreshEquips();
    refreshSpells();
}

// Compares with the saved slots at each call, so the answer is current as soon as a drop has been
// stored.
bool Spellbook::isEquipped(const std::string& name) const {
    for (int slot = 0; slot < SaveData::kSlotCount; ++slot)
        if (SaveData::getEquippedSpellAt(slot) == name) return true;
    return false;
}

void Spellbook::refreshSpells() {
    spellList->removeAllChildren();
    // Cleared together with the children, since refreshEquips walks this list and must not meet
    // removed tiles.
    blobs.clear();

    float W = getBoundingBox().size.width;
    float c = (W - 2 * layout.columnWidth) / 3;
    float h = layout.columnHeight - layout.topBarHeight - kSpellListBottom;
    int rows = int(h / kRowHeight);
    int p = rows * 3;
    // Too little height for a single row: the list stays empty, and the division below is avoided.
    if (p <= 0) return;
    // Spreads the rows over the full height: 400 with 6 rows gives about 66.7 each instead of 65.
    float r = h / float(rows);

    std::vector<std::string> names = SaveData::getSpells();
    int count = int(names.size());
    // Rounds up: at 18 per page, 36 spells need 2 pages and 37 need 3.
    pageCount = (count + p - 1) / p;
    // An empty spellbook still has its one (empty) page.
    pageCount = std::max(pageCount, 1);
    // The page is kept across rebuilds, so it has to be pulled back if the list has become
    // shorter.
    page = std::min(page, pageCount - 1);

    pageLabel->setString(std::to_string(page + 1) + "/" + std::to_string(pageCount));
    bool paged = pageCount > 1;
    pageLabel->setVisible(paged);
    prevArrow->setVisible(paged);
    nextArrow->setVisible(paged);
    flourish->setVisible(!paged);
    prevArrow->setOpacity(page == 0 ? kArrowDimOpacity : 255);
    nextArrow->setOpacity(page == pageCount - 1 ? kArrowDimOpacity : 255);

    // Stores the spell before refreshEquips, which reads the slots back and dims or restores the
    // tiles. The list itself is not rebuilt, so the dropped tile stays in place.
    auto onDrop = [this](int slot, Spell* spell) {
        TutorialHook::activate(kTutorialStep_SpellEquipped);
        TutorialHook::activate(kTutorialStep_SecondColumnEquip);
        SaveData::setEquippedSpellAt(slot, spell->getId());
        refreshEquips();
    };
    auto equipped = [this](Spell* spell) { return isEquipped(spell->getId()); };

    for (int l = 0; l < p && page * p + l < count; ++l) {
        Spell* spell = SpellManager::get()->getByName(names[page * p + l]);
        if (!spell) {
            std::printf("Spellbook: unknown spell %s\n", names[page * p + l].c_str());
            // An unknown name still uses up its place, leaving a hole in the grid rather than
            // shifting the rest.
            continue;
        }
        SpellBlob* tile = SpellBlob::create(spell, false, true, onDrop, equipped);
        if (!tile) continue;
        // The watcher is held by the very tile it captures. It passes the tile's own size, so the
        // glow follows the same box as the tile's drop test.
        tile->setDragWatcher(
            [this, tile](const lx::Vec2* finger) { sockets->track(finger, tile->getContentSize()); });
        // Fills rows of three from the top left: index 4 is the middle of the second row, at x =
        // 1.5 * c and y = h + 8 - 1.5 * r.
        tile->setPosition(c * float(l % 3) + c * 0.5f, (h + 8) - r * float(l / 3) - r * 0.5f);
        tile->fitName(c - kNameGap);
        blobs.push_back(tile);
        spellList->addChild(tile);
    }
}

// Rebuilds the column pictures from the saved slots and then updates the tiles. The listeners are
// taken off first, while the pictures they belong to still exist.
void Spellbook::refreshEquips() {
    for (lx::TouchListener* listener : equipListeners)
        if (lx::Node* node = listener->getNode()) node->removeTouchListener(listener);
    equipListeners.clear();
    equipsLayer->removeAllChildren();
    for (int slot = 0; slot < SaveData::kSlotCount; ++slot) {
        if (Spell* spell = SaveData::getEquippedSpell(slot)) addEquipPicture(slot, spell);
    }
    for (SpellBlob* tile : blobs)
        tile->refresh();
}

// Adds one slot's picture with its own touch handling. The listener is also kept in
// equipListeners, so that refreshEquips can detach it later.
void Spellbook::addEquipPicture(int slot, Spell* spell) {
    lx::Node* picture = spell->makeNode(true);
    if (!picture) return;
    float W = getBoundingBox().size.width;
    picture->setPosition(slotPosition(slot, layout, W));
    // The picture shrinks with the column it stands in.
    picture->setScale(layout.scale);
    equipsLayer->addChild(picture);
    // The gems are drawn centred on the picture's position, not from its corner.
    lx::Size size = picture->getContentSize();
    lx::Elements::add("equipped:" + std::to_string(slot), picture,
                      lx::Rect(-size.width / 2, -size.height / 2, size.width, size.height));

    lx::TouchListener* listener = lx::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this, picture](lx::Touch* touch) {
        lx::Rect box = picture->getBoundingBox();
        // The bounding box is moved by half its size to cover the picture as drawn, around its
        // position.
        box.origin -= lx::Vec2(box.size.width / 2, box.size.height / 2);
        if (!box.containsPoint(touch->getLocation())) return false;
        // Remembered so that a tap which moved the picture slightly can put it back.
        dragOrigin = picture->getPosition();
        return true;
    };
    listener->onMoved = [this, picture](lx::Touch* touch) {
        // The picture's centre jumps to the finger, wherever in the picture the touch began.
        picture->setPosition(touch->getLocation());
        lx::Vec2 finger = touch->getLocation();
        sockets->track(&finger, kSlotDropSize);
    };
    // Ends in one of three ways: a short touch opens the description, a release in a slot's box
    // stores the spell there, and a release elsewhere writes to the slot the picture came from.
    listener->onEnded = [this, picture, slot, spell, listener](lx::Touch* touch) {
        sockets->track(nullptr, kSlotDropSize);
        // Re-equipping rebuilds the pictures and their listeners, these included: keep both until the
        // frame ends.
        listener->retain();
        listener->autorelease();
        picture->retain();
        picture->autorelease();
        // Measures straight from start to end, unlike the tiles, which add up the whole path; a
        // finger that wanders and comes back still counts as a tap.
        if (touch->getLocation().distance(touch->getStartLocation()) < kTapSlop) {
            SoundManager::get()->playEffect(kSoundEffect_UISelectMinor);
            GameController::get()->showSpellInfoDialog(spell);
            picture->setPosition(dragOrigin);
            return;
        }
        float W = getBoundingBox().size.width;
        int target = -1;
        // Stops at the first box that holds the finger, as SpellSockets::track does, so the
        // brightest socket is the one chosen.
        for (int j = 0; j < SaveData::kSlotCount && target < 0; ++j) {
            lx::Vec2 p = slotPosition(j, layout, W);
            lx::Rect box(p.x - kSlotDropSize.width / 2, p.y - kSlotDropSize.height / 2, kSlotDropSize.width,
                         kSlotDropSize.height);
            if (box.containsPoint(touch->getLocation())) target = j;
        }
        if (target >= 0)
            SaveData::setEquippedSpellAt(target, spell->getId());
        else
            SaveData::setEquippedSpellAt(slot, "");
        // Runs even when the picture was let go over its own slot; the rebuild is what puts it
        // back in place.
        refreshEquips();
        refreshSpells();
    };
    picture->addTouchListener(listener);
    equipListeners.push_back(listener);
}

void Spellbook::gotoPageWithSpell(std::string name) {
    layout_t l = layout;
    int p = tilesPerPage(l, getBoundingBox().size.width);
    std::vector<std::string> names = SaveData::getSpells();
    auto it = std::find(names.begin(), names.end(), name);
    // The index divided by the page size: at 18 per page, the spell at index 20 is on page 1, the
    // second one. An unknown name leaves the page as it was.
    if (it != names.end() && p > 0) page = int(it - names.begin()) / p;
    refreshSpells();
}
