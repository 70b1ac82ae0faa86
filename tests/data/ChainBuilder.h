// Builds a drawn chain from cells in drawing order; the head is the cell drawn last.
#pragma once

#include "board/GemType.h"

#include <cstddef>
#include <utility>
#include <vector>

struct ChainCell {
    int col, row;
    GemType type;
};

class ChainBuilder {
  public:
    explicit ChainBuilder(const std::vector<ChainCell>& cells) : nodes(cells.size()) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            nodes[i].col = cells[i].col;
            nodes[i].row = cells[i].row;
            nodes[i].type = cells[i].type;
            nodes[i].next = i ? &nodes[i - 1] : nullptr;
        }
    }
    Chain* head() { return nodes.empty() ? nullptr : &nodes.back(); }

  private:
    std::vector<Chain> nodes;
};
