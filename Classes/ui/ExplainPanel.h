// The small panel a long press shows: a heading and a few lines of the game's own words, placed just
// above the finger and kept on the screen. Listed as "explain" for the runner's dump.
#pragma once

#include "engine/core/Types.h"

#include <string>
#include <vector>

namespace lx {
class Node;
}

// A picture (a spell's pattern) stands centred between the heading and the lines.
lx::Node* makeExplainPanel(const std::string& heading, const std::vector<std::string>& lines, lx::Vec2 finger,
                           lx::Node* picture = nullptr);
