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

namespace {

constexpr int kZ_SpellPicker = 7;
// A saved run that could not be read is kept here, so that nothing the player had is silently lost.
const char* const kUnreadableArenaKey = "arena-state-unreadable";

std::vector<ArenaBuffRecord> buffRecords(const Character& c) {
    std::vector<ArenaBuffRecord> out;
    for (const Buff* b : c.buffs)
        out.push_back({b->type, b->turns, b->charges});
    return out;
}

void restoreBuffs(Character* c, const std::vector<ArenaBuffRecord>& records) {
    for (const ArenaBuffRecord& record : records) {
        Buff* buff = Buff::createOfType(record.type);
        if (!buff) {
            printf("Skipping a saved buff of unknown type %d\n", record.type);
            continue;
        }
        buff->turns = record.turns;
        buff->charges = record.charges;
        c->addBuff(buff, true);
    }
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
        ArenaDocument::Reading reading = ArenaDocument::fromText(text, doc, problem);
        if (reading == ArenaDocument::Reading::Read) {
            resumeArena(doc);
            return;
        }
        if (reading == ArenaDocument::Reading::Malformed) {
            printf("The saved arena battle cannot be resumed (%s); a new run starts and the text is kept "
                   "under \"%s\"\n",
                   problem.c_str(), kUnreadableArenaKey);
            lx::UserSettings::get()->setString(kUnreadableArenaKey, text);
        }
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
    stage = doc.stage;
    wizard->health = wizard->shownHealth = doc.wizardHealth;
    wizard->spells.clear();
    for (const std::string& name : doc.inventory)
        wizard->spells.push_back(spellNamed(name));
    restoreBuffs(wizard, doc.wizardBuffs);

    spellOffers.clear();
    for (const std::string& name : doc.spellPool)
        spellOffers.push_back(spellNamed(name));

    grid->presetQueue.clear();
    for (const auto& column : doc.grid)
        for (int32_t type : column)
            grid->presetQueue.push_back(static_cast<GemType>(type));
    grid->scramble(nullptr);

    RoundDef* resumed = LevelManager::get()->generateRound(0);
    resumed->monsters.assign(1, {});
    if (!doc.gameOver)
        for (const ArenaEnemyRecord& e : doc.enemies)
            if (e.health > 0) resumed->monsters[0].push_back(e.name);

    if (stageLabel) stageLabel->setString(std::to_string(stage));
    showRound(resumed, 0);

    if (!doc.gameOver) {
        size_t next = 0;
        for (const ArenaEnemyRecord& record : doc.enemies) {
            if (record.health <= 0) continue;
            if (next >= enemies.size()) break;
            Enemy* enemy = enemies[next++];
            // A heal that was still being shown when the run was saved may have gone past the maximum.
            enemy->health = enemy->shownHealth = std::min(record.health, enemy->maxHealth);
            enemy->attackClock = record.attackClock;
            restoreBuffs(enemy, record.buffs);
        }
    }
    updateHealthBars();
    if (hud) hud->updateAttackClocks();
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
