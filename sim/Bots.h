// The simulator's players. The careful bot casts an equipped spell whenever one of them can be drawn
// (in slot order), else draws the longest chain of one colour, and aims at the weakest enemy that the
// shot would kill, else at the weakest; the naive bot draws the longest chain at whatever is targeted.
#pragma once

#include "sim/ChainFinder.h"

#include <string>
#include <vector>

class Game;

enum class BotKind { kCareful, kNaive };
const char* botName(BotKind bot);

struct Move {
    Path chain;
    int target = -1;         // enemy index to select first, or -1 to keep the selection
    bool castsSpell = false; // the chain was chosen for an equipped spell
};

Board boardOf(const Game& game);
// An empty chain when nothing at all can be drawn.
Move chooseMove(BotKind bot, const Game& game);
