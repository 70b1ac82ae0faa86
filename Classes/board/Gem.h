// One gem on the board: its kind and its sprite. The board owns the object; the sprite belongs to the
// board's children once added.
#pragma once

#include "board/GemType.h"
#include "engine/core/Types.h"

#include <cstdint>

namespace lx {
class Sprite;
}

class Gem {
  public:
    GemType type = kGemType_None;
    lx::Sprite* sprite = nullptr;
    // Rows still to fall in the refill in progress; 0 outside a refill.
    int32_t fallRows = 0;
    // False until init() has chosen the kind and made the sprite.
    bool initialised = false;

    // Board-wide scale factor shared by every gem; the board sets it before making any gem.
    static float scale;

    // Kinds 1 to 5 only; a request for "any kind" is resolved by the board before.
    bool init(GemType type);
    // Fire, earth, water or air with equal chance; never gold.
    bool init();

    // A cell at board scale 1, in points: taller than wide.
    static constexpr float kCellWidth = 80;
    static constexpr float kCellHeight = 100;
    // The cell size times the board scale.
    static lx::Size getSize();

    // Board image of a kind ("gems/fire.png" ...); empty for kinds outside 1 to 5.
    static const char* frameName(GemType type);
};
