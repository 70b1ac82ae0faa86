// The player's progress, kept only in the engine's user settings: learnt and equipped spells, won
// levels with their move counts, the best arena stage, the suspended arena battle, the install id.
#pragma once

#include <string>
#include <vector>

class Spell;

class SaveData {
  public:
    static constexpr int kSlotCount = 6;
    // The setting that holds the suspended arena battle. The digit is the arena document's format
    // number: a new format starts from no saved arena battle.
    static constexpr const char* kArenaStateKey = "arena-state6";

    // Wipes the progress unless "version" is "1", then stores "version" = "1".
    static void init();
    // Erases spells, slots, level results, arena score and arena state ("version" and "uuid" stay).
    static void clear();

    // Learnt spell ids in the order learnt. A damaged save that repeats a name (in the inventory or
    // across the slots) reads as its first, with one line naming the key; the stored text is repaired
    // only by the player's next change.
    static std::vector<std::string> getSpells();
    // False (and "Already know that spell.") when already known.
    static bool addSpell(const std::string& name);
    static std::string getEquippedSpellAt(int slot);
    // Equipping a spell that sits in another slot moves it; "" empties the slot.
    static void setEquippedSpellAt(int slot, const std::string& name);

    // The learnt spells the catalogue knows, in stored order; unknown ids are skipped with a line.
    static std::vector<Spell*> getLearntSpells();
    // The catalogue's spell for a slot; null for an empty slot or (with a line) an unknown id.
    static Spell* getEquippedSpell(int slot);

    // The moves of the latest win, 0 when never won.
    static int isLevelComplete(const std::string& levelName);
    static void setLevelComplete(const std::string& levelName, int moves);

    static int getArenaScore();
    // Keeps the maximum.
    static void setArenaScore(int score);
    static std::string getArenaState();
    static void setArenaState(const std::string& text);

    // A 32-character installation id, made on first request and kept.
    static std::string getUuid();
    // Forgets the cached id (tests simulate a restart).
    static void forgetCachedUuid();
};
