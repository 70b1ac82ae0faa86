// The moments of the screens the tutorial reacts to (a screen swap, a dialog closed by a tap, a
// spell equipped, a spell's description opened ...) are reported here with the tutorial's step
// number. The tutorial installs its handler at start-up; with none installed every step is refused.
#pragma once

#include <functional>

namespace TutorialHook {
// Returns what the handler returns; false when no handler is installed.
bool activate(int step);
void install(std::function<bool(int)> handler);
} // namespace TutorialHook
