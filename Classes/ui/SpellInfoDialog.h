// A spell's name, shape and description; any tap closes it.
#pragma once

#include "ui/Dialog.h"

class Spell;

class SpellInfoDialog : public Dialog {
  public:
    static SpellInfoDialog* create(Spell* spell) { return lx::createObject<SpellInfoDialog>(spell); }
    bool init(Spell* spell);
};
