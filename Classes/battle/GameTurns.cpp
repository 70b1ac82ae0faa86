// The wizard's turn, the hand-over to the monsters and back, and the end of a wave or a battle.
#include "battle/Character.h"
#include "battle/DoSpell.h"
#include "battle/Game.h"
#include "board/Grid.h"
#include "data/LevelManager.h"
#include "data/SaveData.h"
#include "data/Spell.h"
#include "presentation/BasicAnim.h"
#include "presentation/BasicProjectile.h"
#include "presentation/GameScenery.h"
#include "presentation/SoundManager.h"
#include "shell/GameController.h"
#include "ui/GameOverPopup.h"
#include "ui/PostLevelDialog.h"
#include "ui/Spellbook.h"
#include "ui/Tutorial.h"
#include "ui/TutorialHook.h"

#include "engine/actions/Action.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kZ_BattleDialog = 7;

// Air takes the default branch, as gold would too; onCastSpell therefore settles gold into one of
// the four colours before calling this.
int projectileForColour(GemType colour) {
    switch (colour) {
    case kGemType_Fire:
        return kProjectileType_Fire;
    case kGemType_Earth:
        return kProjectileType_Earth;
    case kGemType_Water:
        return kProjectileType_Water;
    default:
        return kProjectileType_Wind;
    }
}

} // namespace

// A chain is first tried as a known spell, in list order, then as a basic attack of one colour.
// The result goes back to the board: false leaves the chain's gems in place and the turn with the
// wizard, true has them removed after the turn has already been handed over.
bool Game::onCastSpell(Chain* chain) {
    if (!chain || !wizard) return false;
    Spell* spell = nullptr;
    for (Spell* candidate : wizard->spells) {
        if (candidate && *candidate == chain) {
            spell = candidate;
            break;
        }
    }
    GemType colour = chain->type;
    int length = 0;
    if (spell) {
        puts(spell->getName().c_str());
        TutorialHook::activate(kTutorialStep_SpellCast);
    } else {
        // Gold stands for any colour; a gold head takes the colour of the first coloured gem behind it.
        // While the second lesson asks for a spell, basic attacks fizzle.
        bool fizzled = chain->next == nullptr || Tutorial::getCurrent() == kTutorialStep_DrawSpell;
        // Walks from the head, the cell drawn last, counting gems. Gold, fire, gold, fire gives
        // length 4 and colour fire; fire followed by water fizzles at the second cell.
        for (Chain* cell = chain; cell && !fizzled; cell = cell->next) {
            length++;
            if (cell == chain || cell->type == colour) continue;
            if (colour == kGemType_Gold) {
                colour = cell->type;
                chain->type = cell->type;
            } else if (cell->type != kGemType_Gold) {
                fizzled = true;
            }
        }
        if (fizzled) {
            SoundManager::get()->playEffect(kSoundEffect_Fizzle);
            return false;
        }
    }

    TutorialHook::activate(kTutorialStep_Cast);
    state = kGameState_WizardCasting;
    SoundManager::get()->playEffect(kSoundEffect_Cast);
    if (spell) {
        DoSpell::run(this, spell, chain, true);
    } else {
        // Only a chain of nothing but gold is still gold here; the remainder 0 to 3 plus 1 draws
        // fire, earth, water or air.
        if (colour == kGemType_Gold) colour = static_cast<GemType>(1 + lrand48() % 4);
        // Focus is tested first, so with both buffs active Fury adds nothing.
        float multiplier = wizard->getBuffByType(kBuffType_Focus)  ? kFocusFactor
                           : wizard->getBuffByType(kBuffType_Fury) ? kFuryFactor
                                                                   : 1.0f;
        // The cast drops the fraction: with a factor of 1.5, three gems would make 4 damage, not
        // 4.5.
        int damage = static_cast<int>(static_cast<float>(length) * multiplier);
        if (!enemies.empty())
            makeProjectile(wizard, enemies[selected], damage, projectileForColour(colour), nullptr);
    }

    std::vector<Enemy*> poisoned;
    // Poison bites once per successful cast, after the spell or attack has been started, and
    // passes over monsters already at zero health.
    for (Enemy* e : enemies) {
        if (e->health > 0 && e->getBuffByType(kBuffType_Poison)) {
            e->takeHit(kPoisonDamage, kHitDefence_None);
            poisoned.push_back(e);
        }
    }
    if (!poisoned.empty()) runPendingAction([this, poisoned] { showPoison(poisoned); });
    onWizardTurnOver();
    return true;
}

void Game::onWizardTurnOver() {
    moves += 1;
    setSelected(selected);
    attemptSetState(kGameState_EnemyTurn);
}

// The end-of-battle test comes before any change of state: when it succeeds, the requested state
// is dropped and only the outcome is queued. The enemy turn shuts the board before the monsters
// act, and any other state is treated as the wizard's turn.
void Game::attemptSetState(GameState s) {
    if (checkGameOver()) {
        grid->setActive(false);
        if (scenery && !skipDisplays) scenery->setRedRingVisibility(false);
        runPendingAction([this] { onOutcome(); });
        return;
    }
    state = s;
    if (s == kGameState_EnemyTurn) {
        grid->setActive(false);
        if (scenery && !skipDisplays) scenery->setRedRingVisibility(false);
        enemyDoTurn();
        return;
    }
    // Buffs are ticked here and not in the branch above, so the monsters' turn is played before
    // the countdown.
    wizard->tickBuffs();
    if (scenery && !skipDisplays) scenery->setRedRingVisibility(true);
    grid->setActive(true);
    if (!enemies.empty() && enemies.front()->attackClock == 0)
        TutorialHook::activate(kTutorialStep_MonsterReady);
}

void Game::onOutcome() {
    state = kGameState_WizardTurn;
    // Health alone decides, so a wizard who falls together with the last monster has lost.
    bool won = wizard->health >= 1;
    if (won) {
        waveIndex += 1;
        // With three waves, winning the first two moves the index to 1 and 2 and starts the next
        // wave; the third win makes it 3 and ends the battle.
        if (waveIndex < static_cast<int>(round->monsters.size())) {
            showRound(round, waveIndex);
            return;
        }
    }
    SoundManager::get()->playEffect(won ? kSoundEffect_LevelWin : kSoundEffect_LevelLose);
    if (scenery && skipDisplays)
        GameScenery::drawEndingLine();
    else if (scenery)
        scenery->showFlags(won ? 1 : 2);
    if (!won) {
        showDefeat();
        return;
    }
    if (round->isArena) {
        arenaStageWon();
        return;
    }

    bool pageChosen = false;
    for (const std::string& name : round->rewards) {
        // addSpell stands first in the condition so that it runs for each reward; the tests behind
        // it only limit the page turn to the first reward it reports true for.
        if (SaveData::addSpell(name) && !pageChosen && !skipDisplays) {
            pageChosen = true;
            GameController* controller = GameController::get();
            if (auto* book =
                    controller ? static_cast<Spellbook*>(controller->getScreen(kState_Spellbook)) : nullptr)
                book->gotoPageWithSpell(name);
        }
    }
    SaveData::setLevelComplete(round->name, moves);
    if (dialog) {
        dialog->removeFromParent();
        dialog->release();
        dialog = nullptr;
    }
    if (PostLevelDialog* post = PostLevelDialog::create(round)) {
        dialog = post;
        dialog->retain();
        dialog->setPosition(grid->getPosition());
        addChild(dialog, kZ_BattleDialog);
    }
}

void Game::showDefeat() {
    bool retry = !round->isArena;
    auto offerRetry = [this, retry] {
        if (gameOverPopup) {
            gameOverPopup->removeFromParent();
            gameOverPopup->release();
            gameOverPopup = nullptr;
        }
        gameOverPopup = GameOverPopup::create(retry);
        if (!gameOverPopup) return;
        gameOverPopup->retain();
        gameOverPopup->setPosition(grid->getPosition());
        addChild(gameOverPopup);
    };
    if (skipDisplays) {
        afterDisplay(this, 0, offerRetry);
        return;
    }
    lx::Node* figure = wizard->node;
    float sigma = scenery ? scenery->scale : 1;
    lx::Vec2 at(figure->getPositionX() - 7 * sigma,
                figure->getPositionY() + 5 * sigma + figure->getBoundingBox().size.height / 2);
    // Position and scale are taken before the figure is removed, because removal may destroy it.
    // The popup is handed to the animation as a callback; where no animation can be shown, the
    // plain action below offers it instead.
    AnimDeath* death = AnimDeath::create(at, figure->getScale() * 3, lx::act::call(offerRetry));
    figure->removeFromParent();
    if (death && scenery)
        showAnimation(death);
    else
        runAction(lx::act::call(offerRetry));
}
