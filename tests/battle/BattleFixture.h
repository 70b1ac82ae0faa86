// A battle screen on a fresh director under the null renderer, with the shipped content, the test
// monsters of the fixtures and a fixed seed. Helpers start a round of chosen waves, build chains and
// run ticks until the battle's displays have played.
#pragma once

#include "battle/Character.h"
#include "battle/Game.h"
#include "board/Grid.h"
#include "data/LevelManager.h"
#include "data/MonsterManager.h"
#include "data/SaveData.h"
#include "data/SpellManager.h"
#include "data/Strings.h"
#include "presentation/GameScenery.h"
#include "presentation/SoundManager.h"
#include "shell/Constants.h"
#include "shell/ImageManager.h"
#include "shell/Sprites.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Program.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/storage/FileReader.h"
#include "engine/storage/UserSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

struct Cell {
    int col, row;
    GemType type;
};

class BattleTest : public ::testing::Test {
  protected:
    static constexpr long kSeed = 20261223;

    static void SetUpTestSuite() {
        static bool loaded = false;
        if (loaded) return;
        loaded = true;
        // The test monsters are read from the fixtures folder. The battle plays on the shipped catalogues,
        // strings, fonts and shaders with the fixtures' plain art and skeletons, so that no test hangs on
        // a picture's size or an animation's length in the shipped content.
        lx::FileReader::get()->setResourceRoot(LUMIVEX_FIXTURES);
        MonsterManager::get()->loadFile("battle/monsters.json");
        lx::FileReader::get()->setResourceRoot(composeContent());
        lx::FileReader::get()->setSearchPaths({"large"});
        lx::Director::get()->setContentScaleFactor(2);
        lx::Atlas* atlas = lx::Atlas::load("atli/spritesheet-hd.atlas");
        if (atlas) {
            RegisterAtlasFrames(atlas);
            ImageManager::get()->init(atlas);
        }
        SpellManager::get()->init();
        MonsterManager::get()->init();
        Strings::get()->init();
        SoundManager::get()->init();
        lx::UserSettings::get()->open(lx::FileReader::get()->getResourceRoot() + "/settings");
    }

    // A content folder of links: the staged data, fonts, shaders and sounds, the fixtures' art and
    // skeletons.
    static std::string composeContent() {
        namespace fs = std::filesystem;
        const char* env = std::getenv("LUMIVEX_RESOURCES");
        fs::path staged = env && *env ? env : LUMIVEX_RESOURCES;
        fs::path art = fs::path(LUMIVEX_FIXTURES) / "battle" / "content";
        // One folder per process: the test runner starts many of these at once.
        fs::path root =
            fs::path(::testing::TempDir()) / ("lumivex-battle-content-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        // Links only: removing the folder at exit leaves the linked folders alone.
        static struct Remover {
            fs::path path;
            ~Remover() { fs::remove_all(path); }
        } remover{root};
        for (const char* dir : {"data", "fonts", "shaders", "sound"})
            if (fs::exists(staged / dir)) fs::create_directory_symlink(staged / dir, root / dir);
        for (const char* dir : {"atli", "large", "spine"})
            fs::create_directory_symlink(art / dir, root / dir);
        return root.string();
    }

    void SetUp() override {
        lx::Director* director = lx::Director::get();
        director->reset();
        director->setDesignResolution({320, 568});
        director->setFrameSize({640, 1136});
        director->setContentScaleFactor(2);
        lx::UserSettings::get()->resetForTests();
        SaveData::init();
        srand48(kSeed);
        scene = lx::Scene::create();
        director->runWithScene(scene);
        game = Game::create();
        ASSERT_NE(game, nullptr) << "the battle screen could not be built from the staged content";
        scene->addChild(game);
    }

    void TearDown() override { lx::Director::get()->reset(); }

    // Starts a round of these waves of monster ids with these spells equipped.
    void start(std::vector<std::vector<std::string>> waves, std::vector<std::string> spells = {},
               std::string name = "test_level") {
        round.name = name;
        round.background = "bg_forest.png";
        round.monsters = std::move(waves);
        for (int i = 0; i < SaveData::kSlotCount; i++)
            SaveData::setEquippedSpellAt(i, i < static_cast<int>(spells.size()) ? spells[i] : "");
        game->startRound(&round);
    }

    // Cells in the order they are drawn; the chain is handed over by its last cell.
    Chain* chainOf(std::vector<Cell> cells) {
        Chain* head = nullptr;
        for (const Cell& c : cells) {
            chains.push_back(Chain{c.col, c.row, c.type, head});
            head = &chains.back();
        }
        return head;
    }
    Chain* line(GemType type, int length) {
        std::vector<Cell> cells;
        for (int i = 0; i < length; i++)
            cells.push_back({i, 0, type});
        return chainOf(cells);
    }

    void ticks(int n) {
        for (int i = 0; i < n; i++)
            lx::Director::get()->tick();
    }
    // Runs ticks until nothing is queued or in flight and no finite action runs; false after a minute.
    bool settle() {
        for (int i = 0; i < 60 * 60; i++) {
            if (game->isQueueIdle() && !lx::Director::get()->getActionManager()->anyFiniteRunning())
                return true;
            lx::Director::get()->tick();
        }
        return false;
    }

    Enemy* enemy(int i) { return game->getEnemies().at(i); }
    Wizard* wizard() { return game->getWizard(); }

    lx::Scene* scene = nullptr;
    Game* game = nullptr;
    RoundDef round;
    std::deque<Chain> chains;
};
