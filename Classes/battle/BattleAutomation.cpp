/*
 * Lets scripts drive a battle and read its state. Registration hands commands, a dump member and a
 * busy check to the automation runner, and each looks up the game or the controller anew when
 * called, so no pointer is kept between calls. The commands check their conditions before they act
 * and explain a refusal in the error text, while the dump reads the game without changing it. A
 * chain is played as injected touches with a tick after each, not by calling the grid's chain
 * methods directly.
 */
#include "battle/BattleAutomation.h"

#include "battle/Character.h"
#include "battle/Game.h"
#include "board/Grid.h"
#include "data/LevelManager.h"
#include "data/Monster.h"
#include "data/Spell.h"
#include "shell/GameController.h"

#include "engine/core/Automation.h"
#include "engine/core/Director.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// A chain command's touch follows the drawn path with steps no longer than this, one tick each.
constexpr float kDragStep = 4;
// Down, moves and up have to carry the same id to count as one finger.
constexpr int kChainTouchId = 1;

void writeBuffs(JsonWriter& w, const Character& c) {
    w.StartArray();
    for (const Buff* b : c.buffs) {
        w.StartObject();
        w.Key("type");
        w.Int(b->type);
        w.Key("turns");
        w.Int(b->turns);
        w.Key("charges");
        w.Int(b->charges);
        w.EndObject();
    }
    w.EndArray();
}

// Adds its members to the object the caller has open and opens none itself. The character keeps
// health and shownHealth apart, so both are dumped and a script can tell the value held from the
// value displayed.
void writeHealth(JsonWriter& w, const Character& c) {
    w.Key("health");
    w.Int(c.health);
    w.Key("shown");
    w.Int(c.shownHealth);
    w.Key("max");
    w.Int(c.maxHealth);
}

bool parseCell(const std::string& word, int limit, int& out) {
    char* end = nullptr;
    long value = std::strtol(word.c_str(), &end, 10);
    // end stops at the first character that is not part of the number, so 2x is refused. An empty
    // word needs its own test: it would yield 0 with end on the terminator and pass for cell 0.
    // With a limit of 5, 4 is accepted and 5 is not.
    if (word.empty() || *end != '\0' || value < 0 || value >= limit) return false;
    out = static_cast<int>(value);
    return true;
}

// All the pairs are checked before the first touch, so a refused command leaves no finger down. A
// missing controller is tolerated here, but one that shows another screen is a refusal.
bool chainCommand(const std::vector<std::string>& args, std::string& error) {
    Game* game = Game::get();
    if (!game || !game->getGrid()) {
        error = "chain: there is no battle";
        return false;
    }
    GameController* controller = GameController::get();
    if (controller && controller->getState() != kState_Game) {
        error = "chain: the battle screen is not shown";
        return false;
    }
    if (args.size() < 2 || args.size() % 2 != 0) {
        error = "chain: expected COL ROW pairs";
        return false;
    }
    // The hooks are tested together up front, because a drag that has begun must also be able to
    // move and end.
    if (!lx::Automation::touchDown || !lx::Automation::touchMove || !lx::Automation::touchUp ||
        !lx::Automation::runTicks) {
        error = "chain: the runner offers no touch injection";
        return false;
    }
    Grid* grid = game->getGrid();
    std::vector<lx::Vec2> points;
    for (size_t i = 0; i < args.size(); i += 2) {
        int col = 0, row = 0;
        if (!parseCell(args[i], grid->width, col) || !parseCell(args[i + 1], grid->height, row)) {
            error = "chain: no cell " + args[i] + " " + args[i + 1] + " on the board";
            return false;
        }
        // The touch hooks are given world coordinates, so the cell's centre is converted out of
        // the grid's own space.
        points.push_back(grid->convertToWorldSpace(grid->cellCentre(col, row)));
    }
    lx::Automation::touchDown(kChainTouchId, points[0].x, points[0].y);
    // Gives the press a tick of its own before the finger moves on.
    lx::Automation::runTicks(1);
    for (size_t i = 1; i < points.size(); i++) {
        lx::Vec2 from = points[i - 1], to = points[i];
        // A leg of 50 points makes ceil(12.5) = 13 moves of about 3.85 points each. The minimum of
        // 1 covers the same cell named twice in a row, where the distance of 0 would give no move
        // at all.
        int steps = std::max(1, static_cast<int>(std::ceil(from.distance(to) / kDragStep)));
        for (int k = 1; k <= steps; k++) {
            // k reaches steps, so the last move lands on the cell's centre. Working from the start
            // of the leg each time keeps rounding errors from adding up.
            lx::Vec2 p = from + (to - from) * (static_cast<float>(k) / steps);
            lx::Automation::touchMove(kChainTouchId, p.x, p.y);
            lx::Automation::runTicks(1);
        }
    }
    lx::Automation::touchUp(kChainTouchId, points.back().x, points.back().y);
    lx::Automation::runTicks(1);
    return true;
}

// An absent controller and an unknown level name share one message. The controller's state is not
// tested here, unlike in the other two commands.
bool startCommand(const std::vector<std::string>& args, std::string& error) {
    if (args.size() != 1) {
        error = "start: expected one level name";
        return false;
    }
    GameController* controller = GameController::get();
    RoundDef* level = LevelManager::get()->getByName(args[0]);
    if (!controller || !level) {
        error = "start: no level named " + args[0];
        return false;
    }
    controller->startRound(level);
    return true;
}

bool arenaCommand(const std::vector<std::string>& args, std::string& error) {
    GameController* controller = GameController::get();
    if (!args.empty() || !controller) {
        // Either half of the condition can lead here; empty args mean that it was the controller
        // that was missing.
        error = args.empty() ? "arena: there are no screens" : "arena: expected no words";
        return false;
    }
    // The navigation bar, and with it the arena button, is hidden during a battle: a player cannot
    // enter the arena from there, so neither can a script.
    if (controller->getState() == kState_Game) {
        error = "arena: a battle is running; leave it through its map button first";
        return false;
    }
    controller->setState(kState_Arena);
    return true;
}

} // namespace

// The keys of the root object are written whatever state the game is in. Without a wizard its
// object is empty, and without a grid the board and the chain are empty arrays, so a script can
// look them up without testing for their presence first.
std::string battleStateJson(const Game& game) {
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    w.Key("state");
    w.Int(game.getState());
    w.Key("wave");
    w.Int(game.getWaveIndex());
    w.Key("waves");
    w.Int(game.getRound() ? static_cast<int>(game.getRound()->monsters.size()) : 0);
    w.Key("moves");
    w.Int(game.getMoves());
    w.Key("stage");
    w.Int(game.getStage());
    w.Key("selected");
    w.Int(game.getSelected());
    w.Key("pending");
    w.Int(game.getPendingCount());
    w.Key("wizard");
    w.StartObject();
    if (const Wizard* wizard = game.getWizard()) {
        writeHealth(w, *wizard);
        w.Key("buffs");
        writeBuffs(w, *wizard);
        w.Key("spells");
        w.StartArray();
        // Six entries are written however many spells the wizard holds: with four, the last two
        // are empty texts, the same as for an empty slot. The index in the array is therefore the
        // slot number.
        for (size_t i = 0; i < 6; i++) {
            const Spell* spell = i < wizard->spells.size() ? wizard->spells[i] : nullptr;
            w.String(spell ? spell->name.c_str() : "");
        }
        w.EndArray();
    }
    w.EndObject();
    w.Key("enemies");
    w.StartArray();
    for (const Enemy* e : game.getEnemies()) {
        w.StartObject();
        w.Key("name");
        w.String(e->monster->name.c_str());
        writeHealth(w, *e);
        w.Key("clock");
        w.Int(e->attackClock);
        w.Key("buffs");
        writeBuffs(w, *e);
        w.EndObject();
    }
    w.EndArray();
    w.Key("board");
    w.StartArray();
    if (const Grid* grid = game.getGrid()) {
        // Columns are the outer array, so board[col][row] takes its numbers in the same order as
        // the chain command.
        for (int col = 0; col < grid->width; col++) {
            w.StartArray();
            for (int row = 0; row < grid->height; row++) {
                const Gem* gem = grid->get(col, row);
                w.Int(gem ? gem->type : kGemType_None);
            }
            w.EndArray();
        }
    }
    w.EndArray();
    w.Key("spellpool");
    w.StartArray();
    for (const Spell* spell : game.getSpellOffers())
        w.String(spell ? spell->name.c_str() : "");
    w.EndArray();
    w.Key("chain");
    w.StartArray();
    if (game.getGrid()) {
        // The chain is held from its last cell; the dump lists it in drawing order.
        std::vector<const Chain*> cells;
        for (const Chain* c = game.getGrid()->chain; c; c = c->next)
            cells.push_back(c);
        for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
            w.StartArray();
            w.Int((*it)->col);
            w.Int((*it)->row);
            w.EndArray();
        }
    }
    w.EndArray();
    w.EndObject();
    return buffer.GetString();
}

void registerBattleAutomation() {
    lx::Automation::addCommand("chain", chainCommand);
    lx::Automation::addCommand("start", startCommand);
    lx::Automation::addCommand("arena", arenaCommand);
    // The text goes into the dump as raw JSON, so outside a battle it has to be the word null; an
    // empty text would leave the member without a value.
    lx::Automation::addDumpMember("battle", [](std::string& out) {
        GameController* controller = GameController::get();
        Game* game = Game::get();
        if (!game || !controller || controller->getState() != kState_Game)
            out += "null";
        else
            out += battleStateJson(*game);
    });
    // An empty text means that the battle is not busy, any other says what is being waited for.
    lx::Automation::addBusyCheck("battle", []() -> std::string {
        Game* game = Game::get();
        // Paused displays (the options panel is open) wait for the player, not for time.
        if (!game || game->isQueueIdle() || lx::Director::get()->areDisplaysPaused()) return "";
        return "battle action queue: " + std::to_string(game->getPendingCount()) + " in flight, " +
               std::to_string(game->getWaitingCount()) + " waiting";
    });
}
