// The observable state as one JSON object: `screen` and `dialogs` (from the game's dump members),
// `elements`, the game's other members (such as `battle`), `settings` and `frame`.
#pragma once

#include <string>

std::string dumpState();
