// The options screen: a list of what it will offer, and no controls yet. Nothing in the game
// selects it; it is reached only by a direct setState.
#pragma once

#include "shell/Screen.h"

class OptionsScreen : public Screen {
  public:
    static OptionsScreen* create() { return lx::createObject<OptionsScreen>(); }
    bool init() override;
    void onSelect() override {}
};
