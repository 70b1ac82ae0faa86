// Asked before the battle is left for the map. Tapping outside the panel closes it and the battle
// goes on.
#pragma once

#include "ui/Dialog.h"

class GotoMapConfirmationDialog : public Dialog {
  public:
    static GotoMapConfirmationDialog* create() { return lx::createObject<GotoMapConfirmationDialog>(); }
    bool init() override;
};
