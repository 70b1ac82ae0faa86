// Per-frame update callbacks of nodes, run once per tick in the order they were scheduled.
#pragma once

#include <vector>

namespace lx {

class Node;

class Scheduler {
  public:
    void scheduleUpdate(Node* node);     // no-op when already scheduled
    void unscheduleUpdate(Node* node);
    // Calls update(dt) on every scheduled node that is running; nodes may (un)schedule during it.
    void update(float dt);
    bool isScheduled(const Node* node) const;
    void clear();

  private:
    // Unscheduling during update() leaves a null slot that is swept afterwards.
    std::vector<Node*> nodes_;
    bool updating_ = false;
};

} // namespace lx
