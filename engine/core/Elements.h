// Names for the interactive things on screen, as the automation runner's `dump` lists them
// ("button:ui.PLAY", "cell:2,3", "level:1" ...). A screen registers its nodes as it builds them;
// an entry goes away with its node. Only nodes in the running scene whose chain of ancestors is
// visible are listed, front-most first, each with its bounding box's centre and size in world points.
#pragma once

#include "engine/core/Types.h"

#include <string>
#include <vector>

namespace lx {

class Node;

struct ElementInfo {
    std::string name;
    Vec2 centre;
    Size size;
    Node* node = nullptr;
};

class Elements {
  public:
    static void add(const std::string& name, Node* node); // a node may carry one name; re-adding renames
    static void remove(Node* node);
    // Custom rectangle in the node's own space instead of its content box (board cells use this).
    static void add(const std::string& name, Node* node, Rect localRect);
    static std::vector<ElementInfo> list();
    static void clear();
};

} // namespace lx
