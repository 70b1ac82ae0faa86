// The screen on which the player chooses the six learnt spells the wizard takes into battle: the
// learnt spells as tiles, page by page, in the middle; the six equipment slots, three in each side
// column, with the equipped spells' pictures. Tiles are dragged onto slots to equip; equipped
// pictures are dragged to another slot to move them, or off the slots to unequip them.
#pragma once

#include "shell/ColumnScreen.h"

#include <string>
#include <vector>

namespace lx {
class Label;
class Sprite;
class TouchListener;
} // namespace lx
class Spell;
class SpellBlob;
class SpellSockets;

class Spellbook : public ColumnScreen {
  public:
    static Spellbook* create() { return lx::createObject<Spellbook>(); }
    bool init() override;
    void onSelect() override;
    void refreshSpells();
    void refreshEquips();
    // Shows the page that holds the named learnt spell.
    void gotoPageWithSpell(std::string name);

    // Slot i (0..5) of the equipment, in screen points: three down the left column, three down the
    // right; the battle puts its spell icons at the same points.
    static lx::Vec2 slotPosition(int slot, const layout_t& layout, float screenWidth);
    // Tiles a page holds for a layout and screen width.
    static int tilesPerPage(const layout_t& layout, float screenWidth);

    const std::vector<SpellBlob*>& getBlobs() const { return blobs; }
    lx::Node* getSpellList() const { return spellList; }
    int getPage() const { return page; }
    int getPageCount() const { return pageCount; }
    lx::Label* getPageLabel() const { return pageLabel; }
    lx::Sprite* getPrevArrow() const { return prevArrow; }
    lx::Sprite* getNextArrow() const { return nextArrow; }
    SpellSockets* getSockets() const { return sockets; }
    lx::Sprite* getFlourish() const { return flourish; }

  private:
    bool onArrowTouch(lx::Sprite* arrow, int direction, lx::Vec2 location);
    void addEquipPicture(int slot, Spell* spell);
    bool isEquipped(const std::string& name) const;

    std::vector<SpellBlob*> blobs;
    lx::Layer* spellList = nullptr;
    lx::Layer* equipsLayer = nullptr;
    std::vector<lx::TouchListener*> equipListeners;
    lx::Sprite* prevArrow = nullptr;
    lx::Sprite* nextArrow = nullptr;
    lx::Label* pageLabel = nullptr;
    lx::Sprite* flourish = nullptr;
    SpellSockets* sockets = nullptr;
    int page = 0;
    int pageCount = 1;
    lx::Vec2 dragOrigin;
};
