// The in-battle options: a mute toggle and a way back to the map.
#pragma once

#include "ui/Dialog.h"

class OptionsDialog : public Dialog {
  public:
    static OptionsDialog* create() { return lx::createObject<OptionsDialog>(); }
    bool init() override;
};
