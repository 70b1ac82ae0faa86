// A parchment panel of a given size, its lower-left corner at the popup's origin. Fading the popup
// fades its contents.
#pragma once

#include "engine/core/Node.h"

class Popup : public lx::Layer {
  public:
    static Popup* create(float width, float height) { return lx::createObject<Popup>(width, height); }
    using lx::Layer::init;
    bool init(float width, float height);
};
