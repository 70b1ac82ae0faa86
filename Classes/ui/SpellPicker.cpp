/*
 * Offers two draggable tiles and turns a drop into the player's choice. init builds the panel, the
 * tiles, the slot markers and the sockets, but the slots can only be placed in onEnter, when the
 * picker's position in its parent is known. While a tile is dragged its watcher passes the finger
 * to the sockets, which light up. A drop runs onDrop, which hands the spell to the Game and takes
 * the picker away.
 */
#include "ui/SpellPicker.h"

#include "battle/Character.h"
#include "battle/Game.h"
#include "data/SaveData.h"
#include "data/Strings.h"
#include "shell/Constants.h"
#include "ui/Banner.h"
#include "ui/Popup.h"
#include "ui/SpellBlob.h"
#include "ui/SpellSockets.h"
#include "ui/Spellbook.h"

#include "engine/core/Director.h"
#include "engine/core/Elements.h"
#include "engine/nodes/Label.h"

#include <algorithm>
#include <array>
#include <string>

namespace {
constexpr float kPanelWidth = 200;
constexpr float kBannerWidth = 240;
constexpr float kTextWidth = 170;
} // namespace

bool SpellPicker::init(Spell* first, Spell* second) {
    if (!lx::Layer::init() || !first || !second) return false;
    // Its texts draw in the battle screen's label pass: nothing drawn later covers them.
    setJoinsLabelPass(true);
    Banner* banner = Banner::create(Strings::translate("level.CHOOSE_SPELL"), kBannerWidth);
    lx::Label* text = lx::Label::create(Strings::translate("level.CHOOSE_DESC"), kFont_Heading, 12,
                                        kTextWidth, lx::TextAlign::Center);
    if (!banner || !text) return false;
    text->setTextColor(lx::Color4B(255, 255, 255, 255));
    addChild(banner, 1);
    addChild(text, 1);

    // Asks the wizard's current slots at each call. An offer the wizard already holds therefore
    // shows dimmed and cannot be dragged; with no game or wizard both offers are free.
    auto isEquipped = [](Spell* spell) {
        Game* game = Game::get();
        if (!game || !game->getWizard()) return false;
        const std::vector<Spell*>& slots = game->getWizard()->spells;
        return std::find(slots.begin(), slots.end(), spell) != slots.end();
    };
    SpellBlob* tiles[2] = {
        SpellBlob::create(
            first, false, true, [this](int slot, Spell* s) { onDrop(slot, s); }, isEquipped),
        SpellBlob::create(
            second, false, true, [this](int slot, Spell* s) { onDrop(slot, s); }, isEquipped),
    };
    if (!tiles[0] || !tiles[1]) return false;

    float bannerH = banner->getContentSize().height;
    float textH = text->getContentSize().height;
    // Three quarters of the banner, 80 for the tiles, the text and a margin of 15; the banner's
    // top quarter stands above the panel.
    float H = bannerH * 3 * 0.25f + 80 + textH + 15;
    Popup* panel = Popup::create(kPanelWidth, H);
    if (!panel) return false;
    panel->setPosition(-kPanelWidth / 2, -H / 2);
    addChild(panel, 0);
    setContentSize(lx::Size(kPanelWidth, H));

    banner->setPosition(0, H * 0.5f - bannerH * 0.25f);
    float textY = -H * 0.5f + 15 + textH * 0.5f;
    text->setPosition(0, textY);
    float tileY = textY + textH * 0.5f + 50;
    // With a panel 200 wide the tiles stand at -45 and 45.
    tiles[0]->setPosition(5 - kPanelWidth * 0.25f, tileY);
    tiles[1]->setPosition(kPanelWidth * 0.25f - 5, tileY);
    addChild(tiles[0], 2);
    addChild(tiles[1], 2);
    // The offers by position: the battle's own spell icons already carry the spells' tile names.
    lx::Size tileSize = tiles[0]->getContentSize();
    // Given explicitly because tiles are drawn around their position and the markers have no size
    // of their own.
    lx::Rect centred(-tileSize.width / 2, -tileSize.height / 2, tileSize.width, tileSize.height);
    lx::Elements::add("offer:0", tiles[0], centred);
    lx::Elements::add("offer:1", tiles[1], centred);

    // kSlotCount must not exceed the six entries of slotMarkers.
    for (int slot = 0; slot < SaveData::kSlotCount; slot++) {
        slotMarkers[slot] = lx::Node::create();
        addChild(slotMarkers[slot]);
        lx::Elements::add("slot:" + std::to_string(slot), slotMarkers[slot], centred);
    }
    Game* game = Game::get();
    // Created after the tiles but before their watchers are set, since a watcher uses sockets
    // without a check.
    sockets = SpellSockets::create(game ? game->getLayout().scale : 1);
    if (!sockets) return false;
    addChild(sockets, 3);
    // tileSize is also the size of the box a tile tests on a drop, so the socket that lights
    // brightest is the slot the spell lands in.
    for (SpellBlob* tile : tiles)
        tile->setDragWatcher([this, tileSize](const lx::Vec2* finger) { sockets->track(finger, tileSize); });
    return true;
}

void SpellPicker::onEnter() {
    lx::Layer::onEnter();
    // The slots are where the battle draws its spell icons, in the coordinates of the picker's parent.
    Game* game = Game::get();
    layout_t layout = game ? game->getLayout() : layout_t();
    float W = lx::Director::get()->getVisibleSize().width;
    std::array<lx::Vec2, SpellSockets::kSlots> slots;
    for (int slot = 0; slot < SaveData::kSlotCount; slot++) {
        // The same function gives SpellBlob its drop targets, so glow, marker and target coincide.
        slots[slot] = Spellbook::slotPosition(slot, layout, W);
        // Markers are children of the picker, so its position is taken off: a slot at x = 18 under
        // a picker at x = 160 gets a marker at -142.
        if (slotMarkers[slot]) slotMarkers[slot]->setPosition(slots[slot] - getPosition());
        // A taken slot already shows its spell's picture beneath the picker; only the glow goes there.
        bool taken = game && game->getWizard() && slot < int(game->getWizard()->spells.size()) &&
                     game->getWizard()->spells[slot];
        sockets->showFrame(slot, !taken);
    }
    // The slots are passed unshifted, because track compares them with the finger's screen
    // position; the picker's position serves only to place the sprites.
    sockets->place(slots, getPosition());
}

// Called by a tile once a slot is hit. The spell is handed over before spellPicked tells the game
// that the choice is made. Without a game or wizard the picker just closes.
void SpellPicker::onDrop(int slot, Spell* spell) {
    Game* game = Game::get();
    // The picker leaves its parent while its tile still handles the touch: keep it until the frame ends.
    retain();
    autorelease();
    if (game && game->getWizard()) {
        game->equipChosenSpell(slot, spell);
        game->forgetDialog(this);
        game->spellPicked();
    }
    removeFromParent();
}
