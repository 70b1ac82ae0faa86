// The simulator driven line by line, to hold it against the game: each command's effect is printed
// in the runner's own words, so that the same chains can be played into `lumivex --script`.
//   progress LEVEL | new-player    the save a player has when LEVEL opens, or a new player's
//   settings                       prints "settings {...}", the settings document to launch the game on
//   start LEVEL SEED | arena SEED  as `lumivex --seed SEED` started that way from the map
//   turn                           one naive turn (longest chain, no target change): prints "chain C R ..."
//   play                           turns until the battle ends or an arena spell choice opens
//   pick N                         an arena offer onto the first empty slot: prints "pick N SLOT"
//   dump                           prints "battle {...}", the runner's `battle` member
#pragma once

#include <cstdio>
#include <istream>

class Simulator;

// Returns the exit status: 0, or 2 after a malformed line (named on standard error).
int runSimScript(Simulator& sim, std::istream& in, FILE* out);
