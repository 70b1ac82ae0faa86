// The battle's action queue and the effects that go through it: projectiles, lightning, meteors,
// ground cracks, the wizard's casting gesture and a character's reaction to a hit once it is shown.
#include "battle/Character.h"
#include "battle/Game.h"
#include "board/Grid.h"
#include "presentation/BasicAnim.h"
#include "presentation/BasicProjectile.h"
#include "presentation/GameScenery.h"
#include "presentation/SoundManager.h"
#include "shell/Constants.h"
#include "shell/FrameNames.h"
#include "shell/Sprites.h"

#include "engine/actions/Action.h"
#include "engine/nodes/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kZ_Projectile = 76;
// The higher z puts a bolt in front of the projectiles.
constexpr int kZ_Lightning = 100;
// The wizard's gesture lets go of the missile this long after it starts.
constexpr double kLaunchDelay = 0.46666667;
// The time a bash holds the queue. It is fixed, so it does not follow the length of the spell_aura
// animation.
constexpr double kBashSeconds = 0.5667;
constexpr double kWhistleDelay = 0.5667;
// Counted from the start of the bolt, not from its end.
constexpr double kLightningHitDelay = 0.3;
constexpr double kDeathGrace = 0.2;
constexpr double kEmptyLayerGrace = 0.1;

} // namespace

// Runs f at once when nothing is in flight and otherwise keeps it for later. An action that takes
// time calls actionQueued when it runs and actionDone when it ends. It must not be counted while
// it still waits: the queue moves on at a count of 0, so the action would be waiting for itself. f
// may run long after the caller has returned, so it has to hold its values by copy.
void Game::runPendingAction(std::function<void()> f) {
    if (pendingCount == 0)
        f();
    else if (queuedAhead)
        queuedAhead->push_back(std::move(f));
    else
        pendingActions.push_back(std::move(f));
}

// Whatever f defers goes in front of the actions already waiting, in the order f gave it: with C
// and D waiting, an f that defers A and B leaves A, B, C, D. Actions are staged first because
// pushing them to the front one by one would reverse them. A nested call appends to the outer
// call's stage, so its actions keep their place among the outer ones.
void Game::queueAhead(const std::function<void()>& f) {
    std::deque<std::function<void()>> staged;
    std::deque<std::function<void()>>* outer = queuedAhead;
    queuedAhead = &staged;
    f();
    // queuedAhead points at a local deque, so it has to be put back before this method returns.
    queuedAhead = outer;
    if (outer)
        outer->insert(outer->end(), staged.begin(), staged.end());
    else
        pendingActions.insert(pendingActions.begin(), staged.begin(), staged.end());
}

void Game::actionQueued() {
    pendingCount += 1;
}

// Forgets what is counted and what waits, but does not stop displays already running on a node.
// Their ends can still reach actionDone later.
void Game::clearActionQueue() {
    pendingCount = 0;
    pendingActions.clear();
    skippedEnds.clear();
}

// Calls f once the display time is over. When displays are skipped the seconds are ignored and f
// is kept for finishSkippedDisplays, not called on the spot, so the caller finishes its own work
// first in both modes.
void Game::afterDisplay(lx::Node* host, double seconds, std::function<void()> f) {
    if (skipDisplays) {
        skippedEnds.push_back(std::move(f));
        return;
    }
    host->runAction(lx::act::sequence({lx::act::delay(seconds), lx::act::call(std::move(f))}));
}

// Needs a grid. Both sides are switched together so that the board and the battle do not run in
// different modes.
void Game::setSkipsDisplays(bool on) {
    skipDisplays = on;
    grid->setSkipsDisplays(on);
}

// Runs the kept ends in the order they came. An end can start further actions whose ends join the
// same deque, so the loop goes on until it is empty. Each one is taken out before it is called,
// because the call may add to the deque or clear it.
void Game::finishSkippedDisplays() {
    while (!skippedEnds.empty()) {
        std::function<void()> end = std::move(skippedEnds.front());
        skippedEnds.pop_front();
        end();
    }
}

void Game::actionDone() {
    // A late end from a wave or battle that was reset must not leave the counter below zero, which
    // would hold every later action for good.
    if (pendingCount > 0) pendingCount -= 1;
    // Starts waiting actions until one of them stays in flight. With A and B waiting, an A that
    // calls actionQueued stops the loop and B waits for A's end; an A that shows nothing lets B
    // follow at once. The action is removed before it runs, since it may change the deque itself.
    while (pendingCount == 0 && !pendingActions.empty()) {
        std::function<void()> front = pendingActions.front();
        pendingActions.pop_front();
        front();
    }
}

// Plays the reaction once the hit is on display, so it goes by shownHealth and not by health. A
// wizard at zero does not take the death branch. With queued set, the queue also waits for the
// death of a figure that has a skeleton; lightning passes false and does not hold the queue for
// it.
void Game::onDamageTarget(Character* c, bool queued) {
    if (c->shownHealth <= 0 && c != wizard) {
        c->clearBuffs();
        if (!c->hasSkeleton) {
            c->node->removeFromParent();
        } else if (queued && scenery) {
            actionQueued();
            double d = c->die() + kDeathGrace;
            afterDisplay(scenery, d, [this] { actionDone(); });
        } else {
            c->die();
        }
        return;
    }
    lx::SkeletonNode* sk = skipDisplays ? nullptr : c->skeleton();
    if (!sk) return;
    if (c == wizard) {
        // With more than one turn of this buff left, the wizard's running animation is not
        // replaced by the hit.
        Buff* court = wizard->getBuffByType(kBuffType_KingsCourt);
        if (court && court->turns > 1) return;
    }
    sk->setAnimation(0, "hit", false);
}

// The hit is decided here and now, while its display may wait in the queue. Code that follows the
// call therefore already sees the result, and the outcome travels along as end.
void Game::makeProjectile(Character* source, Character* target, int damage, int kind,
                          std::function<void()> onHit) {
    Hit end = target->takeHit(damage, kHitDefence_Phasing);
    showShot(source, target, damage, kind, std::move(onHit), end);
}

// Works out the flight when called and captures it by value, so the shot keeps these points even
// if a figure moves before its turn comes. Without offsets it flies level at the height of the
// source; the offsets then shift either end.
void Game::showShot(Character* source, Character* target, int damage, int kind, std::function<void()> onHit,
                    Hit end) {
    float s = scenery ? scenery->scale : 1;
    lx::Vec2 P = source->node->getPosition();
    float base = P.y + source->height * s;
    lx::Vec2 from(P.x, base);
    lx::Vec2 to(target->node->getPositionX(), base);
    // Mirrors the horizontal offsets for a shot to the left: with the source at 300, the target at
    // 100 and a scale of 1, an offset of 20 starts the shot at 280.
    float dir = P.x > target->node->getPositionX() ? -1.0f : 1.0f;
    auto sourceOffsets = source->getOffsets();
    auto projFrom = sourceOffsets.find("proj_from");
    if (projFrom != sourceOffsets.end())
        from = {P.x + projFrom->second.x * s * dir, base + projFrom->second.y * s * dir};
    auto targetOffsets = target->getOffsets();
    auto projTo = targetOffsets.find("proj_to");
    if (projTo != targetOffsets.end())
        to = {to.x + projTo->second.x * s * dir, base + projTo->second.y * s * dir};
    // Replaces the start found above, whatever the offsets say: an anvil comes from the top of the
    // scenery.
    if (kind == kProjectileType_Anvil)
        from = {source->node->getPositionX(), scenery ? scenery->getContentSize().height : base};
    // A missed shot flies on past the screen's edge.
    if (end == Hit::Missed) to.x = -50;
    // Damage 9 keeps the plain size, 10 doubles it.
    float size = damage > 9 ? 2 * s : s;
    runPendingAction([=] { launchProjectile(source, target, damage, kind, onHit, end, from, to, size); });
}

// A shot by the wizard counts as two actions, the gesture and the flight, so the queue moves on
// when the later of them ends. For another source the flight alone is counted.
void Game::launchProjectile(Character* source, Character* target, int damage, int kind,
                            std::function<void()> onHit, Hit end, lx::Vec2 from, lx::Vec2 to, float size) {
    lx::Node* stage = scenery ? static_cast<lx::Node*>(scenery) : this;
    if (source == wizard) {
        // Stays 0 without a skeleton or when displays are skipped, so the gesture's end is still
        // delivered and its count released.
        double gesture = 0;
        if (lx::SkeletonNode* sk = skipDisplays ? nullptr : wizard->skeleton()) {
            const char* pose = kind == kProjectileType_Anvil || kind == kProjectileType_Earth
                                   ? "spell_aura"
                                   : "spell_projectile";
            sk->setAnimation(0, pose, false);
            gesture = sk->getAnimationDuration(pose);
        }
        if (kind == kProjectileType_Dart && !skipDisplays)
            stage->runAction(lx::act::sequence({lx::act::delay(kWhistleDelay), lx::act::call([] {
                                                    SoundManager::get()->playEffect(kSoundEffect_SWhistle);
                                                })}));
        afterDisplay(stage, gesture, [this] { actionDone(); });
        actionQueued();
    }
    // The end of the flight. onHit runs before the damage is shown, and actionDone comes last: a
    // death started in onDamageTarget is counted by then, so the count goes from 1 to 2 and back
    // to 1 and the next action waits for the death as well.
    auto arrive = [this, target, damage, kind, onHit, end] {
        SoundManager::get()->stopPTravel();
        if (onHit) onHit();
        if (end == Hit::Taken) {
            target->damageEffect(damage,
                                 kind == kProjectileType_Dart ? kColor_DamageTextAlt : kColor_DamageText);
            onDamageTarget(target, true);
            updateHealthBars();
        }
        actionDone();
    };
    actionQueued();
    if (skipDisplays) {
        afterDisplay(stage, 0, arrive);
        return;
    }
    stage->runAction(lx::act::sequence(
        {lx::act::delay(kLaunchDelay), lx::act::call([stage, kind, end, from, to, size, arrive] {
             BasicProjectile* shot =
                 BasicProjectile::makeFromType(kind, from, to, size, lx::act::call(arrive));
             // Without a projectile nothing would call arrive, and the count taken above would
             // hold the queue for good.
             if (!shot) {
                 arrive();
                 return;
             }
             if (end == Hit::Missed) shot->hitSound = nullptr;
             stage->addChild(shot, kZ_Projectile);
             if (kind != kProjectileType_Dart) SoundManager::get()->startPTravel();
         })}));
}

// The result of takeHit is not used: the bolt is shown as a hit in any case.
void Game::makeLightning(Character* target, int damage) {
    target->takeHit(damage, kHitDefence_None);
    showLightning(target, damage);
}

void Game::showLightning(Character* target, int damage) {
    float s = scenery ? scenery->scale : 1;
    float x = target->node->getPositionX();
    float y = (scenery ? scenery->getContentSize().height : 0) - 70 * s;
    runPendingAction([this, target, damage, x, y, s] {
        SoundManager::get()->playEffect(kSoundEffect_SZap);
        // Drawn before the test for skipped displays, so both modes take the same number of values
        // from lrand48 here.
        long variant = lrand48() % 3;
        auto hit = [this, target, damage] {
            target->damageEffect(damage, kColor_DamageText);
            onDamageTarget(target, false);
            updateHealthBars();
        };
        actionQueued();
        if (skipDisplays) {
            // The bolt strikes before its frames end.
            afterDisplay(this, 0, hit);
            afterDisplay(this, 0, [this] { actionDone(); });
            return;
        }
        lx::Action* done = lx::act::call([this] { actionDone(); });
        BasicAnim* strike = nullptr;
        switch (variant) {
        case 0:
            strike = lx::createObject<AnimLightning1>(lx::Vec2(x, y), s, done, kAnimType_OnceThenRemove);
            break;
        case 1:
            strike = lx::createObject<AnimLightning2>(lx::Vec2(x, y), s, done, kAnimType_OnceThenRemove);
            break;
        default:
            strike = lx::createObject<AnimLightning3>(lx::Vec2(x, y), s, done, kAnimType_OnceThenRemove);
            break;
        }
        // With nothing to show, the damage and the end follow at once. Both are needed, as no
        // animation will run the done action.
        if (!strike || !scenery) {
            hit();
            actionDone();
            return;
        }
        strike->runAction(lx::act::sequence({lx::act::delay(kLightningHitDelay), lx::act::call(hit)}));
        showAnimation(strike, kZ_Lightning);
    });
}

// Does not wait its turn in the queue: it is counted at the call, so later actions wait through
// its delay and its fall. The ways out without a meteor call actionDone to give that count back.
void Game::makeMeteor(float x, float y, float delay) {
    actionQueued();
    if (!scenery) {
        actionDone();
        return;
    }
    if (skipDisplays) {
        afterDisplay(scenery, delay, [this] { actionDone(); });
        return;
    }
    float s = scenery->scale;
    float fall = layout.sceneryHeight;
    scenery->runAction(lx::act::sequence({lx::act::delay(delay), lx::act::call([this, x, y, s, fall] {
                                              lx::Action* done = lx::act::call([this] { actionDone(); });
                                              BasicMeteor* meteor = lx::createObject<BasicMeteor>(
                                                  lx::Vec2(x, y + fall), lx::Vec2(x, y), s, done, -1.0);
                                              if (!meteor) {
                                                  actionDone();
                                                  return;
                                              }
                                              meteor->setRotation(90);
                                              scenery->addChild(meteor, kZ_Projectile);
                                          })}));
}

// Mere decoration: it is not counted, so the queue does not wait for the cracks to fade.
void Game::makeCracks(Character* c) {
    if (!scenery) return;
    // Drawn before the test for skipped displays, for the same reason as the lightning's variant.
    int frame = static_cast<int>(lrand48() % kCracksFrameCount) + 1;
    if (skipDisplays) return;
    lx::Sprite* cracks = LoadSprite(CracksFrameName(frame));
    if (!cracks) return;
    cracks->setScale(scenery->scale);
    cracks->setPosition(c->node->getPosition());
    scenery->addChild(cracks);
    cracks->runAction(lx::act::sequence({lx::act::delay(1), lx::act::fadeOut(0.5), lx::act::removeSelf()}));
}

// Uses the scenery without a test, so the caller must have made sure there is one, as
// showLightning does.
void Game::showAnimation(BasicAnim* anim, int z) {
    scenery->addChild(anim, z);
    // The frames end (and run their callback) first; a tick later the empty layer goes.
    double length = anim->frameCount * BasicAnim::kSecondsPerFrame + kEmptyLayerGrace;
    anim->runAction(lx::act::sequence({lx::act::delay(length), lx::act::removeSelf()}));
}

void Game::wizardBashAnimationByQueue() {
    runPendingAction([this] {
        if (lx::SkeletonNode* sk = skipDisplays ? nullptr : wizard->skeleton())
            sk->setAnimation(0, "spell_aura", false);
        actionQueued();
        afterDisplay(wizard->node, kBashSeconds, [this] { actionDone(); });
    });
}

// One counted action covers the whole group, so the numbers appear together. The poison's effect
// on health is not applied here, just displayed. The list is copied but the enemies are not, so
// they must still exist when the tick runs.
void Game::showPoison(const std::vector<Enemy*>& poisoned) {
    actionQueued();
    auto tick = [this, poisoned] {
        for (Enemy* e : poisoned) {
            e->damageEffect(kPoisonDamage, kColor_DamageTextAlt);
            onDamageTarget(e, true);
            updateHealthBars();
        }
        actionDone();
    };
    if (!scenery) {
        tick();
        return;
    }
    afterDisplay(scenery, 0.2, tick);
}
