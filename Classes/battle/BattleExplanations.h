// What a long press on the battle screen explains: a monster (health, attack clock, its attacks with
// their chances and amounts from the catalogue, its buffs), the wizard, a buff icon, an equipped spell
// (its pattern and effect), or a gem pressed while no other chain is drawn. Texts come from the
// strings' "explain" keys and the catalogues.
#pragma once

#include "engine/core/Types.h"

namespace lx {
class Node;
}
class Game;

// The panel for a world point, or null when nothing there is explained.
lx::Node* ExplainBattleAt(Game& game, lx::Vec2 world);
