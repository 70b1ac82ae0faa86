// The effects of the spells, chosen by spell id: damage, healing, buffs and board changes applied at
// once, with everything that must be seen handed to the battle's action queue. Every cast ends with a
// white flash over the spell's tile, and a king's court makes a player's cast repeat itself.
#pragma once

struct Chain;
class Game;
class Spell;

class DoSpell {
  public:
    // playerCast: the player's own chain cast it (only then may king's court repeat it).
    static void run(Game* game, Spell* spell, Chain* chain, bool playerCast);
};
