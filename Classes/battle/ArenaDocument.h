// The saved arena run as plain values, and its JSON text: compact, every member always written, in
// a fixed order. Reading checks every member's presence and type, so a damaged text can never be
// half-restored into a battle.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct ArenaBuffRecord {
    int32_t type = 0;
    int32_t turns = 0;
    int32_t charges = 0;
};

struct ArenaEnemyRecord {
    std::string name;
    int32_t health = 0;
    int32_t attackClock = 0;
    std::vector<ArenaBuffRecord> buffs;
};

struct ArenaDocument {
    static constexpr int kBoardSize = 5;

    int32_t stage = 0;
    // Every enemy was dead when it was written: a won stage whose spell choice is still open.
    bool gameOver = false;
    std::vector<ArenaEnemyRecord> enemies;
    int32_t wizardHealth = 0;
    // One entry per wizard slot in slot order; "" for an empty slot.
    std::vector<std::string> inventory;
    std::vector<ArenaBuffRecord> wizardBuffs;
    std::vector<std::string> spellPool;
    // grid[col][row], GemType numbers, 0 for an empty cell.
    std::array<std::array<int32_t, kBoardSize>, kBoardSize> grid{};

    std::string toText() const;

    // True with `out` filled for a complete document; otherwise `problem` says what is wrong: not JSON
    // (a text cut short, for one), a root that is not an object, or a member missing or of the
    // wrong kind.
    static bool fromText(const std::string& text, ArenaDocument& out, std::string& problem);
};
