// The panel after a won map level: the spells it taught and a button to the spellbook, or, for a
// level that teaches nothing, congratulations and a button back to the map. The battle adds it over
// the board; its button removes it.
#pragma once

#include "engine/core/Node.h"

struct RoundDef;

class PostLevelDialog : public lx::Layer {
  public:
    static PostLevelDialog* create(RoundDef* round) { return lx::createObject<PostLevelDialog>(round); }
    using lx::Layer::init;
    bool init(RoundDef* round);
};
