// The gear that opens the options panel, in the top-right corner of the map, the spellbook and the
// battle, where none of those screens places anything. Listed as "button:options".
#pragma once

namespace lx {
class Node;
class Sprite;
} // namespace lx

// Adds the gear to `screen` (a full screen at the visible origin); null when its picture is missing.
lx::Sprite* addOptionsButton(lx::Node* screen);
