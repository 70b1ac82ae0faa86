// The balance simulator's speed: level plays a second on one core, the careful bot over every level of
// the catalogue in turn (each play with its own seed and the progress that opens the level), and the
// process's peak resident memory once the plays are done.
#include "sim/Simulator.h"

#include "data/LevelManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sys/resource.h>
#include <vector>

namespace {

void BM_SimulatedLevelPlays(benchmark::State& state) {
    static Simulator sim;
    static bool opened = false;
    const char* staged = std::getenv("LUMIVEX_RESOURCES");
    if (!opened && !(opened = sim.open(staged && *staged ? staged : LUMIVEX_RESOURCES, 1))) {
        state.SkipWithError("the game could not be started");
        return;
    }
    std::vector<RoundDef*> levels;
    for (RoundDef* level : LevelManager::get()->levels)
        levels.push_back(level);
    long seed = 1;
    size_t next = 0;
    int64_t turns = 0;
    for (auto _ : state) {
        const RoundDef& level = *levels[next++ % levels.size()];
        sim.prepareProgressFor(level);
        turns += sim.playLevel(level.name, seed++, BotKind::kCareful).turns;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["turns_per_play"] = double(turns) / double(state.iterations());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_SimulatedLevelPlays)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
