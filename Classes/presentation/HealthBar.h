// The small health bar of a HUD row: a dark trough, a fill stretched to the fraction of health left,
// the border picture and "current/maximum" on top. The bar's origin is the centre of its pictures.
#pragma once

#include "engine/core/Node.h"

namespace lx {
class Label;
class Sprite;
} // namespace lx

class HealthBar : public lx::Layer {
  public:
    static HealthBar* create() { return lx::createObject<HealthBar>(); }
    bool init() override;
    void setHealths(int current, int maximum);

    lx::Label* label = nullptr;
    lx::Sprite* frame = nullptr;
    lx::Sprite* fill = nullptr;
};
