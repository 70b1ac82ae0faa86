/*
 * Casts a spell: finds its effect by name in kEffects, changes health, buffs and board, and plays
 * or collects the displays that show it. cast fixes the multipliers in a Cast, runs the effect,
 * then adds the pose, the tile flash and, under KingsCourt, two repeats. Damage is worked in two
 * halves: takeHit lowers health during the cast, and closures handed to Cast::show bring
 * shownHealth after it when they play. A formula changed in one half therefore needs the same
 * change in the other.
 */
#include "battle/DoSpell.h"

#include "battle/Character.h"
#include "battle/Game.h"
#include "board/Grid.h"
#include "data/Spell.h"
#include "presentation/BasicAnim.h"
#include "presentation/BasicProjectile.h"
#include "presentation/BreathDisplay.h"
#include "presentation/GameScenery.h"
#include "presentation/ReducedMotion.h"
#include "presentation/SoundManager.h"
#include "shell/Constants.h"

#include "engine/actions/Action.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kZ_Flash = 8;

// Tells cast how to finish: Aura adds the wizard's spell_aura pose, Flash adds none. The flash
// over the tile comes with both.
enum class Ending { Aura, Flash };

using Displays = std::vector<std::function<void()>>;

// Everything an effect reads, fixed before it runs, so a spell that grants fury or focus does not
// boost itself. An effect applies its rules at once and hands what shows them to show.
struct Cast {
    Game* game;
    Spell* spell;
    Chain* chain;
    Wizard* wizard;
    float m;  // damage multiplier
    float hm; // heal multiplier
    // Null: displays play at once. A whispered cast gathers them here, to play in the queue's order.
    Displays* later;
    // A closure given here may run after the cast has returned, so it must capture the game, the
    // wizard and the amounts by value, never the Cast itself.
    void show(std::function<void()> display) const {
        if (later)
            later->push_back(std::move(display));
        else
            display();
    }
    // Null when the selection lies outside the list. A fallen enemy can still be returned, so
    // effects that care test its health.
    Enemy* target() const {
        auto& list = game->getEnemies();
        return game->getSelected() >= 0 && game->getSelected() < static_cast<int>(list.size())
                   ? list[game->getSelected()]
                   : nullptr;
    }
    Grid* board() const { return game->getGrid(); }
};

// Rounds toward zero, as takeHit does: 3 * 1.5 = 4.5 gives 4.
int trunc(float x) {
    return static_cast<int>(x);
}
// A uniform draw in [0, 1).
float unit() {
    // lrand48 yields 31 bits, hence the division by 2 to the 31st.
    return static_cast<float>(lrand48()) / 2147483648.0f;
}

// Declared early because whispersInTheWind casts other spells, while cast needs the table that
// lists whispersInTheWind.
void cast(Game* game, Spell* spell, Chain* chain, bool playerCast, Displays* later);

// The wizard's health rises now; the returned part, at most what was missing, is left for the
// caller to show.
int healSilently(const Cast& c, int amount) {
    return c.wizard->heal(amount, kColor_HealText, true);
}

// Settles the hit before the shot flies and hands the outcome to the display, so a phasing that
// starts or ends in flight changes nothing. Without a target there is neither a shot nor a call of
// onHit.
void projectile(const Cast& c, int damage, int kind, std::function<void()> onHit = nullptr) {
    Enemy* t = c.target();
    if (!t) return;
    Hit end = t->takeHit(damage, kHitDefence_Phasing);
    Game* game = c.game;
    Wizard* wizard = c.wizard;
    c.show([=] { game->showShot(wizard, t, damage, kind, onHit, end); });
}

// No defence applies, so lightning strikes a phased enemy too.
void lightning(const Cast& c, Enemy* target, int damage) {
    target->takeHit(damage, kHitDefence_None);
    Game* game = c.game;
    c.show([game, target, damage] { game->showLightning(target, damage); });
}

void bash(const Cast& c) {
    Game* game = c.game;
    c.show([game] { game->wizardBashAnimationByQueue(); });
}

// With displays skipped nothing is even collected. The skeleton is looked up when the pose plays,
// and a wizard without one strikes no pose.
void pose(const Cast& c, const char* animation) {
    if (c.game->skipsDisplays()) return;
    Wizard* wizard = c.wizard;
    c.show([wizard, animation] {
        if (lx::SkeletonNode* sk = wizard->skeleton()) sk->setAnimation(0, animation, false);
    });
}

// A display that waits for what is in flight.
void queue(const Cast& c, std::function<void()> display) {
    Game* game = c.game;
    // Two waits in a row: show decides when the display is handed over, runPendingAction when it
    // plays.
    c.show([game, display] { game->runPendingAction(display); });
}

void sound(const Cast& c, const char* effect) {
    c.show([effect] { SoundManager::get()->playEffect(effect); });
}

// The buff is the rules' at once; its visual starts when the cast is shown.
void grant(const Cast& c, Character* holder, Buff* buff) {
    // The closure must reach this same buff. If the buff is removed or replaced before then, its
    // removal is postponed, so the pointer stays valid until apply finishes it off.
    holder->addBuff(buff, false);
    c.show([holder, buff] { buff->apply(holder); });
}

void healShown(const Cast& c, int amount) {
    int h = healSilently(c, amount);
    Wizard* wizard = c.wizard;
    c.show([wizard, h] { wizard->showHeal(h, kColor_HealText); });
}

// Sparkles over the wizard; heal, when given, is shown as the sparkles appear.
void healDisplay(const Cast& c, const char* sound, int heal, bool showHeal) {
    Game* game = c.game;
    Wizard* wizard = c.wizard;
    c.show([game, wizard, sound, heal, showHeal] {
        // Balanced by one actionDone on each path below: from the animation's end callback, or
        // directly when no animation is shown.
        game->actionQueued();
        float w = wizard->node->getScale();
        // The distances hold at scale 1 and grow with the wizard's node: at 0.5 they are 59 and
        // 192.
        lx::Vec2 at = wizard->node->getPosition() + lx::Vec2(118 * w, 384 * w);
        auto sparkle = [game, wizard, at, sound, heal, showHeal] {
            AnimHeal* anim = game->skipsDisplays()
                                 ? nullptr
                                 : AnimHeal::create(at, 1.0f, lx::act::call([game] { game->actionDone(); }));
            SoundManager::get()->playEffect(sound);
            if (showHeal) wizard->showHeal(heal, kColor_HealText);
            // An animation that is not added never reaches its callback, so that case reports done
            // itself.
            if (anim && game->getScenery())
                game->showAnimation(anim);
            else
                game->actionDone();
        };
        if (!game->getScenery()) {
            sparkle();
            return;
        }
        game->afterDisplay(game->getScenery(), 1.0 / 3, sparkle);
    });
}

struct StunOn {
    Buff* stun;
    Enemy* enemy;
};

// Each whispered spell takes effect now, in order, before the monsters act; what shows it waits in
// the queue behind what was shown before it, and ahead of what the turn queued after it (the monsters'
// turn, the battle's end, the next wave), so that no display outlives the enemies it shows.
void whispersInTheWind(const Cast& c) {
    std::vector<Spell*> others;
    // Empty slots are passed over, and so is this spell, which keeps it from whispering itself.
    for (Spell* s : c.wizard->spells)
        if (s && s != c.spell) others.push_back(s);
    // A Fisher-Yates shuffle; the first three of the result are cast, or all of them when there
    // are fewer.
    for (size_t i = 1; i < others.size(); i++)
        std::swap(others[i], others[lrand48() % (i + 1)]);
    Game* game = c.game;
    for (size_t i = 0; i < 3 && i < others.size(); i++) {
        // Renews the selection before each whisper, since an earlier one may have felled the
        // target; if that fails, the spell is skipped.
        if (!game->setSelected(game->getSelected())) continue;
        // Shared, because the queued closure can run after this pass of the loop is over.
        auto displays = std::make_shared<Displays>();
        // With playerCast false, KingsCourt does not repeat a whisper. cast works out the
        // multipliers anew, so a fury granted by the first whisper doubles the damage of the next.
        cast(game, others[i], c.chain, false, displays.get());
        game->runPendingAction([game, displays] {
            game->actionQueued();
            game->queueAhead([&displays] {
                for (const auto& display : *displays)
                    display();
            });
            game->actionDone();
        });
    }
    // Comes last, so it works on the board the whispers leave, including water gems that evaporate
    // has turned to air.
    c.board()->destroyGemsOfType(kGemType_Air, c.chain);
}

// Each cast strikes once more than the one before: one bolt of 3, then two, then three, at a
// multiplier of 1. The count lives in the buff's charges, so it starts over if the buff is
// removed.
void chargeBolt(const Cast& c) {
    Buff* bolt = c.wizard->getBuffByType(kBuffType_ChargeBolt);
    if (bolt) {
        bolt->charges += 1;
    } else {
        bolt = Buff::createChargeBolt();
        bolt->charges = 1;
        grant(c, c.wizard, bolt);
    }
    bash(c);
    Enemy* target = c.target();
    // Ends with the bolt that fells the target, so no lightning is dealt or shown to a fallen
    // enemy.
    for (int i = 0; target && i < bolt->charges && target->health > 0; i++)
        lightning(c, target, trunc(3 * c.m));
}

// Heals only when the blow covers the target's whole health: at a multiplier of 1, a target with 7
// left gives the heal and one with 8 does not.
void drainLife(const Cast& c) {
    Enemy* target = c.target();
    if (!target) return;
    int d = trunc(7 * c.m);
    if (target->health > d) {
        projectile(c, d, kProjectileType_Purple);
        return;
    }
    // Done before the shot is made, because its closure needs the healed amount. Fury does not
    // count in hm: with fury alone the damage is 14 and the heal at most 7.
    int h = healSilently(c, trunc(7 * c.hm));
    Wizard* wizard = c.wizard;
    projectile(c, d, kProjectileType_Purple, [wizard, h] { wizard->showHeal(h, kColor_DrainText); });
}

// The blast's damage to the other enemies is rules like any other: it is taken at once and shown
// when the fireball lands, where every enemy it kills dies on screen.
void induceExplosion(const Cast& c) {
    Enemy* target = c.target();
    if (!target) return;
    float f = 5 * c.m;
    // With spell focus f is 7.5, so a target with 7 health sets off the blast, and the shot's
    // truncated 7 is still enough to fell it.
    if (static_cast<float>(target->health) > f) {
        projectile(c, trunc(f), kProjectileType_Fire);
        return;
    }
    float blast = 10 * c.m;
    std::vector<Enemy*> others;
    for (Enemy* e : c.game->getEnemies()) {
        if (e == target) continue;
        // Fallen enemies are hit as well, which only pushes their health further down; wasStanding
        // below keeps them from falling twice on screen.
        e->takeHit(blast, kHitDefence_None);
        others.push_back(e);
    }
    Game* game = c.game;
    projectile(c, trunc(f), kProjectileType_Fire, [game, others, blast] {
        for (Enemy* e : others) {
            bool wasStanding = e->shownHealth > 0;
            // The same subtraction and truncation as in takeHit, so the two counters stay in step.
            e->shownHealth = trunc(e->shownHealth - blast);
            if (wasStanding && e->shownHealth <= 0) game->onDamageTarget(e, true);
        }
        game->updateHealthBars();
    });
}

void mudShield(const Cast& c) {
    if (Buff* shield = c.wizard->getBuffByType(kBuffType_Mudshield)) {
        // A shield still up is refilled to 2, not stacked or replaced; its picture stays, so
        // nothing new is shown.
        shield->charges = 2;
        return;
    }
    Buff* shield = Buff::createMudshield();
    c.wizard->addBuff(shield, false);
    Game* game = c.game;
    Wizard* wizard = c.wizard;
    c.show([game, wizard, shield] {
        if (lx::Sprite* picture = game->skipsDisplays() ? nullptr : shield->iconSprite) {
            lx::Vec2 at = wizard->node->getPosition() + lx::Vec2(75, 0);
            // The picture becomes a child of the game, while the wizard's position is relative to
            // the scenery, so the scenery's own position is added.
            if (game->getScenery()) at += game->getScenery()->getPosition();
            picture->setPosition(at);
            picture->setOpacity(0);
            game->addChild(picture);
            picture->runAction(lx::act::fadeIn(0.2));
        }
        // Last: a shield already used up by then goes as soon as it shows.
        shield->apply(wizard);
    });
}

void lightningBolt(const Cast& c) {
    // Seven draws in ten give 9 to 12, the rest 1 to 4; a 9 with spell focus is 13.5 and deals 13.
    // The draw comes before the target is looked up, so it is made even without one.
    int b = lrand48() % 10 >= 3 ? 9 + static_cast<int>(lrand48() % 4) : 1 + static_cast<int>(lrand48() % 4);
    bash(c);
    if (Enemy* t = c.target()) lightning(c, t, trunc(b * c.m));
}

// The eruption over the wizard's palm, ten meteors, and the damage shown after the sixth.
void erupt(Game* game, Wizard* wizard, float v) {
    // Answered by the one actionDone that eruption leads to, with or without the animation.
    game->actionQueued();
    float w = wizard->node->getScale();
    lx::Vec2 at = wizard->node->getPosition() + lx::Vec2(118 * w, 384 * w);
    auto eruption = [game, at] {
        AnimFire* fire =
            game->skipsDisplays()
                ? nullptr
                : lx::createObject<AnimFire>(at, 1.0f, lx::act::call([game] { game->actionDone(); }),
                                             kAnimType_OnceThenRemove);
        if (fire && game->getScenery())
            game->showAnimation(fire);
        else
            game->actionDone();
    };
    if (game->getScenery())
        game->afterDisplay(game->getScenery(), 1.0 / 3, eruption);
    else
        eruption();
    float width = game->getScenery() ? game->getScenery()->getBoundingBox().size.width : 0;
    for (int i = 0; i < 10; i++) {
        // Spread across the scenery's width, at heights from 5 to 5 plus 0.8 of the wizard's
        // height. Without scenery the width is 0, so x is 0 for all ten.
        float x = width * unit();
        float y = wizard->height * 0.8f * unit() + 5;
        game->makeMeteor(x, y, i / 10.0f);
        if (i != 5) continue;
        game->runPendingAction([game, v] {
            for (Enemy* e : game->getEnemies()) {
                // Mirrors the rules' half in volcanic, which passes over fallen enemies and misses
                // phased ones.
                if (e->shownHealth <= 0 || e->getBuffByType(kBuffType_Phasing)) continue;
                e->shownHealth = trunc(e->shownHealth - v);
                game->onDamageTarget(e, false);
            }
            game->updateHealthBars();
        });
    }
}

void volcanic(const Cast& c) {
    pose(c, "spell_heal");
    // The possible multipliers 1, 1.5, 2 and 3 give 8, 12, 16 and 24, so nothing is lost to
    // truncation here.
    float v = 8 * c.m;
    Game* game = c.game;
    Wizard* wizard = c.wizard;
    queue(c, [game, wizard, v] { erupt(game, wizard, v); });
    for (Enemy* e : game->getEnemies())
        if (e->health > 0) e->takeHit(v, kHitDefence_Phasing);
}

void earthquake(const Cast& c) {
    float quake = 5 * c.m;
    std::vector<StunOn> stuns;
    for (Enemy* e : c.game->getEnemies()) {
        if (e->health <= 0) continue;
        e->takeHit(quake, kHitDefence_None);
        // An even chance for each enemy that stood before the quake, including one it has just
        // felled.
        if (lrand48() & 1) {
            Buff* stun = Buff::createStun();
            e->addBuff(stun, false);
            // Remembered with its holder, so the visual can start with the rumble; each stun added
            // here still needs its apply call.
            stuns.push_back({stun, e});
        }
    }
    bash(c);
    Game* game = c.game;
    queue(c, [game, stuns, quake] {
        SoundManager::get()->playEffect(kSoundEffect_SRumble);
        for (const StunOn& s : stuns)
            s.stun->apply(s.enemy);
        for (Enemy* e : game->getEnemies()) {
            if (e->shownHealth <= 0) continue;
            game->makeCracks(e);
            // With spell focus the quake is 7.5: 10 shown becomes 2, just as takeHit leaves 2.
            e->shownHealth = trunc(e->shownHealth - quake);
            game->onDamageTarget(e, true);
        }
        game->updateHealthBars();
    });
}

using Effect = void (*)(const Cast&);

// The id has to equal the spell's name exactly. cast takes the first match, so a second entry with
// the same id would never run.
struct SpellEffect {
    const char* id;
    Effect effect;
    Ending ending;
};

// The lambdas here capture nothing, which is what lets them convert to a plain Effect pointer; all
// they need comes in through the Cast.
const SpellEffect kEffects[] = {
    {"whispers_in_the_wind", whispersInTheWind, Ending::Aura},
    {"evaporate", [](const Cast& c) { c.board()->convertGemsOfType(kGemType_Water, kGemType_Air, c.chain); },
     Ending::Aura},
    {"forest_fire",
     [](const Cast& c) { c.board()->convertGemsOfType(kGemType_Earth, kGemType_Fire, c.chain); },
     Ending::Aura},
    {"charge_bolt", chargeBolt, Ending::Flash},
    {"drain_life", drainLife, Ending::Flash},
    {"induce_explosion", induceExplosion, Ending::Flash},
    {"poison_dart",
     [](const Cast& c) {
         Enemy* target = c.target();
         projectile(c, trunc(2 * c.m), kProjectileType_Dart,
                    [target] { target->addBuff(Buff::createPoison(), true); });
     },
     Ending::Flash},
    {"fertilise", [](const Cast& c) { c.board()->makeCrystalsOverGemsOfType(kGemType_Earth, c.chain); },
     Ending::Aura},
    {"fire_cleanse",
     [](const Cast& c) {
         // The gems go first because the damage depends on their number: 3 gems with spell focus
         // give 2 * 3 * 1.5 = 9.
         int n = c.board()->destroyGemsOfType(kGemType_Fire, c.chain);
         projectile(c, trunc(2 * n * c.m), kProjectileType_Fire);
     },
     Ending::Flash},
    {"fountain_of_youth",
     [](const Cast& c) {
         int n = c.board()->destroyGemsOfType(kGemType_Water, c.chain);
         healShown(c, trunc(2 * n * c.hm));
     },
     Ending::Aura},
    {"focus", [](const Cast& c) { grant(c, c.wizard, Buff::createSpellFocus()); }, Ending::Aura},
    {"channel",
     [](const Cast& c) {
         // Makes later casts repeat. This cast does not repeat on its account, because cast looked
         // for the buff before running the effect.
         grant(c, c.wizard, Buff::createKingsCourt());
         pose(c, "mystic");
     },
     Ending::Flash},
    {"phase", [](const Cast& c) { grant(c, c.wizard, Buff::createPhasing()); }, Ending::Aura},
    {"fury", [](const Cast& c) { grant(c, c.wizard, Buff::createFury()); }, Ending::Aura},
    {"fireball", [](const Cast& c) { projectile(c, trunc(9 * c.m), kProjectileType_Fire); }, Ending::Flash},
    {"mud_shield", mudShield, Ending::Aura},
    {"nature_call",
     [](const Cast& c) {
         pose(c, "spell_heal");
         c.board()->createRandomCrystalGems(3, c.chain);
         // No healing here, so showHeal is false and no +0 floats up.
         healDisplay(c, kSoundEffect_SHeal, 0, false);
     },
     Ending::Flash},
    {"forest_breeze",
     [](const Cast& c) {
         c.board()->createRandomCrystalGems(1, c.chain);
         pose(c, "spell_heal");
         // The argument is evaluated during the cast, so health rises now and the sparkles only
         // show it. With spell focus 7.5 becomes 7.
         healDisplay(c, kSoundEffect_SHeal, healSilently(c, trunc(5 * c.hm)), true);
     },
     Ending::Flash},
    {"heal",
     [](const Cast& c) {
         pose(c, "spell_heal");
         healDisplay(c, kSoundEffect_SHeal, healSilently(c, trunc(7 * c.hm)), true);
     },
     Ending::Flash},
    {"cleanse",
     [](const Cast& c) {
         sound(c, kSoundEffect_SHeal);
         healShown(c, trunc(3 * c.hm));
         c.board()->scramble(c.chain);
     },
     Ending::Aura},
    {"lightning_bolt", lightningBolt, Ending::Flash},
    {"chill",
     [](const Cast& c) {
         // A freeze already there is replaced, so its charges return to 2 instead of adding up.
         if (Enemy* t = c.target()) grant(c, t, Buff::createFreeze(2));
     },
     Ending::Aura},
    {"firewisp", [](const Cast& c) { projectile(c, trunc(6 * c.m), kProjectileType_Fire); }, Ending::Flash},
    {"healstrike",
     [](const Cast& c) {
         // Healed first, for the closure to show. Under fury alone the shot deals 10 and the heal
         // stays at 5.
         int h = healSilently(c, trunc(5 * c.hm));
         Wizard* wizard = c.wizard;
         projectile(c, trunc(5 * c.m), kProjectileType_Fire,
                    [wizard, h] { wizard->showHeal(h, kColor_HealText); });
     },
     Ending::Flash},
    {"volcanic", volcanic, Ending::Flash},
    {"crystalise",
     [](const Cast& c) {
         c.board()->createRandomCrystalGems(8, c.chain);
         pose(c, "spell_heal");
         healDisplay(c, kSoundEffect_SRainbow, 0, false);
     },
     Ending::Flash},
    {"purify",
     [](const Cast& c) {
         // The remainder is 0 to 2, so one to three crystals appear.
         c.board()->createRandomCrystalGems(1 + static_cast<int>(lrand48() % 3), c.chain);
         sound(c, kSoundEffect_SRainbow);
     },
     Ending::Aura},
    {"smelt",
     [](const Cast& c) {
         projectile(c, trunc(6 * c.m), kProjectileType_Anvil);
         c.board()->createRandomCrystalGems(1, c.chain);
     },
     Ending::Flash},
    {"ice_bolt",
     [](const Cast& c) {
         projectile(c, trunc(3 * c.m), kProjectileType_Ice);
         // 0 to 3 out of 0 to 6: four chances in seven of a freeze, where ice_shard needs no luck.
         if (lrand48() % 7 <= 3)
             if (Enemy* t = c.target()) grant(c, t, Buff::createFreeze(2));
     },
     Ending::Flash},
    {"ice_shard",
     [](const Cast& c) {
         projectile(c, trunc(3 * c.m), kProjectileType_Ice);
         if (Enemy* t = c.target()) grant(c, t, Buff::createFreeze(2));
     },
     Ending::Flash},
    {"dragon_breath",
     [](const Cast& c) {
         float breath = 7 * c.m;
         // Records who stood at the cast, so the display lowers shownHealth for exactly those who
         // took the hit.
         std::vector<Enemy*> burnt;
         for (Enemy* e : c.game->getEnemies()) {
             if (e->health <= 0) continue;
             e->takeHit(breath, kHitDefence_None);
             burnt.push_back(e);
         }
         Game* game = c.game;
         Wizard* wizard = c.wizard;
         c.show([game, wizard, burnt, breath] {
             std::vector<lx::Node*> figures;
             for (Enemy* e : burnt) {
                 figures.push_back(e->node);
                 e->shownHealth = trunc(e->shownHealth - breath);
                 game->onDamageTarget(e, false);
             }
             game->updateHealthBars();
             if (!game->skipsDisplays()) BreathDisplay::show(game->getScenery(), wizard->node, figures);
         });
     },
     Ending::Aura},
    {"zap",
     [](const Cast& c) {
         // With no enemies the modulo below would divide by zero.
         if (c.game->getEnemies().empty()) return;
         // The draw gives only a starting index, which may be that of a fallen enemy;
         // getNextAliveEnemy settles who is struck.
         int i = c.game->getNextAliveEnemy(static_cast<int>(lrand48() % c.game->getEnemies().size()));
         bash(c);
         lightning(c, c.game->getEnemies()[i], trunc(10 * c.m));
     },
     Ending::Flash},
    {"stun_strike",
     [](const Cast& c) {
         bash(c);
         Enemy* target = c.target();
         if (!target) return;
         Buff* stun = Buff::createStun();
         // The stun is in the rules from now on; its stars wait for the queued strike, whose
         // closure must call apply.
         target->addBuff(stun, false);
         Game* game = c.game;
         queue(c, [game, target, stun] {
             SoundManager::get()->playEffect(kSoundEffect_PHEarth);
             game->makeCracks(target);
             stun->apply(target);
         });
     },
     Ending::Flash},
    {"earthquake", earthquake, Ending::Flash},
    {"lightning_storm",
     [](const Cast& c) {
         bash(c);
         // Each standing enemy gets its own draw of 3 to 10: a 3 with spell focus deals 4, a 10
         // with fury and spell focus 30.
         for (Enemy* e : c.game->getEnemies())
             if (e->health > 0) lightning(c, e, trunc((3 + lrand48() % 8) * c.m));
     },
     Ending::Flash},
};

// A white flash over the spell's tile in the side column.
void flashTile(Game* game, Spell* spell) {
    lx::Node* icon = spell->getIcon();
    if (!icon || game->skipsDisplays() || !FlashAllowed(icon)) return;
    float s = game->getLayout().scale;
    lx::ColorLayer* flash = lx::ColorLayer::create(lx::Color4B(255, 255, 255, 255), 30 * s, 44 * s);
    if (!flash) return;
    // The icon may hang under another parent, so its position goes through world space into the
    // game's own.
    lx::Vec2 centre =
        icon->getParent()
            ? game->convertToNodeSpace(icon->getParent()->convertToWorldSpace(icon->getPosition()))
            : icon->getPosition();
    // The layer is placed by its lower left corner, so half of 30 by 44 is taken off to centre it.
    flash->setPosition(centre - lx::Vec2(15 * s, 22 * s));
    game->addChild(flash, kZ_Flash);
    flash->runAction(
        lx::act::sequence({lx::act::easeOut(lx::act::fadeOut(0.5), 0.5f), lx::act::removeSelf()}));
}

void cast(Game* game, Spell* spell, Chain* chain, bool playerCast, Displays* later) {
    Wizard* wizard = game->getWizard();
    // The two buffs multiply: fury and spell focus together give damage 2 * 1.5 = 3, while heals
    // get 1.5 from spell focus alone.
    float m = wizard->getBuffByType(kBuffType_Fury) ? kFuryFactor : 1.0f;
    bool focused = wizard->getBuffByType(kBuffType_SpellFocus) != nullptr;
    if (focused) m *= kFocusFactor;
    Cast c{game, spell, chain, wizard, m, focused ? kFocusFactor : 1.0f, later};
    bool repeat = wizard->getBuffByType(kBuffType_KingsCourt) != nullptr;

    // Also holds for a name missing from the table: no rule changes, but the pose and the tile
    // flash still play.
    Ending ending = Ending::Aura;
    const SpellEffect* found = nullptr;
    for (const SpellEffect& e : kEffects) {
        if (spell->name == e.id) {
            found = &e;
            break;
        }
    }
    if (found) {
        found->effect(c);
        ending = found->ending;
    } else {
        printf("No spell definition found for %s.\n", spell->name.c_str());
    }
    if (ending == Ending::Aura) pose(c, "spell_aura");
    c.show([game, spell] { flashTile(game, spell); });
    if (playerCast && repeat) {
        // Three runs in all. The repeats pass playerCast false, which ends the recursion, and each
        // renews the selection and reads the buffs again, so what the first run granted
        // strengthens the next.
        for (int i = 0; i < 2; i++)
            if (game->setSelected(game->getSelected())) cast(game, spell, chain, false, later);
    }
}

} // namespace

// The null list makes displays play during the cast; only whispers collect theirs.
void DoSpell::run(Game* game, Spell* spell, Chain* chain, bool playerCast) {
    cast(game, spell, chain, playerCast, nullptr);
}
