// The battle screen and the referee of a battle: it owns the wizard, the enemies of the current wave,
// the gem board, the scenery and the HUD. It turns a released chain into a spell or a basic attack,
// hands the turn to the monsters and back, moves from wave to wave and decides the outcome.
//
// Rules first, display after: every change of health, buffs or board happens at once, and what shows
// it goes through the action queue. Animations that must end before anything else is shown announce
// themselves (actionQueued) and report their end (actionDone); logic handed to runPendingAction runs
// at once when nothing is in flight, otherwise when the last running animation has ended.
#pragma once

#include "battle/ArenaDocument.h"
#include "battle/Character.h"
#include "board/GemType.h"
#include "shell/ColumnScreen.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lx {
class Label;
class Sprite;
struct Touch;
class TouchListener;
} // namespace lx

class BasicAnim;
class Character;
class Enemy;
class GameHUD;
class GameOverPopup;
class GameScenery;
class Grid;
class Spell;
class Wizard;
struct RoundDef;

// One arena result, as an online score table would list it.
struct ArenaScore {
    std::string avatar;
    std::string killer;
    int32_t score = 0;
    std::vector<std::string> spells;
};

enum GameState : int32_t {
    kGameState_WizardTurn = 0,
    kGameState_WizardCasting = 1,
    kGameState_EnemyTurn = 2,
};

class Game : public ColumnScreen, private CharacterView {
  public:
    static Game* create() { return lx::createObject<Game>(); }
    // Asked for before the screens the first frame does not show are built, builds them at once
    // (GameController::getScreen). Null without a screen controller or when the screen failed to build.
    static Game* get();
    Wizard* getWizard() const { return wizard; }

    bool init() override;
    void onSelect() override;
    void onDeselect() override;

    // --- rounds and waves ----------------------------------------------------------------------
    void startRound(RoundDef* round);
    void restartRound();
    // A new wizard and scenery, an empty action queue and a scrambled board.
    void setup();
    void showRound(RoundDef* round, int wave);

    // --- arena (GameArena.cpp) ---------------------------------------------------------------------
    // Resumes the saved run the text holds, or starts a new one (empty or unreadable text).
    void startArena(std::string text);
    // Stores the run as the arena document, or the empty text once the wizard is dead. During a cast
    // the document is taken at once but written when the board has refilled, so that it holds the
    // board the player sees.
    void saveArenaState();
    void gotoNextEnemy();
    // The spell choice after a won stage is over: on to the next stage.
    void spellPicked();
    // The outcome of a won arena stage: the run is saved and two offers are shown, if two are left.
    void arenaStageWon();
    ArenaScore getArenaScore() const;

    // --- turns ---------------------------------------------------------------------------------
    // The board's cast receiver; false when the chain fizzled and the turn is not used.
    bool onCastSpell(Chain* chain);
    void onWizardTurnOver();
    void attemptSetState(GameState s);
    // The wizard is dead or no enemy lives, judged on the rules' values.
    bool checkGameOver() const;
    // One enemy turn: clocks, freeze and stun, attacks and heals.
    void enemyDoTurn();

    // --- targeting and display -----------------------------------------------------------------
    bool setSelected(int i);
    int getNextAliveEnemy(int i, bool* allDead = nullptr) const;
    void updateHealthBars() override;
    void updateInventory();

    // --- action queue and battle effects -------------------------------------------------------
    void runPendingAction(std::function<void()> f);
    // Runs f, a display played from the queue, so that what it hands runPendingAction goes to the front
    // of the queue, in order: ahead of what was queued after that display.
    void queueAhead(const std::function<void()>& f);
    void actionQueued();
    void actionDone();
    // A character's reaction once a hit is shown: a hit animation, or its death.
    void onDamageTarget(Character* c, bool queued);
    // Takes the target's health now (unless it is phased: then the shot misses) and queues the flight.
    void makeProjectile(Character* source, Character* target, int damage, int kind,
                        std::function<void()> onHit);
    void makeLightning(Character* target, int damage);
    // Shows a shot whose end is already decided (a miss flies past, a shielded hit shows no number),
    // behind whatever is in flight.
    void showShot(Character* source, Character* target, int damage, int kind, std::function<void()> onHit,
                  Hit end);
    // Shows a bolt whose damage health already contains.
    void showLightning(Character* target, int damage);
    // Display only: the spell that calls it applies the damage.
    void makeMeteor(float x, float y, float delay);
    void makeCracks(Character* c);
    void wizardBashAnimationByQueue();
    // Adds a frame animation to the scenery and takes its emptied layer away once its frames are over.
    void showAnimation(BasicAnim* anim, int z = 0);
    // Runs f after `seconds` on host's clock; with the displays skipped, among the skipped ends.
    void afterDisplay(lx::Node* host, double seconds, std::function<void()> f);
    // Forgets what is in flight and what waits for it.
    void clearActionQueue();
    // Nothing in flight and nothing waiting.
    bool isQueueIdle() const { return pendingCount == 0 && pendingActions.empty(); }

    // --- skipping the displays (the simulator) ----------------------------------------------------
    // With the displays skipped nothing of the battle is shown or animated, and no time passes for
    // it: what a display would do at its end (count itself done, let a figure fall with its cry, give
    // a poisoned dart its poison) waits, in the order the displays would reach their ends, until
    // finishSkippedDisplays. The rules and every random draw stay the game's, in the game's order.
    void setSkipsDisplays(bool on);
    bool skipsDisplays() const override { return skipDisplays; }
    // Runs the ends of the skipped displays, and those they lead to.
    void finishSkippedDisplays();

    // --- state, for the screens around the battle ------------------------------------------------
    Grid* getGrid() const { return grid; }
    GameScenery* getScenery() const { return scenery; }
    GameHUD* getHud() const { return hud; }
    const std::vector<Enemy*>& getEnemies() const { return enemies; }
    // Index of the target in getEnemies().
    int32_t getSelected() const { return selected; }
    // The arena stage; -1 in a map level.
    int32_t getStage() const { return stage; }
    GameState getState() const { return state; }
    int32_t getWaveIndex() const { return waveIndex; }
    int32_t getMoves() const { return moves; }
    RoundDef* getRound() const { return round; }
    // The arena's offers still to come, in the order they will be offered.
    const std::vector<Spell*>& getSpellOffers() const { return spellOffers; }
    // The post-level panel or the arena's spell choice, when one is open.
    lx::Node* getDialog() const { return dialog; }
    GameOverPopup* getGameOverPopup() const { return gameOverPopup; }
    // The node holding the side columns' spell tiles.
    lx::Node* getInventory() const { return inventory; }
    // The wizard's health in the orb of the left column.
    lx::Label* getHealthLabel() const { return healthLabel; }
    // The wave counter in the right column's window, its plate and, on a level of one wave, the
    // level's name there instead.
    lx::Label* getWaveLabel() const { return waveLabel; }
    lx::Label* getWaveNumberLabel() const { return waveNumberLabel; }
    lx::Sprite* getLevelPlate() const { return levelPlate; }
    lx::Label* getLevelLabel() const { return levelLabel; }
    lx::Label* getLevelNameLabel() const { return levelNameLabel; }
    // Animations in flight and actions waiting for them.
    int32_t getPendingCount() const { return pendingCount; }
    size_t getWaitingCount() const { return pendingActions.size(); }

    // The arena's spell choice puts its spell in a slot and closes itself (its one reference to the
    // picker is dropped).
    void equipChosenSpell(int slot, Spell* spell);
    void forgetDialog(lx::Node* closed);

    Game() = default;

  protected:
    ~Game() override;

  private:
    Grid* grid = nullptr;
    GameScenery* scenery = nullptr;
    Wizard* wizard = nullptr;
    int32_t stage = -1;
    GameHUD* hud = nullptr;
    std::vector<Enemy*> enemies;
    int32_t selected = 0;
    std::vector<Spell*> spellOffers;
    lx::Sprite* healthOrb = nullptr;
    lx::Label* healthLabel = nullptr;
    lx::Label* stageLabel = nullptr;
    lx::Label* waveLabel = nullptr;
    lx::Label* waveNumberLabel = nullptr;
    lx::Sprite* stageBadge = nullptr;
    lx::Sprite* levelPlate = nullptr;
    lx::Label* levelLabel = nullptr;
    lx::Label* levelNameLabel = nullptr;
    lx::Node* dialog = nullptr;
    GameOverPopup* gameOverPopup = nullptr;
    lx::Node* inventory = nullptr;
    std::vector<lx::TouchListener*> inventoryListeners;
    GameState state = kGameState_WizardTurn;
    int32_t waveIndex = 0;
    int32_t moves = 0;
    RoundDef* round = nullptr;
    int32_t pendingCount = 0;
    std::deque<std::function<void()>> pendingActions;
    // While queueAhead runs: what it has queued so far.
    std::deque<std::function<void()>>* queuedAhead = nullptr;
    bool skipDisplays = false;
    std::deque<std::function<void()>> skippedEnds;
    // The arena document of the cast being resolved, written once the board has refilled.
    std::optional<ArenaDocument> arenaDocumentAfterCast;

    void fitCounters();

    // What the characters show through the battle screen.
    void showNumber(Character* c, const std::string& text, lx::Color3B colour) override;
    float figureScale() const override;

    void resumeArena(const ArenaDocument& doc);
    void writeArenaDocument(ArenaDocument& doc);
    void onOutcome();
    void showDefeat();
    bool onTargetTouch(lx::Touch* touch);
    bool onBackgroundTouch(lx::Touch* touch);
    bool confirmLeave();
    void dropDialogs();
    void launchProjectile(Character* source, Character* target, int damage, int kind,
                          std::function<void()> onHit, Hit end, lx::Vec2 from, lx::Vec2 to, float size);
    void showPoison(const std::vector<Enemy*>& poisoned);
    void enemyStrikes(Enemy* enemy, bool phased);
    void showMelee(Enemy* enemy, int amount, Hit hit);
    void showHealing(Enemy* patient, int amount);
};
