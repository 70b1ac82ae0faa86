// Per-frame update callbacks of nodes, run once per tick in the order they were scheduled.
#pragma once

#include <vector>

namespace lx {

class Node;

// Which nodes one pass of a tick steps: those on the plain clock, those on the display clock (see
// Node::setFollowsDisplaySpeed), or both, which is every pass at the display speed x1.
struct ClockPass {
    bool plain = true;
    bool display = true;
    bool steps(const Node* node) const;
};

class Scheduler {
  public:
    void scheduleUpdate(Node* node); // no-op when already scheduled
    void unscheduleUpdate(Node* node);
    // Calls update(dt) on every scheduled node that is running and that the pass steps; nodes may
    // (un)schedule during it.
    void update(float dt, ClockPass pass = {});
    // True when a running node that the pass steps reports itself busy.
    bool anyBusy(ClockPass pass) const;
    bool isScheduled(const Node* node) const;
    void clear();

  private:
    // Unscheduling during update() leaves a null slot that is swept afterwards.
    std::vector<Node*> nodes_;
    bool updating_ = false;
};

} // namespace lx
