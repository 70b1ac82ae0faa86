// The choice between two spells after a won arena stage: the player drags one of the two offered
// tiles onto one of the wizard's six battle slots, and the run goes on to the next stage with it.
// Laid out around its own origin, the centre of the panel; the battle places it over the board.
#pragma once

#include "engine/core/Node.h"

class Spell;
class SpellSockets;

class SpellPicker : public lx::Layer {
  public:
    static SpellPicker* create(Spell* first, Spell* second) {
        return lx::createObject<SpellPicker>(first, second);
    }
    // False when either offer is null.
    using lx::Layer::init;
    bool init(Spell* first, Spell* second);
    void onEnter() override;

  private:
    void onDrop(int slot, Spell* spell);
    // Invisible stand-ins for the battle's six slots, named for the runner's dump while the choice is open.
    lx::Node* slotMarkers[6] = {};
    // The slots drawn as sockets, lit while an offer is dragged.
    SpellSockets* sockets = nullptr;
};
