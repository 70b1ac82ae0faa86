// Looks for chains on a board of gem kinds: the cells of an equipped spell's shape in any rotation or
// mirror image, drawn as one path, or the longest chain of one colour. Gold stands for any colour in
// both; a gold cell of a shape wants gold.
#pragma once

#include "board/GemType.h"

#include <array>
#include <vector>

class Spell;

constexpr int kBoardSide = 5;

struct Board {
    std::array<GemType, kBoardSide * kBoardSide> kinds{}; // col + row * side
    GemType at(int col, int row) const { return kinds[col + row * kBoardSide]; }
};

struct Cell {
    int col = 0, row = 0;
};
using Path = std::vector<Cell>; // first cell first, each a neighbour of the one before

// A path through the cells of `spell` placed somewhere on the board, or empty when none can be drawn.
Path findSpellChain(const Board& board, const Spell& spell);
// The longest path of one colour (gold included), at least two cells, or empty.
Path findLongestColourChain(const Board& board);
