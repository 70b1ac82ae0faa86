// Plays battles over the real rules, catalogues and battle screen, with no window, no GL and no
// display time: the engine runs without a renderer and the battle skips its displays (Game.h), so
// every rule, every random draw (display draws included) and their order are the game's own. With
// showDisplays the displays run instead, at the instant speed: the same game, only slower.
//
// A play with seed S is the game a player gets with `lumivex --seed S` going from the map straight
// to that level (the runner's `start LEVEL`) or into the arena, with the same progress saved.
#pragma once

#include "sim/Bots.h"

#include <string>
#include <vector>

struct RoundDef;

struct PlayResult {
    bool won = false;
    bool finished = false; // false: the turn limit ended it
    int turns = 0;
    int damageTaken = 0;
    int spellsCast = 0;
    int stagesWon = 0; // arena plays
};

class Simulator {
  public:
    // Brings the engine and the game up in a data folder of its own; false after a diagnostic.
    bool open(const std::string& resourceRoot, long firstSeed);
    void close();
    // Takes effect from the next level or arena run started.
    void showDisplays(bool on) { showDisplays_ = on; }

    // The progress a player has when `level` opens: every level it depends on won, their rewards
    // learnt and equipped in the order learnt.
    void prepareProgressFor(const RoundDef& level);
    // A new player: nothing learnt, the arena empty.
    void prepareNewPlayer();

    // From the map, as the game launched with `seed` would be.
    bool startLevel(const std::string& name, long seed);
    bool startArena(long seed);

    // Runs the game until the player can act, or the battle is over; false when it never settles.
    bool settle();
    // True when the board waits for a chain.
    bool playersTurn() const;
    bool won() const;
    bool lost() const;
    // An arena stage won: its spell choice is open.
    bool choosingSpell() const;
    // Drags offer `offer` onto the first empty slot (slot 0 when all are full), which `slot` receives.
    bool pickSpell(int offer, int* slot = nullptr);
    // Draws the chain through the board's cells as a finger would, first cell first.
    void cast(const Path& chain, int target);

    PlayResult playLevel(const std::string& name, long seed, BotKind bot);
    PlayResult playArena(int stages, long seed, BotKind bot);

    static constexpr int kMaxTurns = 300;

  private:
    void reseed(long seed);
    void applyDisplayMode();
    PlayResult playBattle(BotKind bot, int arenaStages);
    bool showDisplays_ = false;
};
