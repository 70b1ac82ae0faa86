// A full screen of the screen table. The controller tells it when it becomes the current screen
// (before it enters the scene) and when another screen is chosen.
#pragma once

#include "engine/core/Node.h"

class Screen : public lx::Layer {
  public:
    virtual void onSelect() = 0;
    virtual void onDeselect() {}
};
