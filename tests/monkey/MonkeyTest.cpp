// Random fingers on the whole game: taps, drags and several fingers at once (down, move, up, cancel
// and ups of fingers that never went down), mostly aimed at what the screen offers so that the map,
// the spellbook, the dialogs, the battles and the arena are all reached; now and then a finger draws a
// chain of one colour through the board as a player would, so battles end and the dialogs after a win
// or a loss are reached too. After every touch the rules
// must hold: no health above its maximum, no spell in two slots, the dialog stack as the screen
// shows it; after a settle the battle's action queue is empty, and a settle always ends.
//
// A seed's run is the same every time. LUMIVEX_MONKEY_TOUCHES sets how many touches each seed makes
// (tools/soak/monkey runs a million); LUMIVEX_MONKEY_SEEDS picks other seeds ("11,12,13").
#include "../ui/ScreenFixture.h"

#include "battle/Character.h"
#include "battle/Game.h"
#include "board/Grid.h"
#include "data/LevelManager.h"
#include "data/SaveData.h"
#include "data/Spell.h"
#include "data/SpellManager.h"
#include "shell/GameController.h"
#include "ui/Dialog.h"
#include "ui/PostLevelDialog.h"
#include "ui/Tutorial.h"

#include "engine/actions/Action.h"
#include "engine/core/Automation.h"
#include "engine/core/Director.h"
#include "engine/core/Elements.h"
#include "engine/core/Scheduler.h"
#include "engine/input/Touch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kFingers = 4;
constexpr int kSettleLimitTicks = 3600; // 60 simulated seconds, as the runner's settle

size_t touchesPerSeed() {
    const char* env = std::getenv("LUMIVEX_MONKEY_TOUCHES");
    return env ? size_t(std::strtoull(env, nullptr, 10)) : 2000;
}

class Monkey {
  public:
    explicit Monkey(unsigned seed) : rng(seed) {}

    std::string failure;
    // Fingers put down, and stray events of fingers that were not.
    size_t touches = 0;
    size_t settles = 0;
    std::set<std::string> screensSeen;
    size_t ticksRun = 0;
    size_t chainsDrawn = 0;

    // One random act of the fingers, then the rules are checked.
    bool step() {
        note();
        // In a battle a player mostly draws a chain and waits for the turn to play out; without that
        // battles rarely end.
        if (inBattle() && pick(4) != 0) {
            drawOneColourChain();
            return settle() && holds();
        }
        switch (pick(22)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            tapSomething();
            break;
        case 6:
        case 7:
        case 8:
        case 9:
            dragAlong();
            break;
        case 10:
        case 11:
            severalFingers();
            break;
        case 12:
            cancelMidway();
            break;
        case 13:
            strayEvents();
            break;
        case 14:
        case 15:
            ticks(1 + pick(120));
            break;
        case 16:
        case 17:
            if (!drawOneColourChain()) tapSomething();
            break;
        default:
            return settle() && holds();
        }
        return holds();
    }

  private:
    std::mt19937 rng;

    // Where the fingers have been: screens, the arena, dialogs.
    void note() {
        GameController* c = GameController::get();
        if (!c) return;
        screensSeen.insert(GameController::stateName(c->getState()));
        Game* game = Game::get();
        if (c->getState() == kState_Game && game && game->getRound() && game->getRound()->isArena)
            screensSeen.insert("arena battle");
        for (const Dialog* d : c->getDialogs())
            screensSeen.insert(d->getClassName());
        // The panels after a won level and a lost battle are layers of the battle, not stacked dialogs.
        if (c->getState() != kState_Game || !game) return;
        if (dynamic_cast<const PostLevelDialog*>(game->getDialog())) screensSeen.insert("PostLevelDialog");
        if (game->getGameOverPopup()) screensSeen.insert("GameOverPopup");
    }

    int pick(int n) { return int(rng() % unsigned(n)); }
    lx::TouchDispatcher* touch() { return lx::Director::get()->getTouchDispatcher(); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            lx::Director::get()->tick();
        ticksRun += size_t(n);
    }

    // Most of the time what the screen offers (a button, a level, a cell, a tile), else anywhere,
    // now and then just outside the visible area.
    lx::Vec2 somewhere() {
        std::vector<lx::ElementInfo> offered = lx::Elements::list();
        lx::Size size = lx::Director::get()->getVisibleSize();
        if (!offered.empty() && pick(10) < 7) {
            const lx::ElementInfo& e = offered[size_t(pick(int(offered.size())))];
            return e.centre + lx::Vec2((float(pick(100)) / 100 - 0.5f) * e.size.width * 0.8f,
                                       (float(pick(100)) / 100 - 0.5f) * e.size.height * 0.8f);
        }
        float margin = pick(20) == 0 ? 30.0f : 0.0f;
        return {float(pick(int(size.width + 2 * margin))) - margin,
                float(pick(int(size.height + 2 * margin))) - margin};
    }
    void down(int id, lx::Vec2 p) {
        touch()->touchBegan(id, p);
        ++touches;
    }
    void move(int id, lx::Vec2 p) { touch()->touchMoved(id, p); }
    void up(int id, lx::Vec2 p) { touch()->touchEnded(id, p); }
    void cancel(int id) { touch()->touchCancelled(id); }
    // Moves at most 4 points apart, a tick each, as a finger reports them.
    lx::Vec2 slide(int id, lx::Vec2 from, lx::Vec2 to) {
        int steps = std::max(1, int(from.distance(to) / 4));
        for (int k = 1; k <= steps; ++k) {
            move(id, from + (to - from) * (float(k) / float(steps)));
            ticks(1);
        }
        return to;
    }

    void tapSomething() {
        lx::Vec2 p = somewhere();
        down(0, p);
        ticks(1 + pick(3));
        up(0, p);
        ticks(1);
    }
    void dragAlong() {
        lx::Vec2 at = somewhere();
        down(0, at);
        ticks(1);
        for (int n = 1 + pick(5); n > 0; --n)
            at = slide(0, at, somewhere());
        up(0, at);
        ticks(1);
    }
    // Up to four fingers going down, moving and lifting or being cancelled in any order.
    void severalFingers() {
        int n = 2 + pick(kFingers - 1);
        std::vector<lx::Vec2> at(size_t(n + 1));
        for (int id = 1; id <= n; ++id) {
            at[size_t(id)] = somewhere();
            down(id, at[size_t(id)]);
            ticks(pick(2));
        }
        for (int k = 3 * n; k > 0; --k) {
            int id = 1 + pick(n);
            at[size_t(id)] = slide(id, at[size_t(id)], somewhere());
        }
        for (int left = n; left > 0; --left) {
            int id = 1 + pick(n);
            if (pick(4) == 0)
                cancel(id);
            else
                up(id, at[size_t(id)]);
            ticks(pick(2));
        }
        // Any finger the random order missed lifts now.
        for (int id = 1; id <= n; ++id)
            up(id, at[size_t(id)]);
        ticks(1);
    }
    // A random walk through neighbouring cells of one colour (gold fits any), dragged cell centre to
    // cell centre; false when no board takes a chain now.
    // The battle on the screen with no dialog or end panel over it.
    static bool inBattle() {
        GameController* c = GameController::get();
        Game* game = Game::get();
        return c && c->getState() == kState_Game && game && c->getDialogs().empty() && !game->getDialog() &&
               !game->getGameOverPopup();
    }
    static Grid* boardTakesChains() {
        Grid* grid = inBattle() ? Game::get()->getGrid() : nullptr;
        return grid && grid->isActive() && grid->get(0, 0) ? grid : nullptr;
    }
    bool drawOneColourChain() {
        Grid* grid = boardTakesChains();
        if (!grid) return false;
        int col = pick(grid->width), row = pick(grid->height);
        GemType colour = grid->get(col, row)->type;
        std::vector<std::pair<int, int>> path{{col, row}};
        for (int length = 2 + pick(5); int(path.size()) < length;) {
            std::vector<std::pair<int, int>> next;
            for (int dc = -1; dc <= 1; ++dc)
                for (int dr = -1; dr <= 1; ++dr) {
                    int c = path.back().first + dc, r = path.back().second + dr;
                    if (c < 0 || r < 0 || c >= grid->width || r >= grid->height || !grid->get(c, r)) continue;
                    if (std::find(path.begin(), path.end(), std::make_pair(c, r)) != path.end()) continue;
                    GemType t = grid->get(c, r)->type;
                    if (t == colour || t == kGemType_Gold || colour == kGemType_Gold) next.push_back({c, r});
                }
            if (next.empty()) break;
            path.push_back(next[size_t(pick(int(next.size())))]);
            if (colour == kGemType_Gold) colour = grid->get(path.back().first, path.back().second)->type;
        }
        auto at = [grid](const std::pair<int, int>& cell) {
            return grid->convertToWorldSpace(grid->cellCentre(cell.first, cell.second));
        };
        lx::Vec2 p = at(path.front());
        ++chainsDrawn;
        down(0, p);
        ticks(1);
        for (size_t k = 1; k < path.size(); ++k)
            p = slide(0, p, at(path[k]));
        up(0, p);
        ticks(1);
        return true;
    }
    void cancelMidway() {
        lx::Vec2 at = somewhere();
        down(0, at);
        ticks(1);
        slide(0, at, somewhere());
        cancel(0);
        ticks(1);
    }
    // Ups, moves and cancels of fingers that are not down.
    void strayEvents() {
        int id = 5 + pick(3);
        ++touches;
        switch (pick(3)) {
        case 0:
            up(id, somewhere());
            break;
        case 1:
            move(id, somewhere());
            break;
        default:
            cancel(id);
            break;
        }
        ticks(1);
    }

    bool fail(const std::string& why) {
        std::ostringstream out;
        GameController* c = GameController::get();
        out << why << " (after " << touches << " touches, on screen "
            << (c ? GameController::stateName(c->getState()) : "?") << ")";
        failure = out.str();
        return false;
    }

    // What keeps a settle going, as the runner's settle sees it. While the options panel pauses the
    // battle's displays, the game waits for the player and only the plain clock's actions count.
    std::vector<std::string> stillRunning(bool displaysPaused) {
        std::vector<std::string> out;
        lx::ActionManager* actions = lx::Director::get()->getActionManager();
        lx::ClockPass pass{true, !displaysPaused};
        if (actions->anyFiniteRunning(pass))
            for (const std::string& s : actions->describeRunning())
                out.push_back("action " + s);
        if (displaysPaused) return out;
        for (const std::string& s : lx::Automation::busyReasons())
            out.push_back(s);
        return out;
    }

    bool settle() {
        ++settles;
        for (int t = 0; t < kSettleLimitTicks; ++t) {
            bool paused = lx::Director::get()->areDisplaysPaused();
            if (stillRunning(paused).empty()) {
                Game* game = Game::get();
                if (!paused && game && !game->isQueueIdle()) return fail("the action queue did not drain");
                return dialogsMatch(true);
            }
            ticks(1);
        }
        std::string what;
        for (const std::string& s : stillRunning(lx::Director::get()->areDisplaysPaused()))
            what += " " + s;
        return fail("settle gave up:" + what);
    }

    bool dialogsMatch(bool settled) {
        GameController* c = GameController::get();
        if (!c) return true;
        std::set<const Dialog*> listed(c->getDialogs().begin(), c->getDialogs().end());
        if (listed.size() != c->getDialogs().size()) return fail("a dialog is on the stack twice");
        std::set<const Dialog*> shown;
        for (lx::Node* child : lx::Director::get()->getRunningScene()->getChildren())
            if (const Dialog* d = dynamic_cast<const Dialog*>(child)) shown.insert(d);
        for (const Dialog* d : listed)
            if (!shown.count(d)) return fail("a dialog on the stack is not on the screen");
        // While dialogs fade out after being closed they are shown but no longer listed.
        if (settled && shown != listed) return fail("a dialog on the screen is not on the stack");
        return true;
    }

    // A monster's heal raises the rules' health uncapped at once and caps it when the heal is shown,
    // so that value is held to the maximum once the queue is empty; the shown health always. A battle
    // left in the middle of its displays never shows that heal: its characters are checked only while
    // the battle is on the screen.
    bool holds() {
        GameController* c = GameController::get();
        Game* game = Game::get();
        if (game && c && c->getState() == kState_Game) {
            std::vector<const Character*> all;
            if (game->getWizard()) all.push_back(game->getWizard());
            for (const Enemy* e : game->getEnemies())
                all.push_back(e);
            bool shown = game->isQueueIdle();
            for (const Character* ch : all)
                if ((shown && ch->health > ch->maxHealth) || ch->shownHealth > ch->maxHealth)
                    return fail("health " + std::to_string(ch->health) + " (shown " +
                                std::to_string(ch->shownHealth) + ") above its maximum " +
                                std::to_string(ch->maxHealth));
            if (game->getWizard()) {
                std::set<const Spell*> seen;
                for (const Spell* s : game->getWizard()->spells)
                    if (s && !seen.insert(s).second) return fail("a spell in two of the battle's slots");
            }
        }
        std::set<std::string> equipped;
        for (int slot = 0; slot < SaveData::kSlotCount; ++slot) {
            std::string name = SaveData::getEquippedSpellAt(slot);
            if (!name.empty() && !equipped.insert(name).second)
                return fail("spell " + name + " in two slots");
        }
        return dialogsMatch(false);
    }
};

std::vector<unsigned> seeds() {
    std::vector<unsigned> out;
    const char* env = std::getenv("LUMIVEX_MONKEY_SEEDS");
    std::istringstream in(env ? env : "");
    for (std::string s; std::getline(in, s, ',');)
        out.push_back(unsigned(std::strtoul(s.c_str(), nullptr, 10)));
    if (out.empty()) out = {1, 2, 3, 4};
    return out;
}

class MonkeyTest : public ScreenTest, public testing::WithParamInterface<unsigned> {};

// Seed 1, 5, 9 ... play a new player with the tutorial; the others a player who has come far: every
// level won, spells learnt and equipped, so the spellbook and the arena are open.
TEST_P(MonkeyTest, RandomFingersNeverBreakTheRules) {
    unsigned seed = GetParam();
    srand48(long(seed));
    if (seed % 4 != 1) {
        Tutorial::cancelAll();
        for (const RoundDef* level : LevelManager::get()->levels)
            SaveData::setLevelComplete(level->name, 5);
        int slot = 0;
        for (const Spell* spell : SpellManager::get()->getSpells()) {
            SaveData::addSpell(spell->getId());
            if (slot < SaveData::kSlotCount) SaveData::setEquippedSpellAt(slot++, spell->getId());
        }
        controller()->setState(kState_Map);
        settle();
    }
    Monkey monkey(seed);
    size_t goal = touchesPerSeed();
    while (monkey.touches < goal)
        ASSERT_TRUE(monkey.step()) << "seed " << seed << ": " << monkey.failure;
    std::string screens;
    for (const std::string& s : monkey.screensSeen)
        screens += " " + s;
    std::printf(
        "monkey seed %u: %zu touches (%zu chains of one colour), %zu settles, %llu ticks; reached:%s\n", seed,
        monkey.touches, monkey.chainsDrawn, monkey.settles, static_cast<unsigned long long>(monkey.ticksRun),
        screens.c_str());
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, testing::ValuesIn(seeds()));

} // namespace
