// The arena: an endless run of generated one-wave stages, started afresh or resumed from the saved
// document, with a choice of two spells after every won stage.
#include "battle/ArenaDocument.h"
#include "battle/Character.h"
#include "battle/Game.h"
#include "board/Grid.h"
#include "data/LevelManager.h"
#include "data/Monster.h"
#include "data/SaveData.h"
#include "data/Spell.h"
#include "data/SpellManager.h"
#include "presentation/GameHUD.h"
#include "ui/SpellPicker.h"
#include "ui/Tutorial.h"

#include "engine/nodes/Label.h"
#include "engine/storage/UserSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

constexpr int kZ_SpellPicker = 7;
// A saved run that could not be read is kept here, so that nothing the player had is silently lost.
const char* const kUnreadableArenaKey = "arena-state-unreadable";

// What a restored run may hold, so that counting a clock or a charge down, or a stage up, stays far
// inside the integer's range. A stage holds at most three monsters (the generated table never asks
// for more, and the field has three places); stages past 40 are all alike, so the stage cap takes
// nothing from a real run; no spell gives a buff more than 8 turns (focus); charges grow one a cast
// (the charged bolt), and 99 is more than any run casts.
constexpr size_t kWaveCapacity = 3;
constexpr int32_t kMaxStage = 1000000;
constexpr int32_t kMaxBuffTurns = 8;
constexpr int32_t kMaxBuffCharges = 99;

// Diagnostics of a restored run name where it came from: the settings key it is stored under.
void restoreProblem(const std::string& what) {
    printf("Saved arena run (setting \"%s\"): %s\n", SaveData::kArenaStateKey, what.c_str());
}

int32_t restoredValue(int32_t value, int32_t low, int32_t high, const std::string& key) {
    if (value >= low && value <= high) return value;
    int32_t held = std::clamp(value, low, high);
    restoreProblem(key + " " + std::to_string(value) + " is outside " + std::to_string(low) + " to " +
                   std::to_string(high) + "; restored as " + std::to_string(held));
    return held;
}

std::vector<ArenaBuffRecord> buffRecords(const Character& c) {
    std::vector<ArenaBuffRecord> out;
    for (const Buff* b : c.buffs)
        out.push_back({b->type, b->turns, b->charges});
    return out;
}

// A character holds one buff of a kind and a later one replaces it, so only the last of each kind
// is restored, in the order the buffs were saved.
void restoreBuffs(Character* c, const std::vector<ArenaBuffRecord>& records, const std::string& whose) {
    std::map<int32_t, size_t> lastOfKind;
    for (size_t i = 0; i < records.size(); i++)
        lastOfKind[records[i].type] = i;
    if (lastOfKind.size() < records.size())
        restoreProblem(whose + "\"buffs\" holds " + std::to_string(records.size() - lastOfKind.size()) +
                       " buffs of a kind listed again later; the last of each kind is restored");
    size_t unknown = 0;
    for (size_t i = 0; i < records.size(); i++) {
        const ArenaBuffRecord& record = records[i];
        if (lastOfKind[record.type] != i) continue;
        Buff* buff = Buff::createOfType(record.type);
        if (!buff) {
            if (unknown++ == 0) printf("Skipping a saved buff of unknown type %d\n", record.type);
            continue;
        }
        buff->turns = restoredValue(record.turns, -1, kMaxBuffTurns, whose + "buff \"turns\"");
        buff->charges = restoredValue(record.charges, -1, kMaxBuffCharges, whose + "buff \"charges\"");
        c->addBuff(buff, true);
    }
    if (unknown > 1)
        restoreProblem(whose + std::to_string(unknown - 1) + " more buffs of unknown types skipped");
}

Spell* spellNamed(const std::string& name) {
    return name.empty() ? nullptr : SpellManager::get()->getByName(name);
}

} // namespace

void Game::startArena(std::string text) {
    setup();
    // A box left over from a campaign battle must not stand over the arena.
    Tutorial::cancelAll();
    ArenaDocument doc;
    if (!text.empty()) {
        printf("Loading: \n%s\n", text.c_str());
        std::string problem;
        if (ArenaDocument::fromText(text, doc, problem)) {
            resumeArena(doc);
            return;
        }
        restoreProblem("cannot be resumed (" + problem + "); a new run starts and the text is kept under \"" +
                       kUnreadableArenaKey + "\"");
        lx::UserSettings::get()->setString(kUnreadableArenaKey, text);
    }

    stage = -1;
    wizard->spells.assign(SaveData::kSlotCount, nullptr);
    spellOffers = SpellManager::get()->getSpells();
    for (size_t i = 1; i < spellOffers.size(); i++)
        std::swap(spellOffers[i], spellOffers[static_cast<size_t>(lrand48()) % (i + 1)]);
    std::sort(spellOffers.begin(), spellOffers.end(),
              [](const Spell* a, const Spell* b) { return a->getTier() < b->getTier(); });
    grid->scramble(nullptr);
    gotoNextEnemy();
    updateInventory();
}

void Game::resumeArena(const ArenaDocument& doc) {
    stage = restoredValue(doc.stage, 0, kMaxStage, "\"stage\"");
    wizard->health = wizard->shownHealth =
        restoredValue(doc.wizardHealth, 1, wizard->maxHealth, "wizard \"health\"");
    wizard->spells.clear();
    for (const std::string& name : doc.inventory)
        wizard->spells.push_back(spellNamed(name));
    if (wizard->spells.size() != size_t(SaveData::kSlotCount)) {
        restoreProblem("wizard \"inventory\" holds " + std::to_string(doc.inventory.size()) + " slots, not " +
                       std::to_string(SaveData::kSlotCount) + "; restored with " +
                       std::to_string(SaveData::kSlotCount));
        wizard->spells.resize(SaveData::kSlotCount, nullptr);
    }
    restoreBuffs(wizard, doc.wizardBuffs, "wizard ");

    spellOffers.clear();
    for (const std::string& name : doc.spellPool)
        spellOffers.push_back(spellNamed(name));

    grid->presetQueue.clear();
    for (const auto& column : doc.grid)
        for (int32_t type : column)
            grid->presetQueue.push_back(static_cast<GemType>(type));
    grid->scramble(nullptr);

    // The living enemies, at most as many as a stage holds.
    std::vector<const ArenaEnemyRecord*> living;
    if (!doc.gameOver)
        for (const ArenaEnemyRecord& e : doc.enemies)
            if (e.health > 0) living.push_back(&e);
    if (living.size() > kWaveCapacity) {
        restoreProblem("\"enemies\" holds " + std::to_string(living.size()) + " living enemies; the first " +
                       std::to_string(kWaveCapacity) + " are restored");
        living.resize(kWaveCapacity);
    }
    RoundDef* resumed = LevelManager::get()->generateRound(0);
    resumed->monsters.assign(1, {});
    for (const ArenaEnemyRecord* e : living)
        resumed->monsters[0].push_back(e->name);

    if (stageLabel) stageLabel->setString(std::to_string(stage));
    showRound(resumed, 0);

    size_t next = 0;
    for (const ArenaEnemyRecord* record : living) {
        if (next >= enemies.size()) break;
        Enemy* enemy = enemies[next++];
        std::string whose = "enemy " + std::to_string(next) + " ";
        // A heal that was still being shown when the run was saved may have gone past the maximum.
        enemy->health = enemy->shownHealth = std::min(record->health, enemy->maxHealth);
        enemy->attackClock = restoredValue(
            record->attackClock, 0, std::max(0, enemy->monster->attackFrequency), whose + "\"attack_clock\"");
        restoreBuffs(enemy, record->buffs, whose);
    }
    updateHealthBars();
    if (hud && !skipDisplays) hud->updateAttackClocks();
    attemptSetState(kGameState_WizardTurn);
    updateInventory();
}

void Game::saveArenaState() {
    if (!wizard || wizard->health < 1) {
        arenaDocumentAfterCast.reset();
        SaveData::setArenaState("");
        return;
    }
    ArenaDocument doc;
    doc.stage = stage;
    doc.gameOver = checkGameOver();
    for (const Enemy* e : enemies)
        doc.enemies.push_back({e->monster->name, e->health, e->attackClock, buffRecords(*e)});
    doc.wizardHealth = wizard->health;
    for (const Spell* spell : wizard->spells)
        doc.inventory.push_back(spell ? spell->getId() : "");
    doc.wizardBuffs = buffRecords(*wizard);
    for (const Spell* spell : spellOffers)
        doc.spellPool.push_back(spell ? spell->getId() : "");
    // The chain's gems are still on the board until the cast returns.
    if (grid->isResolvingCast()) {
        arenaDocumentAfterCast = std::move(doc);
        return;
    }
    writeArenaDocument(doc);
}

void Game::writeArenaDocument(ArenaDocument& doc) {
    for (int col = 0; col < ArenaDocument::kBoardSize; col++)
        for (int row = 0; row < ArenaDocument::kBoardSize; row++) {
            const Gem* gem = grid->get(col, row);
            doc.grid[col][row] = gem ? gem->type : kGemType_None;
        }
    std::string text = doc.toText();
    printf("%s\n", text.c_str());
    SaveData::setArenaState(text);
}

void Game::gotoNextEnemy() {
    wizard->clearBuffs();
    stage += 1;
    RoundDef* next = LevelManager::get()->generateRound(stage);
    if (stageLabel) stageLabel->setString(std::to_string(stage));
    SaveData::setArenaScore(stage);
    showRound(next, 0);
    saveArenaState();
}

void Game::arenaStageWon() {
    saveArenaState();
    if (spellOffers.size() < 2) {
        spellPicked();
        return;
    }
    Spell* first = spellOffers[0];
    Spell* second = spellOffers[1];
    spellOffers.erase(spellOffers.begin(), spellOffers.begin() + 2);
    SpellPicker* picker = SpellPicker::create(first, second);
    if (!picker) {
        // An offer the catalogue does not hold cannot be shown: on to the next stage without a choice.
        spellPicked();
        return;
    }
    grid->setActive(false);
    if (dialog) {
        dialog->removeFromParent();
        dialog->release();
    }
    dialog = picker;
    dialog->retain();
    dialog->setPosition(grid->getPosition());
    addChild(dialog, kZ_SpellPicker);
    state = kGameState_WizardTurn;
}

void Game::equipChosenSpell(int slot, Spell* spell) {
    if (!wizard || slot < 0 || slot >= SaveData::kSlotCount) return;
    if (static_cast<int>(wizard->spells.size()) < SaveData::kSlotCount)
        wizard->spells.resize(SaveData::kSlotCount, nullptr);
    wizard->spells[slot] = spell;
    updateInventory();
}

void Game::forgetDialog(lx::Node* closed) {
    if (!closed || dialog != closed) return;
    dialog = nullptr;
    closed->release();
}

void Game::spellPicked() {
    gotoNextEnemy();
    grid->setActive(true);
    state = kGameState_WizardTurn;
}

ArenaScore Game::getArenaScore() const {
    ArenaScore score;
    score.avatar = "avatar";
    score.killer = "killedby";
    score.score = stage;
    if (wizard)
        for (const Spell* spell : wizard->spells)
            if (spell) score.spells.push_back(spell->getId());
    return score;
}
