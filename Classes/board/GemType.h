// Gem kinds and the drawn chain. The numeric values are stored in saved arena boards, spell shapes and
// the preset queue, so they never change.
#pragma once

#include <cstdint>

enum GemType : int32_t {
    kGemType_None = 0, // no gem; in a request for a new gem: choose the kind
    kGemType_Fire = 1,
    kGemType_Earth = 2,
    kGemType_Water = 3,
    kGemType_Air = 4,
    kGemType_Gold = 5, // in a drawn chain it stands for any colour
};

// One drawn cell. A chain is handled through its head, the cell drawn last; `next` walks back to the
// first cell drawn. A null chain is an empty chain.
struct Chain {
    int32_t col = 0;
    int32_t row = 0;
    GemType type = kGemType_None;
    Chain* next = nullptr;
};

bool chainContains(const Chain* chain, int col, int row);
