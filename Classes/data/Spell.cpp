/*
 * Holds a spell's gem picture, draws it as a node and decides whether a drawn chain reproduces it.
 * For a match the chain is copied into a 25-cell grid, which is turned, mirrored and pushed into
 * the corner at column 0, row 0 before each comparison with the shape. That grid is shared by all
 * spells, so matches must not run at the same time on several threads. The shape itself is never
 * aligned: it has to touch column 0 and row 0 to be matched.
 */
#include "data/Spell.h"

#include "data/Strings.h"
#include "shell/Sprites.h"

#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int kCells = MAX_WIDTH * MAX_HEIGHT;

// Null for an empty cell or an unlisted type, which makeNode takes as nothing to draw.
const char* gemImage(GemType type, bool mini) {
    switch (type) {
    case kGemType_Fire:
        return mini ? "gems/mini_fire.png" : "gems/fire.png";
    case kGemType_Earth:
        return mini ? "gems/mini_earth.png" : "gems/earth.png";
    case kGemType_Water:
        return mini ? "gems/mini_water.png" : "gems/water.png";
    case kGemType_Air:
        return mini ? "gems/mini_air.png" : "gems/air.png";
    case kGemType_Gold:
        return mini ? "gems/mini_gold.png" : "gems/gold.png";
    default:
        return nullptr;
    }
}
} // namespace

GemType* Spell::matchGrid = nullptr;

Spell::Spell(const char* name_) : name(name_), shape(new GemType[kCells]) {
    std::fill(shape, shape + kCells, kGemType_None);
}

Spell::~Spell() {
    // Gives back the reference taken in setup; a spell that was never set up has no icon.
    if (icon) icon->release();
    delete[] shape;
}

std::string Spell::getName() const {
    return Strings::translate("spell." + name + ".name");
}

std::string Spell::getDescription() const {
    return Strings::translate("spell." + name + ".description");
}

lx::Node* Spell::makeNode(bool mini) const {
    lx::Node* node = lx::Node::create();
    node->setCascadeOpacityEnabled(true);
    node->setContentSize(lx::Size(40, 40));

    // The largest used column and row give the picture's extent, counted from column 0 and row 0.
    int maxCol = 0, maxRow = 0;
    for (int col = 0; col < MAX_WIDTH; ++col) {
        for (int row = 0; row < MAX_HEIGHT; ++row) {
            if (getCell(col, row) == kGemType_None) continue;
            maxCol = std::max(maxCol, col);
            maxRow = std::max(maxRow, row);
        }
    }
    for (int col = 0; col < MAX_WIDTH; ++col) {
        for (int row = 0; row < MAX_HEIGHT; ++row) {
            const char* image = gemImage(getCell(col, row), mini);
            if (!image) continue;
            lx::Sprite* gem = LoadSprite(image);
            if (!gem) continue;
            lx::Size size = gem->getContentSize();
            // Shifts by half the extent to centre the picture on the node's origin. With a maxCol
            // of 2, the columns 0, 1 and 2 land at -1, 0 and 1 gem widths.
            gem->setPosition((col - maxCol * 0.5f) * size.width, (row - maxRow * 0.5f) * size.height);
            node->addChild(gem);
        }
    }
    if (!mini) node->setContentSize(lx::Size(maxCol * 40.0f, maxRow * 50.0f));
    return node;
}

// Needs the cells filled in first, since the icon pictures them as they are now. Calling it again
// replaces the icon and releases the old one.
void Spell::setup() {
    lx::Node* made = makeNode(true);
    made->setContentSize(lx::Size(40, 40));
    made->setAnchorPoint(lx::Vec2(0, 0));
    made->retain();
    if (icon) icon->release();
    icon = made;
}

// Does nothing once the grid exists, so both the catalogue loader and the matcher can call it. The
// cells are not initialised here; the matcher fills them before use.
void Spell::allocateMatchGrid() {
    if (!matchGrid) matchGrid = new GemType[kCells];
}

// Writes just the chain's cells, so the caller must empty the grid first. Nodes outside the 5 x 5
// area are skipped, and a later node on the same cell wins.
void Spell::copy(Chain* chain, GemType* grid) {
    for (Chain* node = chain; node; node = node->next) {
        if (node->col < 0 || node->col >= MAX_WIDTH || node->row < 0 || node->row >= MAX_HEIGHT) continue;
        grid[node->row * MAX_WIDTH + node->col] = node->type;
    }
}

// Moves the picture so that its lowest used column and row become 0. With a minimum of column 2
// and row 1, the cell at index 7 goes to index 0.
void Spell::align(GemType* grid) {
    int minCol = MAX_WIDTH, minRow = MAX_HEIGHT;
    for (int i = 0; i < kCells; ++i) {
        if (grid[i] == kGemType_None) continue;
        minCol = std::min(minCol, i % MAX_WIDTH);
        minRow = std::min(minRow, i / MAX_WIDTH);
    }
    if (minCol == MAX_WIDTH) return; // empty grid
    if (minCol == 0 && minRow == 0) return;
    // Walking upwards moves each cell before anything lands on it.
    for (int col = minCol; col < MAX_WIDTH; ++col) {
        for (int row = minRow; row < MAX_HEIGHT; ++row) {
            GemType value = grid[row * MAX_WIDTH + col];
            grid[row * MAX_WIDTH + col] = kGemType_None;
            grid[(row - minRow) * MAX_WIDTH + (col - minCol)] = value;
        }
    }
}

// A quarter turn clockwise, with row 0 at the bottom: (col, row) goes to (row, 4 - col), so the
// bottom left corner (0, 0) becomes the top left (0, 4). It needs a square grid, and a second
// buffer because source and target cells overlap.
void Spell::rotate(GemType* grid) {
    GemType turned[kCells];
    std::fill(turned, turned + kCells, kGemType_None);
    for (int col = 0; col < MAX_WIDTH; ++col) {
        for (int row = 0; row < MAX_HEIGHT; ++row) {
            turned[(MAX_WIDTH - 1 - col) * MAX_WIDTH + row] = grid[row * MAX_WIDTH + col];
        }
    }
    std::memcpy(grid, turned, sizeof(turned));
}

void Spell::flip(GemType* grid) {
    for (int col = 0; col < MAX_WIDTH; ++col) {
        // Half of 5 rounds down to 2, so rows 0 and 1 trade places with 4 and 3 and the middle row
        // stays.
        for (int row = 0; row < MAX_HEIGHT / 2; ++row) {
            std::swap(grid[row * MAX_WIDTH + col], grid[(MAX_HEIGHT - 1 - row) * MAX_WIDTH + col]);
        }
    }
}

bool Spell::operator==(Chain* chain) const {
    allocateMatchGrid();
    std::fill(matchGrid, matchGrid + kCells, kGemType_None);
    copy(chain, matchGrid);

    auto agrees = [this]() {
        for (int i = 0; i < kCells; ++i) {
            GemType want = shape[i];
            GemType have = matchGrid[i];
            // Gold in the chain stands for any colour; gold in a shape wants gold.
            if (want != have && !(want != kGemType_None && have == kGemType_Gold)) return false;
        }
        return true;
    };
    // Four turns, one mirroring and four more turns cover all eight orientations. Aligning after
    // each turn is needed because turning moves the picture away from the corner.
    for (int mirror = 0; mirror < 2; ++mirror) {
        if (mirror) flip(matchGrid);
        for (int turn = 0; turn < 4; ++turn) {
            rotate(matchGrid);
            align(matchGrid);
            if (agrees()) return true;
        }
    }
    return false;
}
