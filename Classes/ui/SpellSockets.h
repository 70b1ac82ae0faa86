// The six equipment slots drawn as empty sockets. While a spell is dragged they light up, the one a
// drop would land in brightest, so that a first drop finds its slot.
#pragma once

#include "engine/core/Node.h"

#include <array>

namespace lx {
class Sprite;
}

class SpellSockets : public lx::Layer {
  public:
    static constexpr int kSlots = 6;
    static SpellSockets* create(float scale) { return lx::createObject<SpellSockets>(scale); }
    using lx::Layer::init;
    // scale: the column frame's, which the sockets shrink with.
    bool init(float scale);
    // Where each slot is on the screen, and where this layer's origin is on it.
    void place(const std::array<lx::Vec2, kSlots>& slotsOnScreen, lx::Vec2 origin);
    // A spell dragged to finger (screen coordinates) would drop into a slot whose box of dropSize,
    // centred on it, holds the finger. Null finger: nothing is dragged and the sockets go dark.
    void track(const lx::Vec2* finger, lx::Size dropSize);
    // Over a screen that draws its own picture in a taken slot, only the glow is shown there.
    void showFrame(int slot, bool shown);

    enum class Light { Off, Ready, Target };
    Light lightOf(int slot) const { return lights[slot]; }

  private:
    std::array<lx::Vec2, kSlots> slots{};
    std::array<lx::Sprite*, kSlots> sockets{};
    std::array<lx::Sprite*, kSlots> glows{};
    std::array<Light, kSlots> lights{};
    float baseScale = 1;
};
