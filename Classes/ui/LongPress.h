// Long-press explanations: with the player's option on, a finger held still for half a second asks the
// current explainer (the battle installs one) what lies under it; a panel that comes back is shown
// until the finger lifts, and the touch is taken from everyone else, so a press that became an
// explanation never casts, selects or opens anything. Its timer runs on the plain clock: a paused or
// sped-up battle does not change how long a press takes.
#pragma once

#include "engine/core/Types.h"

#include <functional>

namespace lx {
class Node;
class Scene;
} // namespace lx

class LongPress {
  public:
    static constexpr double kHoldSeconds = 0.5;
    // A finger that wanders further than this from where it came down is not holding still.
    static constexpr float kStillRadius = 8;

    // A panel explaining what lies at a world point, or null when there is nothing to explain.
    using Explainer = std::function<lx::Node*(lx::Vec2 world)>;

    // Watches every touch of the scene; call once per scene.
    static void install(lx::Scene* scene);
    static void setExplainer(Explainer explainer);
    // The panel being shown, or null.
    static lx::Node* shownPanel();
};
