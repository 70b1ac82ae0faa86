// The player's reduced-motion option for the battle's displays: no flashes faster than three a second
// on any one thing, and fades where a flight would be the only change. Durations never change, so the
// battle times exactly as it does without the option.
#pragma once

namespace lx {
class Node;
}

bool ReducedMotion();
// Always true without the option. With it, true only when the last flash allowed on `node` began at
// least a third of a second ago on the plain clock (so a faster display speed does not speed flashes
// up either).
bool FlashAllowed(const lx::Node* node);
