// The moments of the screens the tutorial reacts to (a screen swap, a dialog closed by a tap, a
// spell equipped, a spell's description opened ...) are reported here with the tutorial's step
// number. The tutorial installs its handlers at start-up; with none installed every step is refused.
#pragma once

#include <functional>

// The tutorial's steps by the moment that reports each; a lesson's steps follow each other in number.
enum TutorialStep : int {
    kTutorialStep_FirstBattle = 1,         // level 1's first wave is on the field
    kTutorialStep_FirstChain = 2,          // its first box was tapped: the fire route pulses
    kTutorialStep_FirstChainCast = 3,      // the board took a chain (the first of that battle)
    kTutorialStep_SecondChainCast = 4,     // ... and the next one: the board waits for the monster
    kTutorialStep_MonsterReady = 5,        // a monster's clock reached zero on the wizard's turn
    kTutorialStep_FirstSpellbook = 7,      // the spellbook shown with only fireball learnt
    kTutorialStep_SpellInfoOpened = 8,     // a spell's description opened
    kTutorialStep_DialogClosed = 9,        // a dialog closed by a tap
    kTutorialStep_SpellEquipped = 10,      // a spell dropped on an equipment slot
    kTutorialStep_MapShown = 11,           // the map screen came in
    kTutorialStep_SecondBattle = 101,      // level 2's first wave, fireball alone equipped
    kTutorialStep_DrawSpell = 102,         // its box was tapped: the spell's square pulses
    kTutorialStep_SpellCast = 103,         // a chain matched an equipped spell
    kTutorialStep_Cast = 104,              // a chain was cast, spell or basic attack
    kTutorialStep_SeveralSpells = 201,     // the spellbook with more spells than the left column holds
    kTutorialStep_SecondColumnEquip = 202, // ... and a spell dropped on a slot
    kTutorialStep_Arena = 301,             // the map after the post-level panel: the arena is open
};

namespace TutorialHook {
// Returns what the tutorial returns; false when no tutorial is installed.
bool activate(int step);
// Asks for the step after the current one (a tapped tutorial text box does this).
bool advance();
void install(std::function<bool(int)> activate, std::function<int()> current);
} // namespace TutorialHook
