/*
 * Turns one monster definition into a translated name, a dressed skeleton and a choice of attack
 * by weight. None of these calls changes the definition, so many enemies can share it, but
 * makeSkeleton and getAttack can advance the common lrand48 sequence. The choice relies on
 * totalRatio being the sum of the ratios in attacks.
 */
#include "data/Monster.h"

#include "data/Strings.h"
#include "shell/ImageManager.h"

#include "engine/skeleton/SkeletonNode.h"

#include <cstdlib>

AttackType AttackTypeFromString(const std::string& type) {
    if (type == "melee") return kAttackType_Melee;
    if (type == "heal") return kAttackType_Heal;
    if (type == "heal_self") return kAttackType_HealSelf;
    if (type == "heal_other") return kAttackType_HealOther;
    if (type == "projectile_fire") return kAttackType_ProjectileFire;
    if (type == "projectile_water") return kAttackType_ProjectileWater;
    if (type == "projectile_bomb") return kAttackType_ProjectileBomb;
    return kAttackType_Other;
}

Attack::Attack(int32_t ratio_, AttackType type_, const std::string& animation_, int32_t amount_)
    : ratio(ratio_), type(type_), animation(animation_), amount(amount_) {}

Monster::Monster(const std::string& name_, int32_t health_, const std::string& skeletonName_)
    : name(name_), health(health_), skeletonName(skeletonName_) {}

Monster::~Monster() {
    for (Attack* attack : attacks)
        delete attack;
}

std::string Monster::getName() const {
    return Strings::translate("monster." + name);
}

lx::SkeletonNode* Monster::makeSkeleton() const {
    lx::SkeletonNode* node = lx::SkeletonNode::create("spine/" + skeletonName + ".json",
                                                      ImageManager::get()->getAtlas(), scale * 0.25f);
    // Leaving here also skips the skin draw, so a failed skeleton uses no random number.
    if (!node) return nullptr;
    // std::map walks slot names in ascending byte order.
    for (const auto& slot : attachments)
        node->setAttachment(slot.first, slot.second);
    if (!skins.empty()) node->setSkin(skins[lrand48() % static_cast<long>(skins.size())]);
    return node;
}

Attack* Monster::getAttack() const {
    if (attacks.empty()) return nullptr;
    // Guards the modulo below against a zero total.
    if (totalRatio <= 0) return attacks.front();
    // With ratios 1 and 3, r runs from 0 to 3: 0 picks the first attack, 1 to 3 the second.
    long r = lrand48() % totalRatio;
    long sum = 0;
    for (Attack* attack : attacks) {
        sum += attack->ratio;
        if (r < sum) return attack;
    }
    // Reached only when the ratios add up to less than totalRatio.
    return attacks.front();
}

Attack* Monster::getAttackFallback(Attack* a) const {
    if (attacks.empty()) return nullptr;
    // The last attack is left out on purpose, so it falls through to the front and repeated calls
    // go round the list.
    for (size_t i = 0; i + 1 < attacks.size(); ++i) {
        if (attacks[i] == a) return attacks[i + 1];
    }
    return attacks.front();
}
