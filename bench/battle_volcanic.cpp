// One battle frame (scheduled updates, actions, and the scene's draw submission to the renderer)
// while the busiest spell plays: volcanic, with its eruption and ten meteors, against three monsters.
// The frame is measured on the null renderer, which batches exactly as the GL one does and so
// counts the draw calls a GL frame would make, without the driver's own cost.
#include "tests/support/VolcanicBattle.h"

#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

void BM_VolcanicBattleFrame(benchmark::State& state) {
    if (!volcanic::loadStagedContent()) {
        state.SkipWithError("the staged content could not be loaded");
        return;
    }
    lx::NullRenderer renderer;
    volcanic::Battle battle;
    volcanic::start(battle, {640, 1136}, &renderer);
    if (!battle.game) {
        state.SkipWithError("no battle screen or no volcanic spell");
        return;
    }
    lx::Director* director = lx::Director::get();
    unsigned mostDrawCalls = 0, mostQuads = 0;
    for (auto _ : state) {
        if (battle.game->isQueueIdle()) {
            state.PauseTiming();
            battle.cast();
            state.ResumeTiming();
        }
        director->tick();
        lx::FrameStats stats = renderer.lastFrame();
        mostDrawCalls = std::max(mostDrawCalls, stats.drawCalls);
        mostQuads = std::max(mostQuads, stats.quads);
    }
    state.counters["draw_calls_max"] = mostDrawCalls;
    state.counters["quads_max"] = mostQuads;
    director->reset();
    director->setRenderer(nullptr);
}

} // namespace

BENCHMARK(BM_VolcanicBattleFrame)->Unit(benchmark::kMicrosecond);
