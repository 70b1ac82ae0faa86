#include "battle/Game.h"

#include "battle/BattleExplanations.h"
#include "battle/Character.h"
#include "board/Grid.h"
#include "data/LevelManager.h"
#include "data/MonsterManager.h"
#include "data/PlayerOptions.h"
#include "data/SaveData.h"
#include "data/Spell.h"
#include "data/Strings.h"
#include "presentation/BoardSounds.h"
#include "presentation/GameHUD.h"
#include "presentation/GameScenery.h"
#include "presentation/LabelFit.h"
#include "presentation/Shaders.h"
#include "presentation/SoundManager.h"
#include "shell/Constants.h"
#include "shell/FrameNames.h"
#include "shell/GameController.h"
#include "shell/Sprites.h"
#include "ui/GameOverPopup.h"
#include "ui/LongPress.h"
#include "ui/OptionsButton.h"
#include "ui/Popup.h"
#include "ui/PostLevelDialog.h"
#include "ui/Spellbook.h"
#include "ui/TextBox.h"
#include "ui/Tutorial.h"
#include "ui/TutorialHook.h"

#include "engine/actions/Action.h"
#include "engine/core/Elements.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Program.h"
#include "engine/skeleton/SkeletonNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

Game* instance = nullptr;

constexpr int kWizardHealth = 30;
constexpr float kWizardHeight = 62;
// A tap on the backdrop this close to its lower edge moves the target to the next living enemy.
constexpr float kBackgroundTapBand = 61;
constexpr int kZ_Inventory = 6;
constexpr int kZ_Counters = 6;
constexpr int kZ_Hud = 2;
// The window of the right column that holds the wave and stage counters: its centre's distance from
// the screen's right edge, in unshrunk points. The counters stand on a plate over it whose field lies
// this far inside the plate's edge.
constexpr float kRingFromEdge = 20;
constexpr float kPlateRim = 2;
constexpr int kZ_WavePopup = 30;

lx::Label* counterLabel(const std::string& text, float size, lx::Vec2 at) {
    lx::Label* label = lx::Label::create(text, kFont_Counter, size, 0, lx::TextAlign::Center);
    if (!label) return nullptr;
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(at);
    return label;
}

} // namespace

Game* Game::get() {
    if (!instance)
        if (GameController* controller = GameController::get()) controller->getScreen(kState_Game);
    return instance;
}

Game::~Game() {
    if (CharacterView::get() == this) CharacterView::install(nullptr);
    if (instance == this) {
        instance = nullptr;
        LongPress::setExplainer(nullptr);
    }
    // The spell icons outlive the screen; their listeners must not call back into it.
    for (lx::TouchListener* listener : inventoryListeners)
        if (lx::Node* owner = listener->getNode()) owner->removeTouchListener(listener);
    for (Enemy* e : enemies)
        delete e;
    delete wizard;
    if (round && round->isArena) delete round;
    if (dialog) dialog->release();
    if (gameOverPopup) gameOverPopup->release();
}

bool Game::init() {
    if (!ColumnScreen::init([this] { return confirmLeave(); })) return false;
    instance = this;
    CharacterView::install(this);
    state = kGameState_WizardTurn;
    float W = getContentSize().width;
    float s = layout.scale;
    float T = layout.columnHeight;
    float K = layout.columnWidth;
    float U = layout.topBarHeight;
    float B = layout.bottomBarHeight;

    addTouchListener(lx::TouchListener::createSwallowing([this](lx::Touch* t) { return onTargetTouch(t); }));
    background->addTouchListener(
        lx::TouchListener::createSwallowing([this](lx::Touch* t) { return onBackgroundTouch(t); }));

    // The counters stand in the right column's window (the health orb mirrors it on the left): on the
    // stage badge in the arena, on a plate of the same picture on a level.
    float X = W - kRingFromEdge * s;
    for (lx::Sprite** plate : {&stageBadge, &levelPlate}) {
        *plate = LoadSprite(kFrame_LevelCounter);
        if (!*plate) continue;
        (*plate)->setAnchorPoint({0.5f, 0.5f});
        (*plate)->setPosition(X, 354 * s);
        (*plate)->setScale(s);
        addChild(*plate, kZ_Counters);
    }
    stageLabel = counterLabel("0", 12, {X, 354 * s});
    waveLabel = counterLabel(Strings::translate("level.WAVE"), 10, {X, 360 * s});
    waveNumberLabel = counterLabel("0", 10, {X, 348 * s});
    levelLabel = counterLabel(Strings::translate("level.LEVEL"), 10, {X, 360 * s});
    levelNameLabel = counterLabel("", 10, {X, 348 * s});
    for (lx::Label* label : {stageLabel, waveLabel, waveNumberLabel, levelLabel, levelNameLabel}) {
        if (!label) continue;
        label->setJoinsLabelPass(true);
        addChild(label, kZ_Counters);
    }

    lx::Vec2 orbCentre(20 * s, 354 * s);
    if (lx::Sprite* orbBackground = LoadSprite(kFrame_OrbBg)) {
        orbBackground->setAnchorPoint({0.5f, 0.5f});
        orbBackground->setPosition(orbCentre);
        orbBackground->setScale(s);
        addChild(orbBackground, 1);
    }
    healthOrb = LoadSprite(kFrame_OrbRed);
    if (healthOrb) {
        healthOrb->setAnchorPoint({0.5f, 0});
        healthOrb->setScale(s);
        healthOrb->setPosition(20 * s, 342 * s);
        addChild(healthOrb, 1);
    }
    healthLabel = counterLabel("0", 12, orbCentre);
    if (healthLabel) {
        healthLabel->setJoinsLabelPass(true);
        addChild(healthLabel, kZ_Counters);
    }

    grid = Grid::create(5, 5, W - 2 * K, T - U - B);
    if (!grid) return false;
    grid->setPosition(W / 2, B + (T - U - B) / 2);
    grid->setActive(true);
    grid->setCastReceiver([this](Chain* chain) { return onCastSpell(chain); });
    grid->setSoundObserver(PlayBoardSound);
    grid->setChainUsedObserver([] {
        TutorialHook::activate(kTutorialStep_SecondChainCast);
        TutorialHook::activate(kTutorialStep_FirstChainCast);
    });
    grid->setCastDoneObserver([this] {
        if (!arenaDocumentAfterCast) return;
        ArenaDocument doc = std::move(*arenaDocumentAfterCast);
        arenaDocumentAfterCast.reset();
        writeArenaDocument(doc);
    });
    addChild(grid);

    inventory = lx::Node::create();
    addChild(inventory, kZ_Inventory);

    hud = GameHUD::create();
    if (hud) {
        // The list is laid out for the unshrunk frame and shrinks with the top bar's parchment, which
        // stays centred while the columns move out to the screen's edges.
        float unshrunkWidth = W - 2 * K / s;
        hud->setContentSize({unshrunkWidth, 40});
        hud->setScale(s);
        hud->setPosition((W - unshrunkWidth * s) / 2, T - U + 15 * s);
        // Its rows' text draws with the counters' in the screen's label pass: nothing covers either.
        hud->setJoinsLabelPass(true);
        addChild(hud, kZ_Hud);
    }
    addOptionsButton(this);
    LongPress::setExplainer([this](lx::Vec2 world) { return ExplainBattleAt(*this, world); });
    // Every display of the battle runs on the display clock, so the player's speed and the options
    // panel's pause reach all of it and nothing else.
    setFollowsDisplaySpeed(true);
    return true;
}

void Game::onSelect() {
    ColumnScreen::onSelect();
    dropDialogs();
    setMapButtonVisible(true);
}

void Game::onDeselect() {
    SoundManager::get()->stopHum();
    SoundManager::get()->stopPTravel();
    // The screen's displays stop with it and would never report their end: whatever they held back
    // goes, as at the start of the next round.
    clearActionQueue();
}

bool Game::confirmLeave() {
    if (round && round->isArena) {
        // While the spell choice is open the run was saved as the stage was won, with the two offers
        // still in the pool; saving again now would lose them.
        if (!dialog) saveArenaState();
        return false;
    }
    return !dialog && !gameOverPopup;
}

void Game::dropDialogs() {
    if (dialog) {
        dialog->removeFromParent();
        dialog->release();
        dialog = nullptr;
    }
    if (gameOverPopup) {
        gameOverPopup->removeFromParent();
        gameOverPopup->release();
        gameOverPopup = nullptr;
    }
}

void Game::setup() {
    // A retry starts over on the screen already shown, so no screen change takes the old panels away.
    dropDialogs();
    delete wizard;
    wizard = new Wizard();
    wizard->maxHealth = wizard->health = wizard->shownHealth = kWizardHealth;
    wizard->height = kWizardHeight;
    wizard->hasSkeleton = true;
    updateInventory();

    float W = getContentSize().width;
    float T = layout.columnHeight;
    if (scenery) scenery->removeFromParent();
    scenery = GameScenery::create({W, getContentSize().height - T + 5}, background);
    if (scenery) {
        scenery->setAnchorPoint({0, 0});
        scenery->setPosition(0, T - 5);
        addChild(scenery);
    }
    if (scenery && scenery->wizard) {
        wizard->node = scenery->wizard;
    } else {
        // Without its figure the wizard still fights; nothing it shows is needed by the rules.
        puts("The wizard has no skeleton; the battle goes on without it");
        wizard->hasSkeleton = false;
        wizard->node = lx::Node::create();
        if (scenery) scenery->addChild(wizard->node, 75);
    }
    wizard->node->retain();
    wizard->node->setOpacity(255);
    wizard->buffRow = lx::Node::create();
    wizard->node->addChild(wizard->buffRow);
    if (SaveData::isLevelComplete("10") && wizard->skeleton()) wizard->skeleton()->setSkin("crowned");
    float sigma = scenery ? scenery->scale : 1;
    lx::Vec2 at = wizard->node->getPosition();
    layout.meleePoint = {at.x + 100 * sigma, at.y + 8 * sigma};

    clearActionQueue();
    grid->scramble(nullptr);
    updateHealthBars();
}

void Game::startRound(RoundDef* def) {
    setup();
    // A map level has no arena stage, whatever the arena left behind.
    stage = -1;
    Tutorial::cancelAll();
    wizard->spells.clear();
    for (int i = 0; i < SaveData::kSlotCount; i++) {
        wizard->spells.push_back(SaveData::getEquippedSpell(i));
    }
    updateInventory();
    if (stageLabel) stageLabel->setString("");
    showRound(def, 0);
}

// Every counter keeps its place and font size; on the tablet's shrunk frame, or with a longer text, it is
// drawn smaller to stay on its plate's field.
void Game::fitCounters() {
    if (!levelPlate) return;
    lx::Rect plate = levelPlate->getBoundingBox();
    float rim = kPlateRim * layout.scale;
    lx::Rect field(plate.minX() + rim, plate.minY() + rim, plate.size.width - 2 * rim,
                   plate.size.height - 2 * rim);
    for (lx::Label* label : {stageLabel, waveLabel, waveNumberLabel, levelLabel, levelNameLabel})
        ShrinkLabelInto(label, field);
}

void Game::restartRound() {
    if (round) startRound(round);
}

void Game::showRound(RoundDef* def, int wave) {
    printf("Starting round. %d current actions.\n", pendingCount);
    setBackground(def->background, BackgroundDecode::Now);
    if (pendingCount > 0) pendingCount = 0;
    if (round && round->isArena && round != def) delete round;
    round = def;
    waveIndex = wave;

    int n = static_cast<int>(def->monsters.size());
    bool showWaves = !def->isArena && n > 1;
    if (waveLabel) waveLabel->setVisible(showWaves);
    if (waveNumberLabel) {
        waveNumberLabel->setVisible(showWaves);
        waveNumberLabel->setString(
            Strings::translate("level.WAVE_NUM", {std::to_string(wave + 1), std::to_string(n)}));
    }
    // A level of one wave has no wave to count; its window names the level instead of standing empty.
    bool showLevel = !def->isArena && !showWaves;
    if (levelLabel) levelLabel->setVisible(showLevel);
    if (levelNameLabel) {
        levelNameLabel->setVisible(showLevel);
        levelNameLabel->setString(def->name);
    }
    if (levelPlate) levelPlate->setVisible(!def->isArena);
    fitCounters();
    if (n > 1 && scenery && !skipDisplays) {
        Popup* popup = makeLargeTemporaryTextPopup(
            Strings::translate("level.WAVE_HEADING", {std::to_string(wave + 1), std::to_string(n)}));
        if (popup) {
            lx::Node* node = popup;
            // The popup's origin is its lower-left corner.
            lx::Size size = scenery->getContentSize();
            lx::Size own = node->getContentSize();
            node->setPosition(scenery->getPosition() +
                              lx::Vec2((size.width - own.width) / 2, (size.height - own.height) / 2));
            addChild(node, kZ_WavePopup);
        }
    }
    if (stageLabel) stageLabel->setVisible(def->isArena);
    if (stageBadge) stageBadge->setVisible(def->isArena);

    // The monsters of a finished wave may still wear the grey of the scenery's fade.
    lx::Program* plain = enemies.empty() || skipDisplays ? nullptr : Shaders::none();
    for (Enemy* e : enemies) {
        e->node->setProgramState(plain ? lx::ProgramState::create(plain) : nullptr);
        if (wave == 0 || skipDisplays)
            e->node->removeFromParent();
        else
            e->node->runAction(lx::act::sequence({lx::act::fadeOut(0.5), lx::act::removeSelf()}));
        delete e;
    }
    enemies.clear();
    if (wave >= 0 && wave < n) {
        for (const std::string& id : def->monsters[wave]) {
            Monster* monster = MonsterManager::get()->get(id);
            if (!monster) continue;
            printf("Showing monster %s\n", id.c_str());
            enemies.push_back(new Enemy(monster, static_cast<int>(enemies.size())));
        }
    }
    if (scenery && !skipDisplays) {
        scenery->placeMonsters(&enemies, wave == 0 ? 0 : 2);
        scenery->showFlags(0);
    }
    selected = 0;
    moves = 0;
    if (hud && !skipDisplays) hud->setupMonsterList(&enemies);
    updateHealthBars();
    state = kGameState_WizardTurn;
    grid->setActive(true);
    if (wave == 0 && !def->isArena) {
        if (def->name == "1") TutorialHook::activate(kTutorialStep_FirstBattle);
        if (def->name == "2") TutorialHook::activate(kTutorialStep_SecondBattle);
    }
}

bool Game::checkGameOver() const {
    if (wizard && wizard->health <= 0) return true;
    for (Enemy* e : enemies)
        if (e->health > 0) return false;
    return true;
}

int Game::getNextAliveEnemy(int i, bool* allDead) const {
    int n = static_cast<int>(enemies.size());
    if (allDead) *allDead = false;
    if (n == 0) {
        if (allDead) *allDead = true;
        return 0;
    }
    int start = ((i % n) + n) % n;
    int j = start;
    while (enemies[j]->health < 1) {
        j = (j + 1) % n;
        if (j == start) {
            if (allDead) *allDead = true;
            return start;
        }
    }
    return j;
}

bool Game::setSelected(int i) {
    bool allDead = false;
    selected = getNextAliveEnemy(i, &allDead);
    if (scenery && !skipDisplays) scenery->setSelected(selected);
    if (hud && !skipDisplays) hud->setSelected(selected);
    return !allDead;
}

bool Game::onTargetTouch(lx::Touch* touch) {
    if (!grid->isActive() || !scenery || enemies.empty()) return false;
    lx::Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!scenery->getBoundingBox().containsPoint(local)) return false;
    float sigma = scenery->scale;
    float x = scenery->convertToNodeSpace(touch->getLocation()).x;
    float w = 30 * sigma;
    float left = enemies.front()->node->getPositionX() - w;
    float right = enemies.back()->node->getPositionX() + w;
    if (x > left && x < right) {
        int index = static_cast<int>(std::floor(0.3f * sigma + (x - left) / (2 * w)));
        setSelected(std::min(index, static_cast<int>(enemies.size()) - 1));
    }
    return true;
}

bool Game::onBackgroundTouch(lx::Touch* touch) {
    if (!grid->isActive()) return false;
    lx::Rect box = background->getBoundingBox();
    lx::Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!box.containsPoint(local) || local.y - box.minY() >= kBackgroundTapBand) return false;
    setSelected(selected + 1);
    return true;
}

void Game::showNumber(Character* c, const std::string& text, lx::Color3B colour) {
    if (scenery && !skipDisplays) scenery->addTextWisp(c, text, colour);
}

float Game::figureScale() const {
    return scenery ? scenery->scale : 1.0f;
}

void Game::updateHealthBars() {
    if (skipDisplays) return;
    if (wizard) {
        float fraction =
            wizard->maxHealth > 0 ? static_cast<float>(wizard->shownHealth) / wizard->maxHealth : 0;
        // An overkill must not turn the orb upside down.
        if (healthOrb) healthOrb->setScaleY(layout.scale * std::max(0.0f, fraction));
        // Nor may it show the wizard's health below zero.
        if (healthLabel) healthLabel->setString(std::to_string(std::max(0, wizard->shownHealth)));
    }
    if (hud) hud->updateHealthBars();
}

void Game::updateInventory() {
    for (lx::TouchListener* listener : inventoryListeners)
        if (lx::Node* owner = listener->getNode()) owner->removeTouchListener(listener);
    inventoryListeners.clear();
    inventory->removeAllChildren();
    if (!wizard) return;
    float W = getContentSize().width;
    float s = layout.scale;
    for (int slot = 0; slot < static_cast<int>(wizard->spells.size()) && slot < SaveData::kSlotCount;
         slot++) {
        Spell* spell = wizard->spells[slot];
        if (!spell || !spell->getIcon()) continue;
        lx::Node* icon = spell->getIcon();
        if (icon->getParent()) icon->removeFromParent();
        icon->setPosition(Spellbook::slotPosition(slot, layout, W));
        // The tile shrinks with the column it stands in.
        icon->setScale(s);
        inventory->addChild(icon);
        lx::Size size = icon->getContentSize();
        lx::Rect tile = icon->getBoundingBox();
        tile.origin -= lx::Vec2(tile.size.width / 2, tile.size.height / 2);
        lx::Elements::add("tile:" + spell->name, icon,
                          lx::Rect(-size.width / 2, -size.height / 2, size.width, size.height));
        auto describe = [spell] {
            SoundManager::get()->playEffect(kSoundEffect_UISelectMinor);
            if (GameController* controller = GameController::get()) controller->showSpellInfoDialog(spell);
        };
        lx::TouchListener* listener =
            lx::TouchListener::createSwallowing([this, tile, describe](lx::Touch* touch) {
                if (!tile.containsPoint(inventory->convertToNodeSpace(touch->getLocation()))) return false;
                // With long-press explanations the tile waits for the lift: a hold explains it instead.
                if (!PlayerOptions::longPress()) describe();
                return true;
            });
        listener->onEnded = [this, tile, describe](lx::Touch* touch) {
            if (PlayerOptions::longPress() &&
                tile.containsPoint(inventory->convertToNodeSpace(touch->getLocation())))
                describe();
        };
        icon->addTouchListener(listener);
        inventoryListeners.push_back(listener);
    }
}
