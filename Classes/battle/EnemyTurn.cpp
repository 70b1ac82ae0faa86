// The monsters' turn: attack clocks, freeze and stun, weighted attacks, melee walks, shots and heals.
// As everywhere in the battle, health changes at once and the displays are queued.
#include "battle/Character.h"
#include "battle/Game.h"
#include "data/LevelManager.h"
#include "data/Monster.h"
#include "presentation/BasicProjectile.h"
#include "presentation/GameHUD.h"
#include "presentation/GameScenery.h"
#include "presentation/SoundManager.h"
#include "shell/Constants.h"

#include "engine/actions/Action.h"
#include "engine/skeleton/SkeletonNode.h"

#include <cstdlib>

namespace {

bool isHealFamily(AttackType type) {
    return type == kAttackType_Heal || type == kAttackType_HealSelf || type == kAttackType_HealOther;
}

int projectileForAttack(AttackType type) {
    if (type == kAttackType_ProjectileFire) return kProjectileType_Fire;
    if (type == kAttackType_ProjectileWater) return kProjectileType_Water;
    return kProjectileType_Earth;
}

// While a king's court has more than one turn to go, hits do not interrupt the wizard's casting pose.
bool showsHitPose(Wizard* wizard) {
    Buff* court = wizard->getBuffByType(kBuffType_KingsCourt);
    return !(court && court->turns > 1);
}

} // namespace

void Game::enemyDoTurn() {
    bool anyActed = false;
    for (Enemy* enemy : enemies) {
        if (enemy->health <= 0) continue;
        if (Buff* freeze = enemy->getBuffByType(kBuffType_Freeze)) {
            freeze->charges -= 1;
            if (freeze->charges <= 0) enemy->removeBuff(freeze);
            continue;
        }
        int before = enemy->attackClock;
        enemy->attackClock -= 1;
        if (before != 0) continue;
        if (Buff* stun = enemy->getBuffByType(kBuffType_Stun)) {
            stun->charges -= 1;
            if (stun->charges <= 0) enemy->removeBuff(stun);
        } else {
            enemyStrikes(enemy, wizard->getBuffByType(kBuffType_Phasing) != nullptr);
        }
        enemy->attackClock = enemy->monster->attackFrequency;
        anyActed = true;
    }
    if (hud && !skipDisplays) hud->updateAttackClocks();
    if (round && round->isArena) saveArenaState();
    if (!anyActed)
        attemptSetState(kGameState_WizardTurn);
    else
        runPendingAction([this] { attemptSetState(kGameState_WizardTurn); });
}

void Game::enemyStrikes(Enemy* enemy, bool phased) {
    Attack* attack = enemy->monster->getAttack();
    if (!attack) return;
    Enemy* patient = nullptr;
    if (isHealFamily(attack->type)) {
        std::vector<Enemy*> candidates;
        for (Enemy* e : enemies) {
            if (e->health <= 0 || e->health >= e->maxHealth) continue;
            if (attack->type == kAttackType_HealOther && e == enemy) continue;
            if (attack->type == kAttackType_HealSelf && e != enemy) continue;
            candidates.push_back(e);
        }
        if (candidates.empty()) {
            attack = enemy->monster->getAttackFallback(attack);
            // A heal falling back on another heal has no one to heal: the attack is lost, as to a stun.
            if (!attack || isHealFamily(attack->type)) return;
        } else {
            for (size_t i = 1; i < candidates.size(); i++)
                std::swap(candidates[i], candidates[lrand48() % (i + 1)]);
            patient = candidates.front();
        }
    }

    int amount = attack->amount;
    std::string animation = attack->animation;
    if (patient) {
        patient->health += amount;
        runPendingAction([this, enemy, patient, amount, animation] {
            if (lx::SkeletonNode* sk = skipDisplays ? nullptr : enemy->skeleton())
                sk->addAnimation(0, animation, false);
            showHealing(patient, amount);
        });
        return;
    }
    if (attack->type == kAttackType_Melee) {
        Hit hit = wizard->takeHit(amount, kHitDefence_Phasing | kHitDefence_MudShield);
        runPendingAction([this, enemy, amount, hit, animation] {
            actionQueued();
            if (skipDisplays) {
                // The blow lands halfway through the walk.
                afterDisplay(this, 0, [this, enemy, amount, hit] { showMelee(enemy, amount, hit); });
                afterDisplay(this, 0, [this] { actionDone(); });
                return;
            }
            lx::Vec2 home = enemy->node->getPosition();
            lx::Vec2 melee = layout.meleePoint;
            double t = (home.x - melee.x) * 0.5 / 120;
            double d = 0;
            if (lx::SkeletonNode* sk = enemy->skeleton()) {
                sk->addAnimation(0, animation, false);
                d = sk->getAnimationDuration(animation);
            }
            enemy->node->runAction(lx::act::sequence(
                {lx::act::easeOut(lx::act::moveTo(t, melee), 0.5f), lx::act::delay(d),
                 lx::act::easeOut(lx::act::moveTo(t, home), 0.5f), lx::act::call([this] { actionDone(); })}));
            if (scenery)
                scenery->runAction(lx::act::sequence(
                    {lx::act::delay(t + d * 0.5),
                     lx::act::call([this, enemy, amount, hit] { showMelee(enemy, amount, hit); })}));
        });
        return;
    }
    // The health goes now even from a phased wizard; the launch gives it back and decides the miss.
    Hit hit = wizard->takeHit(amount, phased ? kHitDefence_None : kHitDefence_MudShield);
    int kind = projectileForAttack(attack->type);
    runPendingAction([this, enemy, amount, kind, hit, animation] {
        if (lx::SkeletonNode* sk = skipDisplays ? nullptr : enemy->skeleton())
            sk->addAnimation(0, animation, false);
        if (hit == Hit::Absorbed) {
            showShot(enemy, wizard, amount, kind, nullptr, Hit::Absorbed);
            return;
        }
        // The shot takes the health again as it is launched, or misses a phased wizard.
        wizard->health += amount;
        makeProjectile(enemy, wizard, amount, kind, nullptr);
    });
}

void Game::showMelee(Enemy* enemy, int amount, Hit hit) {
    if (hit == Hit::Missed) return;
    SoundManager::get()->playEffect(enemy->isAnimal ? kSoundEffect_Bite : kSoundEffect_Thwack);
    if (hit == Hit::Absorbed) return;
    wizard->damageEffect(amount, kColor_DamageText);
    if (showsHitPose(wizard) && !skipDisplays)
        if (lx::SkeletonNode* sk = wizard->skeleton()) sk->setAnimation(0, "hit", false);
    updateHealthBars();
}

void Game::showHealing(Enemy* patient, int amount) {
    if (!scenery) {
        patient->health -= amount;
        patient->heal(amount, kColor_HealText, false);
        return;
    }
    afterDisplay(scenery, 0.6, [patient, amount] {
        // The early, uncapped rise is taken back and healed properly.
        patient->health -= amount;
        patient->heal(amount, kColor_HealText, false);
    });
}
