// The spell catalogue, in the order of "data/spells.json". Spells live for the whole run.
#pragma once

#include "data/Spell.h"

#include <string>
#include <vector>

class SpellManager {
  public:
    static SpellManager* get();

    // Loads "data/spells.json".
    void init();
    // Loads any file of the same format, appending to the catalogue (fixtures use this).
    void loadFile(const std::string& file);

    // The first spell with exactly that id, or null.
    Spell* getByName(const std::string& name) const;
    const std::vector<Spell*>& getSpells() const { return spells; }
    size_t size() const { return spells.size(); }
    // Frees every spell (tests start from a known state).
    void clear();

  private:
    std::vector<Spell*> spells;
};
