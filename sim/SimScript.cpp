/*
 * Each line is split into words, and the first word with the word count picks the branch that
 * drives the Simulator or prints state. Commands that start or advance a battle settle it before
 * the next line is read, so a dump shows a board at rest. The first line that is not understood or
 * cannot be done ends the run with its own status.
 */
#include "sim/SimScript.h"

#include "sim/Simulator.h"

#include "battle/BattleAutomation.h"
#include "battle/Game.h"
#include "data/LevelManager.h"
#include "data/SaveData.h"

#include "engine/storage/SettingsDocument.h"
#include "engine/storage/UserSettings.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The whole word has to be the number: "12x" stops at the x and is refused, as are an empty word
// and a value past the range of long, which sets errno. `out` is written even when the result is
// false.
bool seedWord(const std::string& text, long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && errno == 0;
}

// The cells (0,1) and (1,1) give "chain 0 1 1 1", column before row.
std::string chainWords(const Path& chain) {
    std::string words = "chain";
    for (const Cell& c : chain)
        words += " " + std::to_string(c.col) + " " + std::to_string(c.row);
    return words;
}

// One naive turn; false when the board was not waiting for one.
bool turn(Simulator& sim, FILE* out) {
    if (!sim.settle() || !sim.playersTurn()) return false;
    Move move = chooseMove(BotKind::kNaive, *Game::get());
    if (move.chain.empty()) return false;
    std::fprintf(out, "%s\n", chainWords(move.chain).c_str());
    // A target of -1 leaves the selected enemy as it is, since cast only sets targets from 0 up.
    sim.cast(move.chain, -1);
    return sim.settle();
}

} // namespace

int runSimScript(Simulator& sim, std::istream& in, FILE* out) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Without a '#', find gives npos and substr keeps the whole line. A line holding only a
        // remark yields no words and is skipped, but it still counts in the line number.
        std::istringstream split(line.substr(0, line.find('#')));
        std::vector<std::string> w;
        for (std::string word; split >> word;)
            w.push_back(word);
        if (w.empty()) continue;
        long seed = 0;
        bool ok = true;
        // An unknown level name fails this condition and falls to the last branch, so it is
        // reported as not a command, with status 2.
        if (w[0] == "progress" && w.size() == 2 && LevelManager::get()->getByName(w[1])) {
            sim.prepareProgressFor(*LevelManager::get()->getByName(w[1]));
        } else if (w[0] == "new-player" && w.size() == 1) {
            sim.prepareNewPlayer();
        } else if (w[0] == "settings" && w.size() == 1) {
            std::fprintf(out, "settings %s\n",
                         lx::serialiseSettingsDocument(lx::UserSettings::get()->all()).c_str());
        } else if (w[0] == "start" && w.size() == 3 && seedWord(w[2], seed)) {
            ok = sim.startLevel(w[1], seed) && sim.settle();
        } else if (w[0] == "arena" && w.size() == 2 && seedWord(w[1], seed)) {
            ok = sim.startArena(seed) && sim.settle();
        } else if (w[0] == "turn" && w.size() == 1) {
            ok = turn(sim, out);
        } else if (w[0] == "play" && w.size() == 1) {
            // The turn that finds nothing to play ends the loop and leaves `ok` true, so play
            // succeeds even when no turn was taken.
            while (turn(sim, out)) {
            }
        } else if (w[0] == "pick" && w.size() == 2 && (w[1] == "0" || w[1] == "1")) {
            int slot = -1;
            ok = sim.pickSpell(w[1] == "1", &slot) && sim.settle();
            if (ok) std::fprintf(out, "pick %s %d\n", w[1].c_str(), slot);
        } else if (w[0] == "dump" && w.size() == 1 && Game::get()) {
            std::fprintf(out, "battle %s\n", battleStateJson(*Game::get()).c_str());
        } else {
            std::fprintf(stderr, "sim script line %d: not a command: %s\n", number, line.c_str());
            return 2;
        }
        // A well-formed command that the game refused gives 3, which keeps it apart from the 2 of
        // a line that was not understood.
        if (!ok) {
            std::fprintf(stderr, "sim script line %d: could not be done: %s\n", number, line.c_str());
            return 3;
        }
        // Flushed per command so that a reader on a pipe gets each answer without waiting for the
        // script to end.
        std::fflush(out);
    }
    return 0;
}
