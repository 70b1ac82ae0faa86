// A level's name, description, reward spells and best result, with the button that starts it.
#pragma once

#include "ui/Dialog.h"

struct RoundDef;

class PreLevelDialog : public Dialog {
  public:
    static PreLevelDialog* create(RoundDef* level) { return lx::createObject<PreLevelDialog>(level); }
    bool init(RoundDef* level);
};
