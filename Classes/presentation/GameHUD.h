// The battle's monster list: one row per enemy of the wave (at most three, enemy 0 at the top) with its
// name, a health bar and its attack clock, and an arrow at the selected target's row.
#pragma once

#include "engine/core/Node.h"

#include <vector>

namespace lx {
class Label;
class Sprite;
} // namespace lx

class Enemy;
class HealthBar;

class GameHUD : public lx::Layer {
  public:
    static constexpr int kMaxRows = 3;

    static GameHUD* create() { return lx::createObject<GameHUD>(); }
    bool init() override;
    // Rebuilds every row from the wave's enemies (owned by the battle, read until the next call).
    void setupMonsterList(const std::vector<Enemy*>* enemies);
    void setSelected(int index);
    void updateAttackClocks();
    void updateHealthBars();
    // Centre height of row `index` among `count` rows.
    float rowCentre(int index, int count) const;

    const std::vector<Enemy*>* enemies = nullptr;
    HealthBar* bars[kMaxRows] = {};
    lx::Label* clockLabels[kMaxRows] = {};
    lx::Sprite* clockMarkers[kMaxRows] = {};
    lx::Sprite* arrow = nullptr;

  protected:
    ~GameHUD() override;
};
