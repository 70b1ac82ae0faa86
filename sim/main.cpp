// `lumivex-sim`: plays the campaign's levels (and arena stages) with bots over the game's own rules
// and prints how they went, a table row per level and bot, or with --json one object a line.
//   lumivex-sim --levels 1-23 --runs 200 --seed 1 [--arena-stages N] [--bot careful|naive] [--json]
// Run k of a level plays the game `lumivex --seed (SEED + k)` gives when that level is started from
// the map. The game's own diagnostics go to standard error; standard output holds only the results.
#include "sim/SimScript.h"
#include "sim/Simulator.h"

#include "app/Options.h"
#include "data/LevelManager.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The defaults stand for options not given. `levels` starts empty so that parse can tell whether
// any were named.
struct SimOptions {
    std::vector<std::string> levels;
    int runs = 200;
    long seed = 1;
    int arenaStages = 0;
    bool json = false;
    bool script = false; // --script -: commands on standard input (SimScript.h)
    std::vector<BotKind> bots{BotKind::kCareful, BotKind::kNaive};
};

const char* const kUsage = "usage: lumivex-sim [--levels A-B|NAME,...] [--runs N] [--seed N] [--arena-stages "
                           "N] [--bot careful|naive]\n"
                           "                   [--json]\n"
                           "       lumivex-sim --script -      (commands on standard input, to hold the "
                           "simulator against the game)\n";

// Accepts text that is a number from end to end within low and high, both included, and writes
// `out` only then. The test for empty text is needed because strtol reports no error for it.
bool number(const char* text, long low, long high, long& out) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (errno || !*text || *end || v < low || v > high) return false;
    out = v;
    return true;
}

// "1-23" is every level from the 1st to the 23rd of the catalogue's names that are numbers;
// "3,7,arena" names them.
bool parseLevels(const std::string& text, std::vector<std::string>& out) {
    size_t dash = text.find('-');
    long a = 0, b = 0;
    // The first number becomes the lower bound of the second, so "5-3" is not a range. It falls
    // through to the list below and is taken as a single name, as is any other name with a dash in
    // it.
    if (dash != std::string::npos && number(text.substr(0, dash).c_str(), 1, 10000, a) &&
        number(text.substr(dash + 1).c_str(), a, 10000, b)) {
        for (long i = a; i <= b; ++i)
            out.push_back(std::to_string(i));
        return true;
    }
    size_t start = 0;
    // The bound includes the end of the text so that a trailing comma is noticed: for "3," the
    // second pass starts at 2, finds an empty name and refuses the list.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (name.empty()) return false;
        out.push_back(name);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return !out.empty();
}

bool parse(int argc, char** argv, SimOptions& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Looked up ahead but consumed only by options that take a value; it is null for the last
        // argument.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long v = 0;
        if (arg == "--json") {
            o.json = true;
            continue;
        }
        // Only "-" is accepted; another value falls through to the chain below, which has no
        // --script branch and refuses it.
        if (arg == "--script" && value && std::string(value) == "-") {
            o.script = true;
            ++i;
            continue;
        }
        if (!value) return false;
        ++i;
        if (arg == "--levels") {
            // Repeating --levels adds to the list, whereas a repeated --runs, --seed or --bot
            // replaces the earlier value.
            if (!parseLevels(value, o.levels)) return false;
        } else if (arg == "--runs" && number(value, 1, 1000000, v)) {
            o.runs = int(v);
        } else if (arg == "--seed" && number(value, -2147483647L, 2147483647L, v)) {
            o.seed = v;
        } else if (arg == "--arena-stages" && number(value, 1, 10000, v)) {
            o.arenaStages = int(v);
        } else if (arg == "--bot" && (std::string(value) == "careful" || std::string(value) == "naive")) {
            o.bots = {std::string(value) == "careful" ? BotKind::kCareful : BotKind::kNaive};
        } else {
            return false;
        }
    }
    // The default levels apply only when nothing else was asked for, so --arena-stages 3 alone
    // plays just the arena.
    if (o.levels.empty() && o.arenaStages == 0) parseLevels("1-23", o.levels);
    return true;
}

// Gathers the results of one level and bot. The sums are kept as doubles and divided only when
// printed.
struct Row {
    std::string level;
    BotKind bot;
    int runs = 0, wins = 0, losses = 0, worstTurns = 0;
    double turns = 0, damage = 0, spells = 0;
    void add(const PlayResult& r) {
        ++runs;
        wins += r.won ? 1 : 0;
        // A play that did not finish raises `runs` alone, so wins and losses can add up to less
        // than the runs.
        losses += r.finished && !r.won ? 1 : 0;
        worstTurns = std::max(worstTurns, r.turns);
        turns += r.turns;
        damage += r.damageTaken;
        spells += r.spellsCast;
    }
};

void print(FILE* out, const Row& r, bool json) {
    // Keeps the means at zero instead of dividing by zero when a row has no runs.
    double n = r.runs ? r.runs : 1;
    if (json)
        std::fprintf(
            out,
            "{\"level\":\"%s\",\"bot\":\"%s\",\"runs\":%d,\"wins\":%d,\"losses\":%d,\"mean_turns\":%.2f,"
            "\"worst_turns\":%d,\"mean_damage_taken\":%.2f,\"spells_cast\":%.2f}\n",
            r.level.c_str(), botName(r.bot), r.runs, r.wins, r.losses, r.turns / n, r.worstTurns,
            r.damage / n, r.spells / n);
    else
        std::fprintf(out, "%-6s %-8s %6d %6d %6d %9.2f %7d %9.2f %9.2f\n", r.level.c_str(), botName(r.bot),
                     r.runs, r.wins, r.losses, r.turns / n, r.worstTurns, r.damage / n, r.spells / n);
    // Each row is pushed out when its runs are done, so a long campaign shows progress even into a
    // pipe.
    std::fflush(out);
}

} // namespace

int main(int argc, char** argv) {
    SimOptions options;
    if (!parse(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The results own standard output; what the game prints goes to standard error.
    FILE* out = fdopen(dup(STDOUT_FILENO), "w");
    // The real standard output was duplicated into `out` first. In the other order the duplicate
    // would point at standard error too, and the results would be lost among the diagnostics.
    dup2(STDERR_FILENO, STDOUT_FILENO);

    Simulator sim;
    if (!out || !sim.open(defaultResourceRoot(), options.seed)) {
        std::fprintf(stderr, "lumivex-sim: the game could not be started\n");
        return 1;
    }
    // Script mode returns before the level checks, so the levels parse filled in by default play
    // no part in it.
    if (options.script) {
        int status = runSimScript(sim, std::cin, out);
        sim.close();
        std::fclose(out);
        return status;
    }
    // All names are checked before the first play, so a misspelt one ends the program before any
    // row is printed. The loop below relies on this when it dereferences the level.
    for (const std::string& name : options.levels)
        if (!LevelManager::get()->getByName(name)) {
            std::fprintf(stderr, "lumivex-sim: no level named %s\n", name.c_str());
            sim.close();
            return 2;
        }
    if (!options.json)
        std::fprintf(out, "%-6s %-8s %6s %6s %6s %9s %7s %9s %9s\n", "level", "bot", "runs", "wins", "losses",
                     "turns", "worst", "damage", "spells");
    for (const std::string& name : options.levels) {
        const RoundDef& level = *LevelManager::get()->getByName(name);
        for (BotKind bot : options.bots) {
            Row row{name, bot};
            for (int k = 0; k < options.runs; ++k) {
                // The save is rebuilt before every run, because a won level would otherwise change
                // the progress the next run starts from.
                sim.prepareProgressFor(level);
                // With --seed 1 and 200 runs the seeds are 1 to 200. Each bot gets the same ones,
                // so their rows compare like with like.
                row.add(sim.playLevel(name, options.seed + k, bot));
            }
            print(out, row, options.json);
        }
    }
    if (options.arenaStages > 0)
        for (BotKind bot : options.bots) {
            Row row{"arena", bot};
            for (int k = 0; k < options.runs; ++k) {
                // An arena play starts from a cleared save, so no campaign rewards and no earlier
                // arena run carry over.
                sim.prepareNewPlayer();
                row.add(sim.playArena(options.arenaStages, options.seed + k, bot));
            }
            print(out, row, options.json);
        }
    sim.close();
    std::fclose(out);
    return 0;
}
