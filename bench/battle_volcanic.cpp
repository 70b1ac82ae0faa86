// One battle frame (scheduled updates, actions, and the scene's draw submission to the renderer)
// while the busiest spell plays: volcanic, with its eruption and ten meteors, against three monsters.
// The frame is measured on the null renderer, which batches exactly as the GL one does and so
// counts the draw calls a GL frame would make, without the driver's own cost.
#include "battle/Character.h"
#include "battle/DoSpell.h"
#include "battle/Game.h"
#include "data/LevelManager.h"
#include "data/MonsterManager.h"
#include "data/SaveData.h"
#include "data/SpellManager.h"
#include "data/Strings.h"
#include "presentation/SoundManager.h"
#include "shell/ImageManager.h"
#include "shell/Sprites.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/Atlas.h"
#include "engine/storage/FileReader.h"
#include "engine/storage/UserSettings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

bool loadContent() {
    const char* staged = std::getenv("LUMIVEX_RESOURCES");
    lx::FileReader::get()->setResourceRoot(staged && *staged ? staged : LUMIVEX_RESOURCES);
    lx::FileReader::get()->setSearchPaths({"large"});
    lx::Director* director = lx::Director::get();
    director->setDesignResolution({320, 568});
    director->setFrameSize({640, 1136});
    director->setContentScaleFactor(2);
    lx::Atlas* atlas = lx::Atlas::load("atli/spritesheet-hd.atlas");
    if (!atlas) return false;
    RegisterAtlasFrames(atlas);
    ImageManager::get()->init(atlas);
    SpellManager::get()->init();
    MonsterManager::get()->init();
    Strings::get()->init();
    SoundManager::get()->init();
    lx::UserSettings::get()->resetForTests();
    SaveData::init();
    return true;
}

void BM_VolcanicBattleFrame(benchmark::State& state) {
    static bool loaded = loadContent();
    if (!loaded) {
        state.SkipWithError("the staged content could not be loaded");
        return;
    }
    srand48(1);
    lx::Director* director = lx::Director::get();
    lx::NullRenderer renderer;
    director->setRenderer(&renderer);
    lx::Scene* scene = lx::Scene::create();
    director->runWithScene(scene);
    Game* game = Game::create();
    Spell* volcanic = SpellManager::get()->getByName("volcanic");
    if (!game || !volcanic) {
        state.SkipWithError("no battle screen or no volcanic spell");
        return;
    }
    scene->addChild(game);
    RoundDef round;
    round.name = "bench";
    round.background = "bg_forest.png";
    round.monsters = {{"goblin_sword", "goblin_axe", "dog"}};
    game->startRound(&round);
    for (int i = 0; i < 120; i++)
        director->tick();

    Chain chain{0, 0, kGemType_Fire, nullptr};
    unsigned mostDrawCalls = 0, mostQuads = 0;
    for (auto _ : state) {
        if (game->isQueueIdle()) {
            state.PauseTiming();
            // Keep the monsters standing so that every cast shows its whole display.
            for (Enemy* e : game->getEnemies())
                e->health = e->shownHealth = e->maxHealth;
            DoSpell::run(game, volcanic, &chain, false);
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
