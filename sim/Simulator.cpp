/*
 * Plays battles by posing as the player: drags go to the touch dispatcher, and settle ticks the
 * director until nothing is busy. open has to succeed first, since later calls use the battle, its
 * grid and the controller unchecked. A play goes to the map, reseeds and starts its level or
 * arena; playBattle then alternates between settling, reading the outcome and drawing the chain a
 * bot chose. The app, the save and the seed are shared by the whole process, so plays run one
 * after another.
 */
#include "sim/Simulator.h"

#include "battle/Character.h"
#include "battle/Game.h"
#include "board/Grid.h"
#include "data/LevelManager.h"
#include "data/SaveData.h"
#include "shell/GameController.h"
#include "shell/LumivexApp.h"
#include "ui/TutorialHook.h"

#include "engine/actions/Action.h"
#include "engine/core/Automation.h"
#include "engine/core/Director.h"
#include "engine/core/Elements.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/input/Touch.h"
#include "engine/storage/FileReader.h"
#include "engine/storage/UserSettings.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The frame the base art is drawn for; nothing is drawn, but the layout is the phone's.
constexpr int kFrameWidth = 360, kFrameHeight = 640;
// 3600 ticks, which at 60 a second are the 60 s named in settle's message.
constexpr int kSettleLimitTicks = 60 * 60;
constexpr int kTouchId = 0;
constexpr float kDragStep = 4;

// Held at file scope, not in Simulator, so there is one app however many Simulator objects exist.
std::unique_ptr<LumivexApp> app;

Game* battle() {
    return Game::get();
}

lx::TouchDispatcher* touches() {
    return lx::Director::get()->getTouchDispatcher();
}

// A finger from `from` to `to` in steps no longer than a drag's.
void slide(lx::Vec2 from, lx::Vec2 to) {
    // A distance of 10 gives ceil(10 / 4) = 3 moves, at one third, two thirds and the full way.
    // The minimum of 1 still sends a move when both ends coincide.
    int steps = std::max(1, int(std::ceil(from.distance(to) / kDragStep)));
    for (int k = 1; k <= steps; ++k)
        touches()->touchMoved(kTouchId, from + (to - from) * (float(k) / float(steps)));
}

// The first element of that name wins; `out` is left untouched when there is none.
bool elementCentre(const std::string& name, lx::Vec2& out) {
    for (const lx::ElementInfo& e : lx::Elements::list())
        if (e.name == name) {
            out = e.centre;
            return true;
        }
    return false;
}

// Levels from the first to `level`, each the one the next depends on.
std::vector<const RoundDef*> roadTo(const RoundDef& level) {
    std::vector<const RoundDef*> road;
    for (const RoundDef* at = &level; at;
         at = at->depends.empty() ? nullptr : LevelManager::get()->getByName(at->depends)) {
        // The walk goes backwards from the level, so each step is put in front: for C depending on
        // B depending on A the road grows as C, then B C, then A B C.
        road.insert(road.begin(), at);
        if (road.size() > 100) break; // a loop in the catalogue
    }
    return road;
}

} // namespace

bool Simulator::open(const std::string& resourceRoot, long firstSeed) {
    lx::FileReader::get()->setResourceRoot(resourceRoot);
    lx::setSeedOverride(firstSeed);
    lx::Director* director = lx::Director::get();
    director->reset();
    director->setFrameSize(lx::Size(kFrameWidth, kFrameHeight));
    director->setRenderer(nullptr);
    // The settings are never opened on a data folder, so the progress the plays make stays in memory,
    // as a new player's would start: nothing here needs to survive the run.
    lx::UserSettings::get()->resetForTests();
    app = std::make_unique<LumivexApp>();
    if (!app->onLaunched()) return false;
    // What displays remain (dialogs, screen changes) take no time, and no tutorial stops the board:
    // the player has seen it.
    director->setDisplaySpeed(lx::Director::kSpeedInstant);
    TutorialHook::install([](int) { return false; }, [] { return 0; });
    // settle, reseed and the start methods dereference these without a check, so open only reports
    // success when they exist.
    return battle() && battle()->getGrid() && GameController::get();
}

void Simulator::close() {
    lx::Director::get()->reset();
    app.reset();
}

// Called by the start methods only, which is why a change of showDisplays waits for the next
// start.
void Simulator::applyDisplayMode() {
    battle()->setSkipsDisplays(!showDisplays_);
}

void Simulator::prepareNewPlayer() {
    SaveData::clear();
    SaveData::setArenaState("");
}

void Simulator::prepareProgressFor(const RoundDef& level) {
    prepareNewPlayer();
    int slot = 0;
    std::vector<const RoundDef*> road = roadTo(level);
    // The road ends with the level itself, which is yet to be won, so only the levels before it
    // are marked complete. roadTo returns at least that one entry, so there is something to
    // remove.
    road.pop_back();
    for (const RoundDef* won : road) {
        // The slot moves on only when addSpell returns true, so a refused spell leaves no gap.
        // Once the slots are full, further rewards are still added but not equipped.
        for (const std::string& spell : won->rewards)
            if (SaveData::addSpell(spell) && slot < SaveData::kSlotCount)
                SaveData::setEquippedSpellAt(slot++, spell);
        SaveData::setLevelComplete(won->name, 1);
    }
}

void Simulator::reseed(long seed) {
    // As a launch: both seeding points, then the battle screen's first board.
    lx::setSeedOverride(seed);
    lx::seedRandom(lx::clockSeed());
    Grid* grid = battle()->getGrid();
    // Emptied before the fill so that gems queued during an earlier play cannot enter this board.
    grid->presetQueue.clear();
    grid->fillWithNewGems();
}

bool Simulator::startLevel(const std::string& name, long seed) {
    RoundDef* level = LevelManager::get()->getByName(name);
    GameController* controller = GameController::get();
    if (!level) return false;
    controller->setState(kState_Map);
    if (!settle()) return false;
    applyDisplayMode();
    // Seeding waits until the map has settled; random draws made while leaving the previous battle
    // would otherwise shift the sequence, and the same seed would give another game.
    reseed(seed);
    controller->startRound(level);
    // The battle has been started but not settled; the caller does that, as playBattle and the
    // script's start command do.
    return true;
}

// Follows the same order as startLevel, with the reseed last before the change of state that opens
// the arena.
bool Simulator::startArena(long seed) {
    GameController* controller = GameController::get();
    controller->setState(kState_Map);
    if (!settle()) return false;
    applyDisplayMode();
    reseed(seed);
    controller->setState(kState_Arena);
    return true;
}

// Skipped displays are finished before each look at the busy sources, then one tick is run if any
// source is still busy. A battle already at rest returns true without a tick.
bool Simulator::settle() {
    lx::Director* director = lx::Director::get();
    for (int ticks = 0; ticks < kSettleLimitTicks; ++ticks) {
        battle()->finishSkippedDisplays();
        bool busy = director->getActionManager()->anyFiniteRunning() ||
                    director->getScheduler()->anyBusy(lx::ClockPass{}) ||
                    !lx::Automation::busyReasons().empty();
        if (!busy) return true;
        director->tick();
    }
    std::fprintf(stderr, "lumivex-sim: the battle did not settle in 60 s\n");
    return false;
}

// The state alone is not enough: a dialog, the game-over popup, an inactive grid or queued work
// would each keep a chain from being played.
bool Simulator::playersTurn() const {
    Game* game = battle();
    return game && game->getState() == kGameState_WizardTurn && game->getGrid()->isActive() &&
           !game->getDialog() && !game->getGameOverPopup() && game->isQueueIdle();
}

// In a level's battle an open dialog is read as the victory. In the arena the same sign means the
// spell choice, which choosingSpell reports, so this stays false there.
bool Simulator::won() const {
    Game* game = battle();
    return game && game->getDialog() && !game->getRound()->isArena;
}

bool Simulator::lost() const {
    Game* game = battle();
    return game && game->getGameOverPopup();
}

bool Simulator::choosingSpell() const {
    Game* game = battle();
    return game && game->getRound() && game->getRound()->isArena && game->getDialog();
}

bool Simulator::pickSpell(int offer, int* chosenSlot) {
    Game* game = battle();
    int slot = 0;
    // A slot past the end of the wizard's list counts as empty, like a null entry. With only slot
    // 0 filled the result is 1.
    for (int i = 0; i < SaveData::kSlotCount; ++i)
        if (size_t(i) >= game->getWizard()->spells.size() || !game->getWizard()->spells[size_t(i)]) {
            slot = i;
            break;
        }
    lx::Vec2 from, to;
    // Both ends are looked up before the finger goes down, so a missing offer or slot leaves no
    // touch open and `chosenSlot` unwritten.
    if (!elementCentre("offer:" + std::to_string(offer), from) ||
        !elementCentre("slot:" + std::to_string(slot), to))
        return false;
    if (chosenSlot) *chosenSlot = slot;
    touches()->touchBegan(kTouchId, from);
    slide(from, to);
    touches()->touchEnded(kTouchId, to);
    return true;
}

// The chain must hold at least one cell, since its front and back are read unchecked; callers test
// for an empty chain first.
void Simulator::cast(const Path& chain, int target) {
    Game* game = battle();
    if (target >= 0) game->setSelected(target);
    Grid* grid = game->getGrid();
    // Cell centres are in the grid's own space and have to be converted, because touches are sent
    // in world coordinates.
    auto centre = [grid](const Cell& c) { return grid->convertToWorldSpace(grid->cellCentre(c.col, c.row)); };
    touches()->touchBegan(kTouchId, centre(chain.front()));
    for (size_t i = 1; i < chain.size(); ++i)
        slide(centre(chain[i - 1]), centre(chain[i]));
    touches()->touchEnded(kTouchId, centre(chain.back()));
}

PlayResult Simulator::playBattle(BotKind bot, int arenaStages) {
    PlayResult result;
    if (!settle()) return result;
    Game* game = battle();
    int lastHealth = game->getWizard() ? game->getWizard()->health : 0;
    int firstStage = game->getStage();
    while (result.turns < kMaxTurns) {
        if (!settle()) break;
        Wizard* wizard = battle()->getWizard();
        // Only drops between two settled states count: health going 20, 15, 18, 10 adds 5 and 8,
        // so 13, and the healing is not subtracted.
        if (wizard && wizard->health < lastHealth) result.damageTaken += lastHealth - wizard->health;
        if (wizard) lastHealth = wizard->health;
        if (lost()) {
            result.finished = true;
            return result;
        }
        if (won()) {
            result.finished = result.won = true;
            return result;
        }
        if (arenaStages > 0) {
            // Counted from the stage the battle began on, so a run starting at stage 0 and now at
            // stage 2 has won two.
            result.stagesWon = battle()->getStage() - firstStage;
            if (result.stagesWon >= arenaStages) {
                result.finished = result.won = true;
                return result;
            }
            // Taking the offer leads to the next stage, so the loop goes round to settle and count
            // again without using up a turn. The first offer is always the one taken.
            if (choosingSpell()) {
                if (!pickSpell(0)) break;
                continue;
            }
        }
        if (!playersTurn()) break;
        Move move = chooseMove(bot, *battle());
        if (move.chain.empty()) break;
        int movesBefore = battle()->getMoves();
        cast(move.chain, move.target);
        if (battle()->getMoves() == movesBefore) break; // the chain fizzled: the bot is wrong about the board
        ++result.turns;
        if (move.castsSpell) ++result.spellsCast;
    }
    // Reached at the turn limit or after a break, with `finished` still false, so the run counts
    // as neither won nor lost.
    return result;
}

// A start that fails returns a default result, which is also unfinished with zero turns.
PlayResult Simulator::playLevel(const std::string& name, long seed, BotKind bot) {
    if (!startLevel(name, seed)) return {};
    return playBattle(bot, 0);
}

PlayResult Simulator::playArena(int stages, long seed, BotKind bot) {
    if (!startArena(seed)) return {};
    return playBattle(bot, stages);
}
