// The monster catalogue, keyed by monster id, read once from "data/monsters.json".
#pragma once

#include "data/Monster.h"

#include <string>
#include <unordered_map>

class MonsterManager {
  public:
    static MonsterManager* get();

    // Loads "data/monsters.json".
    void init();
    // Loads any file of the same format into the catalogue (fixtures use this).
    void loadFile(const std::string& file);

    // The monster with that id; null and "Monster not found" when there is none.
    Monster* get(const std::string& name) const;
    bool has(const std::string& name) const { return monsters.count(name) != 0; }
    const std::unordered_map<std::string, Monster*>& getMonsters() const { return monsters; }
    size_t size() const { return monsters.size(); }
    // Frees every monster (tests start from a known state).
    void clear();

  private:
    std::unordered_map<std::string, Monster*> monsters;
};
