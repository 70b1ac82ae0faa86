/*
 * Picks a bot's next move from a snapshot of the grid. boardOf copies the gem types, the chain
 * searches work on that copy, and the careful bot adds a target chosen by enemy health. The move
 * is only returned, not played.
 */
#include "sim/Bots.h"

#include "battle/Character.h"
#include "battle/Game.h"
#include "board/Grid.h"

const char* botName(BotKind bot) {
    return bot == BotKind::kCareful ? "careful" : "naive";
}

Board boardOf(const Game& game) {
    Board board;
    for (int col = 0; col < kBoardSide; ++col)
        for (int row = 0; row < kBoardSide; ++row) {
            Gem* gem = game.getGrid()->get(col, row);
            // The chain searches use this same index, column plus row times side. An empty cell
            // becomes kGemType_None, which matches no colour.
            board.kinds[size_t(col + row * kBoardSide)] = gem ? gem->type : kGemType_None;
        }
    return board;
}

namespace {

// The weakest living enemy that `damage` kills, else the weakest living one.
int weakestTarget(const Game& game, int damage) {
    int best = -1;
    bool bestKilled = false;
    for (size_t i = 0; i < game.getEnemies().size(); ++i) {
        const Enemy* e = game.getEnemies()[i];
        if (e->health <= 0) continue;
        bool killed = e->health <= damage;
        // Ties keep the lower index: damage 5 against healths 8, 3, 3 gives 1. With nobody alive
        // the result stays -1.
        if (best < 0 || (killed && !bestKilled) ||
            (killed == bestKilled && e->health < game.getEnemies()[size_t(best)]->health)) {
            best = int(i);
            bestKilled = killed;
        }
    }
    return best;
}

} // namespace

Move chooseMove(BotKind bot, const Game& game) {
    Board board = boardOf(game);
    Move move;
    if (bot == BotKind::kCareful && game.getWizard()) {
        for (const Spell* spell : game.getWizard()->spells) {
            if (!spell) continue;
            move.chain = findSpellChain(board, *spell);
            if (!move.chain.empty()) {
                move.castsSpell = true;
                move.target = weakestTarget(game, 0);
                return move;
            }
        }
    }
    move.chain = findLongestColourChain(board);
    // The chain's length serves as the damage. The naive bot leaves target at -1.
    if (bot == BotKind::kCareful) move.target = weakestTarget(game, int(move.chain.size()));
    return move;
}
