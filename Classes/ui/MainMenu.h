// The title screen: logo, a play button to the map and a button that clears the saved progress.
// Nothing in the game selects it; it is reached only by a direct setState.
#pragma once

#include "shell/Screen.h"

class MainMenu : public Screen {
  public:
    static MainMenu* create() { return lx::createObject<MainMenu>(); }
    bool init() override;
    void onSelect() override {}
};
