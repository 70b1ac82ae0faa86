// One learnable spell: its id, its tier and its shape, a 5 x 5 picture of gems that a drawn chain
// must reproduce (in any rotation or mirror image, gold standing for any colour) to cast it.
#pragma once

#include "board/GemType.h"

#include <cstdint>
#include <string>

namespace lx {
class Node;
}

constexpr int MAX_WIDTH = 5;
constexpr int MAX_HEIGHT = 5;

class Spell {
  public:
    explicit Spell(const char* name);
    ~Spell();
    Spell(const Spell&) = delete;
    Spell& operator=(const Spell&) = delete;

    // Display texts: "spell." + name + ".name" / ".description".
    std::string getName() const;
    std::string getDescription() const;
    const std::string& getId() const { return name; }
    int32_t getTier() const { return tier; }
    lx::Node* getIcon() const { return icon; }
    // Cell (col, row), row 0 at the bottom.
    GemType getCell(int col, int row) const { return shape[col + row * MAX_WIDTH]; }
    void setCell(int col, int row, GemType type) { shape[col + row * MAX_WIDTH] = type; }

    // A new node picturing the shape with gem sprites, centred on its origin (mini: the small gems).
    lx::Node* makeNode(bool mini) const;
    // Builds and retains the 40 x 40 icon (anchor (0, 0)).
    void setup();

    // Whether the chain casts this spell.
    bool operator==(Chain* chain) const;

    // Grid operations on 25-cell shape grids (index col + row * 5).
    static void copy(Chain* chain, GemType* grid);
    static void align(GemType* grid);
    static void rotate(GemType* grid);
    static void flip(GemType* grid);

    // Scratch grid of the matcher, allocated when the catalogue loads (matching allocates nothing).
    static void allocateMatchGrid();

    lx::Node* icon = nullptr;
    int32_t tier = 0;
    std::string name;
    GemType* shape = nullptr;

  private:
    static GemType* matchGrid;
};
