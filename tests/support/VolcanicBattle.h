// The busiest battle frame the game draws, set up the same way for the benchmark and the draw-call
// test: the staged hd content, a battle screen in a bare scene against three monsters (goblin with
// sword, goblin with axe, dog) and volcanic, the spell with the most effects, ready to cast.
#pragma once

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
#include "engine/skeleton/Atlas.h"
#include "engine/storage/FileReader.h"
#include "engine/storage/UserSettings.h"

#include <cstdlib>

namespace volcanic {

// Loads the catalogues and the hd atlas from the staged resources once; false when they are missing.
inline bool loadStagedContent() {
    static const bool loaded = [] {
        const char* staged = std::getenv("LUMIVEX_RESOURCES");
        lx::FileReader::get()->setResourceRoot(staged && *staged ? staged : LUMIVEX_RESOURCES);
        lx::FileReader::get()->setSearchPaths({"large"});
        lx::Director::get()->setContentScaleFactor(2);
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
    }();
    return loaded;
}

struct Battle {
    Game* game = nullptr;
    Spell* spell = nullptr;
    RoundDef round;
    Chain chain{0, 0, kGemType_Fire, nullptr};
    // Casts the spell as a chain of fire would, after healing the monsters so the whole display plays.
    void cast() {
        for (Enemy* e : game->getEnemies())
            e->health = e->shownHealth = e->maxHealth;
        DoSpell::run(game, spell, &chain, false);
    }
};

// A fresh battle on a frame of `frame` pixels drawn by `renderer`, two seconds in; `battle.game` is
// null when the screen or the spell could not be made.
inline void start(Battle& battle, lx::Size frame, lx::Renderer* renderer) {
    srand48(1);
    lx::Director* director = lx::Director::get();
    director->reset();
    director->setDesignResolution({320, 568});
    director->setFrameSize(frame);
    director->setContentScaleFactor(2);
    director->setRenderer(renderer);
    lx::Scene* scene = lx::Scene::create();
    director->runWithScene(scene);
    battle.game = Game::create();
    battle.spell = SpellManager::get()->getByName("volcanic");
    if (!battle.game || !battle.spell) {
        battle.game = nullptr;
        return;
    }
    scene->addChild(battle.game);
    battle.round.name = "volcanic";
    battle.round.background = "bg_forest.png";
    battle.round.monsters = {{"goblin_sword", "goblin_axe", "dog"}};
    battle.game->startRound(&battle.round);
    for (int i = 0; i < 120; i++)
        director->tick();
}

} // namespace volcanic
