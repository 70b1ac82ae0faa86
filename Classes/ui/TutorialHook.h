// The moments of the screens the tutorial reacts to (a screen swap, a dialog closed by a tap, a
// spell equipped, a spell's description opened ...) are reported here with the tutorial's step
// number. The tutorial installs its handlers at start-up; with none installed every step is refused.
#pragma once

#include <functional>

namespace TutorialHook {
// Returns what the tutorial returns; false when no tutorial is installed.
bool activate(int step);
// Asks for the step after the current one (a tapped tutorial text box does this).
bool advance();
void install(std::function<bool(int)> activate, std::function<int()> current);
} // namespace TutorialHook
