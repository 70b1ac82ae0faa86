// The panel over the gem board after the wizard has died: retry the level (map levels only) and
// return to the map. Each button works once.
#pragma once

#include "engine/core/Node.h"

class GameOverPopup : public lx::Layer {
  public:
    static GameOverPopup* create(bool retry) { return lx::createObject<GameOverPopup>(retry); }
    using lx::Layer::init;
    bool init(bool retry);

  private:
    void keepUntilFrameEnds();
};
