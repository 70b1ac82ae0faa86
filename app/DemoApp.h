// The engine demonstration: a pulsing box, a sliding box and a tappable button that counts its taps
// in the user settings ("demo-taps"). It shows the engine working before (and beside) the game, and the
// runner's own tests drive it with `lumivex --demo`.
#pragma once

#include "engine/platform/Platform.h"

class DemoApp : public lx::AppDelegate {
  public:
    bool onLaunched() override;
    void onEnterBackground() override;
    void onEnterForeground() override;
};
