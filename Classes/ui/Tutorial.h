// The scripted lessons of the first battles, the first spellbook visit and the arena. Other parts of
// the game report moments by step number; a step starts only when it begins a lesson (1, 7, 101,
// 201, 301) or follows the current step. Starting a step takes away what the previous one showed and
// shows its own text box, tap marker or pointing finger, and locks or unlocks parts of the game.
#pragma once

#include <cstdint>
#include <vector>

namespace lx {
class Node;
}

class Tutorial {
  public:
    // False when the step is refused (out of order) or its condition does not hold.
    static bool activate(int step);
    static int getCurrent() { return currentLevel; }
    // Ends the lesson and takes its text box away at once; markers and fingers stay until the next step.
    static void cancelAll();
    // Connects the tutorial to the screens' seam (TutorialHook); done once at start-up.
    static void install();

    // The markers and fingers the current step put on screen (each held until it is taken away).
    static const std::vector<lx::Node*>& hints();

  private:
    static int32_t currentLevel;
};
