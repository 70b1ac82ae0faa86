// A pulsing ring centred on its origin that points at something the player should tap.
#pragma once

#include "engine/core/Node.h"

class ClickMe : public lx::Layer {
  public:
    static ClickMe* create(bool big) { return lx::createObject<ClickMe>(big); }
    // The ring grows to 1.5 times its size when big, else to its own size.
    using lx::Layer::init;
    bool init(bool big);
};
