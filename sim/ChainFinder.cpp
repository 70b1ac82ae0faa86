/*
 * Searches a board for chains of touching gems, diagonals included. findSpellChain lays the
 * spell's shape over the board, turned, mirrored and shifted, and has threadPath order the covered
 * cells into one stroke. findLongestColourChain runs a bounded depth-first search from each
 * possible start cell. Both number cells as column plus row times kBoardSide and return an empty
 * path when they find no chain.
 */
#include "ChainFinder.h"

#include "data/Spell.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

constexpr int kCells = kBoardSide * kBoardSide;
// A longest-path search is exponential at worst: a board of many golds stops here with the best so far.
constexpr int kSearchBudget = 5000;

bool neighbours(Cell a, Cell b) {
    return std::abs(a.col - b.col) <= 1 && std::abs(a.row - b.row) <= 1 &&
           !(a.col == b.col && a.row == b.row);
}

// A path visiting every cell of `cells` once, or false.
bool threadPath(const std::vector<Cell>& cells, std::vector<bool>& used, Path& path) {
    if (path.size() == cells.size()) return true;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (used[i] || (!path.empty() && !neighbours(path.back(), cells[i]))) continue;
        // used and path change together and are undone together, so a failed call leaves both as
        // it found them and the caller can try its next cell.
        used[i] = true;
        path.push_back(cells[i]);
        if (threadPath(cells, used, path)) return true;
        path.pop_back();
        used[i] = false;
    }
    return false;
}

// Gold on the board stands in for any colour, but a gold cell of the shape accepts gold alone.
bool fits(GemType want, GemType have) {
    if (want == kGemType_Gold) return have == kGemType_Gold;
    return have == want || have == kGemType_Gold;
}

// One search object serves every start cell of a turn, so its paths are allocated once.
struct ColourSearch {
    explicit ColourSearch(const Board& b) : board(b) {
        path.reserve(kCells);
        best.reserve(kCells);
    }
    const Board& board;
    GemType colour = kGemType_None;
    bool used[kCells] = {};
    Path path, best;
    int budget = kSearchBudget;

    void startAt(GemType c, int i) {
        colour = c;
        std::fill(std::begin(used), std::end(used), false);
        path.clear();
        best.clear();
        budget = kSearchBudget;
        used[i] = true;
        path.push_back({i % kBoardSide, i / kBoardSide});
        extend();
    }

    void extend() {
        // Recorded before the budget check, so the step that spends the last of the budget still
        // counts.
        if (path.size() > best.size()) best = path;
        if (--budget <= 0) return;
        Cell head = path.back();
        for (int dc = -1; dc <= 1; ++dc)
            for (int dr = -1; dr <= 1; ++dr) {
                Cell next{head.col + dc, head.row + dr};
                // The bounds come before the index: column -1 in row 1 would otherwise give
                // kBoardSide - 1, the far end of row 0.
                if ((dc == 0 && dr == 0) || next.col < 0 || next.row < 0 || next.col >= kBoardSide ||
                    next.row >= kBoardSide)
                    continue;
                int i = next.col + next.row * kBoardSide;
                GemType kind = board.kinds[size_t(i)];
                if (used[i] || (kind != colour && kind != kGemType_Gold)) continue;
                used[i] = true;
                path.push_back(next);
                extend();
                path.pop_back();
                used[i] = false;
                if (budget <= 0) return;
            }
    }
};

} // namespace

Path findSpellChain(const Board& board, const Spell& spell) {
    GemType shape[kCells];
    for (int i = 0; i < kCells; ++i)
        shape[i] = spell.getCell(i % kBoardSide, i / kBoardSide);
    // Reused by every placement tried.
    std::vector<Cell> cells;
    cells.reserve(kCells);
    std::vector<bool> used;
    Path path;
    path.reserve(kCells);
    for (int mirror = 0; mirror < 2; ++mirror) {
        // shape is not reset between passes: each turn works on the previous result, and the flip
        // on what four turns have left.
        if (mirror) Spell::flip(shape);
        for (int turn = 0; turn < 4; ++turn) {
            Spell::rotate(shape);
            Spell::align(shape);
            int width = 0, height = 0;
            for (int i = 0; i < kCells; ++i)
                if (shape[i] != kGemType_None) {
                    // Measured from column and row 0, hence after align. A shape reaching column 2
                    // has width 3, so dc runs from 0 to kBoardSide - 3 and board.at stays in
                    // range.
                    width = std::max(width, i % kBoardSide + 1);
                    height = std::max(height, i / kBoardSide + 1);
                }
            if (width == 0) return {};
            for (int dc = 0; dc + width <= kBoardSide; ++dc)
                for (int dr = 0; dr + height <= kBoardSide; ++dr) {
                    cells.clear();
                    bool ok = true;
                    for (int i = 0; i < kCells && ok; ++i) {
                        if (shape[i] == kGemType_None) continue;
                        Cell c{i % kBoardSide + dc, i / kBoardSide + dr};
                        ok = fits(shape[i], board.at(c.col, c.row));
                        cells.push_back(c);
                    }
                    if (!ok) continue;
                    used.assign(cells.size(), false);
                    path.clear();
                    // Cells that all fit may still not join into one stroke; then the next shift
                    // is tried.
                    if (threadPath(cells, used, path)) return path;
                }
        }
    }
    return {};
}

Path findLongestColourChain(const Board& board) {
    Path best;
    ColourSearch search(board);
    for (GemType colour : {kGemType_Fire, kGemType_Earth, kGemType_Water, kGemType_Air}) {
        for (int i = 0; i < kCells; ++i) {
            GemType kind = board.kinds[size_t(i)];
            // Gold starts count for each colour. In a lone row of gold, fire, gold, a search from
            // the fire reaches 2 gems, one from either gold reaches 3.
            if (kind != colour && kind != kGemType_Gold) continue;
            search.startAt(colour, i);
            // Strictly longer, so a tie keeps the earlier colour and start cell.
            if (search.best.size() > best.size()) best = search.best;
        }
    }
    if (best.size() < 2) return {};
    return best;
}
