// Dragon breath hurts every monster at once and queues nothing of its own; this shows the breath: a
// stream of fire from the wizard's staff to each monster. It runs beside the battle's queue, never on
// it, so it changes neither the rules nor when the next display starts.
#pragma once

#include <vector>

namespace lx {
class Node;
}

class BreathDisplay {
  public:
    // scenery: the layer the figures stand in; wizard and targets: figures in it.
    static void show(lx::Node* scenery, lx::Node* wizard, const std::vector<lx::Node*>& targets);
};
