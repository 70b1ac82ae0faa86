// The campaign's levels from "data/levels.json", in file order, and the arena's generated rounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One map level or one arena round. Map levels belong to the LevelManager; an arena round belongs to
// whoever asked generateRound for it.
struct RoundDef {
    int32_t index = 0; // position in the file, or the arena stage
    bool isArena = false;
    std::string name;                               // the level's key; empty for arena rounds
    std::string background;                         // "bg_" + bg + ".png", or "bg_arena.png"
    std::vector<std::vector<std::string>> monsters; // waves of monster ids
    std::vector<std::string> rewards;               // spell ids
    std::string depends;                            // level that must be won first; "" for none
    float x = 0, y = 0;                             // map position in map pixels
};

class LevelManager {
  public:
    // The first call reads "data/levels.json".
    static LevelManager* get();
    // Reads the given file (fixtures build their own catalogue this way).
    explicit LevelManager(const std::string& file);
    ~LevelManager();
    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

    // The map level with that name, or null.
    RoundDef* getByName(const std::string& name) const;
    // A new one-wave arena round for the stage, drawn from lrand48; the caller owns it.
    RoundDef* generateRound(int32_t stage) const;
    // True when the round has a wave and every wave a monster the monster catalogue holds: a wave
    // of none would be won without a fight. Otherwise false, with `why` naming the wave and its ids.
    static bool isPlayable(const RoundDef& round, std::string& why);

    std::vector<RoundDef*> levels;
};
