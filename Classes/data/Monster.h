// A kind of monster as "data/monsters.json" describes it: hit points, attack clock, weighted attacks
// and how its skeleton is dressed. Every enemy of that kind shares the one definition.
#pragma once

#include "engine/core/Types.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lx {
class SkeletonNode;
}

// The battle treats every value above kAttackType_HealOther as a projectile.
enum AttackType : int32_t {
    kAttackType_Melee = 0,
    kAttackType_Heal = 1,
    kAttackType_HealSelf = 2,
    kAttackType_HealOther = 3,
    kAttackType_ProjectileFire = 4,
    kAttackType_ProjectileWater = 5,
    kAttackType_ProjectileBomb = 6,
    kAttackType_Other = 7,
};

// The file's "type" string; anything unknown is kAttackType_Other.
AttackType AttackTypeFromString(const std::string& type);

class Attack {
  public:
    Attack(int32_t ratio, AttackType type, const std::string& animation, int32_t amount);

    int32_t ratio;
    AttackType type;
    std::string animation;
    int32_t amount;
};

class Monster {
  public:
    Monster(const std::string& name, int32_t health, const std::string& skeletonName);
    ~Monster();
    Monster(const Monster&) = delete;
    Monster& operator=(const Monster&) = delete;

    // Display name: "monster." + name.
    std::string getName() const;
    const std::string& getId() const { return name; }
    std::string getSkeletonName() const { return skeletonName; }
    // A new skeleton for one enemy: "spine/" + skeletonName + ".json" on the shared atlas at
    // scale * 0.25, attachments applied in slot-name order, one of the skins picked at random.
    lx::SkeletonNode* makeSkeleton() const;

    // A weighted random choice among attacks (one draw).
    Attack* getAttack() const;
    // The attack after a in attacks; the first when a is the last or is not in the list.
    Attack* getAttackFallback(Attack* a) const;

    std::string name;
    std::map<std::string, lx::Vec2> offsets;
    int32_t health = 0;
    float scale = 1.0f;
    int32_t attackFrequency = 0;
    int32_t totalRatio = 0;
    // Reverse of the file's order: the attack choice walks it from the front.
    std::vector<Attack*> attacks;
    std::string skeletonName;
    std::map<std::string, std::string> attachments;
    std::vector<std::string> skins;
};
