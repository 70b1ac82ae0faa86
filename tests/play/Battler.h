// Picks chains for the scenario player from the board the dump reports: the longest run of one gem
// colour to win quickly, the shortest one to lose.
#pragma once

#include <rapidjson/document.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

using Board = std::array<std::array<int, 5>, 5>; // board[col][row], gem kinds 1..5 (5 is gold)
using Cells = std::vector<std::pair<int, int>>;

// A chain of neighbouring cells (diagonals included) all of one non-gold colour; empty when none
// has at least two cells. `longest` picks the longest such chain, otherwise a two-cell one.
Cells pickChain(const Board& board, bool longest);

// The board of a dump's `battle` member.
Board boardOf(const rapidjson::Value& battle);
// The runner's command that draws `chain` through the board.
std::string chainCommand(const Cells& chain);
