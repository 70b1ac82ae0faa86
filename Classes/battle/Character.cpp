/*
 * Keeps a character's health and buffs for the rules and turns their changes into tints, numbers
 * and icons. Rule changes go through takeHit, heal and the buff methods, while showHeal and
 * damageEffect move only shownHealth, so a change can be shown later than it happened. A character
 * owns its buffs: addBuff takes the pointer over, and removeBuff ends in its deletion, at once or
 * when a postponed buff is applied. Numbers and health bars go through CharacterView, which may be
 * absent.
 */
#include "battle/Character.h"
#include "data/Monster.h"
#include "presentation/HitFlash.h"
#include "presentation/ReducedMotion.h"
#include "presentation/SoundManager.h"
#include "shell/Constants.h"
#include "shell/Sprites.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

#include <algorithm>
#include <cstdio>
#include <string>

CharacterView* CharacterView::installed = nullptr;

namespace {
// The tags of fury's and phasing's sequences, whose closures read the character.
constexpr int kCharacterActionTags[] = {Buff::kFuryActionTag, Buff::kPhasingActionTag};
constexpr float kBuffIconSpacing = 25;
} // namespace

Character::~Character() {
    for (Buff* b : buffs)
        delete b;
    buffs.clear();
    if (node) {
        // Their callbacks hold this character, and a node still on screen outlives it.
        for (int tag : kCharacterActionTags)
            node->stopAllActionsByTag(tag);
        // Deferred, so a node still on screen lives to the end of the frame.
        node->autorelease();
        node = nullptr;
    }
}

// hasSkeleton guards the cast: an enemy whose figure could not be made has a plain Node.
lx::SkeletonNode* Character::skeleton() const {
    return hasSkeleton ? static_cast<lx::SkeletonNode*>(node) : nullptr;
}

Buff* Character::getBuffByType(BuffType t) const {
    for (Buff* b : buffs)
        if (b->type == t) return b;
    return nullptr;
}

// Takes ownership of b. The old buff goes first, so the list holds at most one of a kind. With
// applyNow false the caller has to call apply when the visual is due.
void Character::addBuff(Buff* b, bool applyNow) {
    if (Buff* old = getBuffByType(b->type)) removeBuff(old);
    buffs.push_back(b);
    if (applyNow) b->apply(this);
    updateBuffs();
}

void Character::removeBuff(Buff* b) {
    auto it = std::find(buffs.begin(), buffs.end(), b);
    // Off the list before remove, which may delete it: the icon row below and fury's later check
    // must not find it.
    if (it != buffs.end()) buffs.erase(it);
    b->remove(this, true);
    updateBuffs();
}

void Character::clearBuffs() {
    // removeBuff erases from buffs, so the loop needs a copy.
    std::vector<Buff*> copy = buffs;
    for (Buff* b : copy)
        removeBuff(b);
}

void Character::tickBuffs() {
    // Removal changes buffs, so it waits until the loop has ended. A fury with 2 turns drops to 1
    // at the first tick and goes at the second.
    std::vector<Buff*> expired;
    for (Buff* b : buffs) {
        if (b->turns > 0) {
            b->turns -= 1;
            if (b->turns == 0) expired.push_back(b);
        }
    }
    for (Buff* b : expired)
        removeBuff(b);
}

void Character::updateBuffs() {
    if (!buffRow || CharacterView::displaysSkipped()) return;
    buffRow->removeAllChildren();
    // Centred on the row as if every buff had an icon, so icons keep their place as buffs come and go.
    float x = (kBuffIconSpacing * buffs.size() - 10) * 0.5f;
    for (Buff* b : buffs) {
        if (b->icon.empty()) continue;
        lx::Sprite* icon = LoadSprite(b->icon);
        if (!icon) continue;
        icon->setAnchorPoint({0.5f, 0.5f});
        buffRow->addChild(icon);
        // Two buffs start x at (25 * 2 - 10) / 2 = 20 and put their icons at 45 and 70; a buff
        // without an icon takes no step.
        x += kBuffIconSpacing;
        icon->setPosition(x, 0);
    }
}

Hit Character::takeHit(float amount, int32_t defences) {
    // Tested before the shield, so a miss costs no charge.
    if ((defences & kHitDefence_Phasing) && getBuffByType(kBuffType_Phasing)) return Hit::Missed;
    Buff* shield = (defences & kHitDefence_MudShield) ? getBuffByType(kBuffType_Mudshield) : nullptr;
    if (shield && shield->charges > 0) {
        shield->charges -= 1;
        // This may delete the shield, so it is not read again.
        if (shield->charges == 0) removeBuff(shield);
        return Hit::Absorbed;
    }
    // Not clamped at zero: 5 less 9 leaves -4, and 10 less 2.5 leaves 7.
    health = static_cast<int32_t>(static_cast<float>(health) - amount);
    return Hit::Taken;
}

int Character::heal(int amount, lx::Color3B colour, bool silent) {
    // At 45 of 50 a heal of 7 becomes 5, the amount a silent caller later passes to showHeal.
    amount = std::min(amount, maxHealth - health);
    health += amount;
    if (!silent) showHeal(amount, colour);
    return amount;
}

void Character::showHeal(int amount, lx::Color3B colour) {
    shownHealth += amount;
    flash(colour);
    if (CharacterView* view = CharacterView::get()) {
        view->updateHealthBars();
        view->showNumber(this, "+" + std::to_string(amount), GREEN);
    }
}

// Unlike showHeal, this leaves the health bars to the caller.
void Character::damageEffect(int amount, lx::Color3B colour) {
    shownHealth -= amount;
    // The wizard's ordinary hits read as red on his blue robe; darts keep their own colour as their sign.
    if (flash(colour) && colour == kColor_DamageText && dynamic_cast<Wizard*>(this)) ShowHitFlash(node);
    if (CharacterView* view = CharacterView::get()) view->showNumber(this, "-" + std::to_string(amount), RED);
}

bool Character::flash(lx::Color3B colour) {
    if (!node || CharacterView::displaysSkipped() || !FlashAllowed(node)) return false;
    // Read before the tint starts, so a flash on a figure reddened by fury ends in that red again.
    lx::Color3B was = node->getColor();
    node->runAction(lx::act::sequence({lx::act::easeIn(lx::act::tintTo(0.2, colour), 0.5f),
                                       lx::act::easeOut(lx::act::tintTo(0.2, was), 0.5f)}));
    return true;
}

float Character::die() {
    // At the instant display speed the frame that follows still shows who fell.
    lx::Director::get()->showResult();
    // Stays 0 without a skeleton or with displays skipped; the sound is requested either way.
    float length = 0;
    lx::SkeletonNode* sk = CharacterView::displaysSkipped() ? nullptr : skeleton();
    if (sk) {
        sk->addAnimation(0, "die", false, 0);
        length = sk->getEndTime(0);
    }
    if (isAnimal)
        SoundManager::get()->animalDeath();
    else
        SoundManager::get()->humanoidDeath();
    return length;
}

// The monster is borrowed, not owned, and must outlive the enemy, since getOffsets reads it later.
Enemy::Enemy(Monster* m, int index_) : monster(m), index(index_) {
    maxHealth = health = shownHealth = m->health;
    attackClock = m->attackFrequency;
    lx::SkeletonNode* sk = m->makeSkeleton();
    if (sk) {
        hasSkeleton = true;
        node = sk;
    } else {
        // The fight goes on without the figure; the monster's rules do not depend on it.
        printf("Monster %s has no skeleton; it fights unseen\n", m->name.c_str());
        hasSkeleton = false;
        node = lx::Node::create();
    }
    // Lets phasing's fade reach the children, the icon row included.
    node->setCascadeOpacityEnabled(true);
    // Held until the destructor's autorelease gives it back.
    node->retain();
    std::string skeletonName = m->getSkeletonName();
    isAnimal = skeletonName == "dog";
    height = 81;
    buffRow = lx::Node::create();
    node->addChild(buffRow);
    // The stun stars stand here, measured from the node's position.
    if (skeletonName == "dog")
        headOffset = {-30, 60};
    else if (skeletonName == "shaman")
        headOffset = {-4, 115};
    else if (skeletonName == "goblin_king")
        headOffset = {25, 150};
    else
        headOffset = {-18, 85};
}

Enemy::~Enemy() = default;

std::map<std::string, lx::Vec2> Enemy::getOffsets() {
    return monster->offsets;
}

Wizard::Wizard() {
    offsets["proj_from"] = {90, 0};
    offsets["proj_to"] = {-30, 0};
}

std::map<std::string, lx::Vec2> Wizard::getOffsets() {
    return offsets;
}
