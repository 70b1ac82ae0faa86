/*
 * Finds chains by a depth-first walk over neighbouring cells of one colour, restarted from each
 * non-gold cell with a fresh search. Chains keep their walking order, so the runner's command can
 * draw them cell by cell.
 */
#include "Battler.h"

namespace {

constexpr int kGold = 5;

struct Search {
    Search(const Board& b, int c) : board(b), colour(c) {}
    const Board& board;
    int colour;
    bool used[5][5] = {};
    Cells path, best;
    // Caps the calls made from one starting cell, since the number of paths explodes on a board of
    // few colours. Once spent, the longest path found so far stands.
    long budget = 200000;

    void extend(int col, int row) {
        if (--budget < 0) return;
        used[col][row] = true;
        path.emplace_back(col, row);
        if (path.size() > best.size()) best = path;
        for (int dc = -1; dc <= 1; ++dc)
            for (int dr = -1; dr <= 1; ++dr) {
                int c = col + dc, r = row + dr;
                if ((dc || dr) && c >= 0 && c < 5 && r >= 0 && r < 5 && !used[c][r] && board[c][r] == colour)
                    extend(c, r);
            }
        path.pop_back();
        used[col][row] = false;
    }
};

} // namespace

Cells pickChain(const Board& board, bool longest) {
    Cells chosen;
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 5; ++row) {
            int colour = board[col][row];
            if (colour <= 0 || colour == kGold) continue;
            Search search(board, colour);
            search.extend(col, row);
            Cells found = search.best;
            if (found.size() < 2) continue;
            // A prefix of a path is itself a chain, so the first two cells are neighbours.
            if (!longest) return Cells(found.begin(), found.begin() + 2);
            if (found.size() > chosen.size()) chosen = found;
        }
    return chosen;
}

Board boardOf(const rapidjson::Value& battle) {
    Board board{};
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            board[c][r] = battle["board"][c][r].GetInt();
    return board;
}

std::string chainCommand(const Cells& chain) {
    std::string line = "chain";
    for (auto [c, r] : chain)
        line += " " + std::to_string(c) + " " + std::to_string(r);
    return line;
}
