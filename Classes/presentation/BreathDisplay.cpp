#include "presentation/BreathDisplay.h"

#include "presentation/ReducedMotion.h"
#include "shell/Sprites.h"

#include "engine/actions/Action.h"
#include "engine/nodes/Sprite.h"

#include <cmath>

namespace {
// Puffs of the fireball's full-grown launch frame, one after another along each stream.
constexpr const char* kPuffFrame = "spells/fireball/shoot/shoot19.png";
constexpr int kPuffsPerTarget = 9;
constexpr double kPuffGap = 0.045;
constexpr double kPuffFlight = 0.4;
constexpr int kZ_Breath = 150; // over the figures, under the end-of-battle flags
} // namespace

void BreathDisplay::show(lx::Node* scenery, lx::Node* wizard, const std::vector<lx::Node*>& targets) {
    if (!scenery || !wizard) return;
    // The staff's head, raised beside the hat.
    float w = wizard->getScale();
    lx::Vec2 from = wizard->getPosition() + lx::Vec2(60 * w, 250 * w);
    for (lx::Node* target : targets) {
        if (!target) continue;
        lx::Vec2 to = target->getPosition() + lx::Vec2(0, target->getBoundingBox().size.height * 0.45f);
        // With reduced motion the fire only blooms and fades on each monster.
        lx::Vec2 start = ReducedMotion() ? to : from;
        for (int k = 0; k < kPuffsPerTarget; ++k) {
            lx::Sprite* puff = LoadSprite(kPuffFrame);
            if (!puff) return;
            // Each puff swells as it flies, and the stream wavers a little, as a flame does.
            float sway = 6 * std::sin(float(k) * 1.7f);
            puff->setPosition(start);
            puff->setScale(0.35f * w / 0.4f);
            puff->setOpacity(0);
            scenery->addChild(puff, kZ_Breath);
            puff->runAction(lx::act::sequence(
                {lx::act::delay(kPuffGap * k),
                 lx::act::spawn({lx::act::fadeIn(0.05), lx::act::moveTo(kPuffFlight, to + lx::Vec2(0, sway)),
                                 lx::act::scaleTo(kPuffFlight, 1.3f * w / 0.4f),
                                 lx::act::sequence({lx::act::delay(kPuffFlight * 0.6),
                                                    lx::act::fadeOut(kPuffFlight * 0.4)})}),
                 lx::act::removeSelf()}));
        }
    }
}
