/*
 * Holds scheduled nodes in order of arrival and calls update on those a pass steps. The list does
 * not retain them, so a node must be unscheduled before it is destroyed. While a pass runs,
 * removal blanks the slot instead of erasing it, and the blanks are swept once the loop ends.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Node.h"

#include <algorithm>

namespace lx {

void Scheduler::scheduleUpdate(Node* node) {
    if (!node || isScheduled(node)) return;
    nodes_.push_back(node);
}

void Scheduler::unscheduleUpdate(Node* node) {
    auto it = std::find(nodes_.begin(), nodes_.end(), node);
    if (it == nodes_.end()) return;
    if (updating_)
        *it = nullptr;
    else
        nodes_.erase(it);
}

bool Scheduler::isScheduled(const Node* node) const {
    return node && std::find(nodes_.begin(), nodes_.end(), node) != nodes_.end();
}

bool ClockPass::steps(const Node* node) const {
    if (plain && display) return true;
    return node->followsDisplaySpeed() ? display : plain;
}

bool Scheduler::anyBusy(ClockPass pass) const {
    for (Node* node : nodes_)
        if (node && node->isRunning() && pass.steps(node) && node->isBusy()) return true;
    return false;
}

void Scheduler::update(float dt, ClockPass pass) {
    updating_ = true;
    // Nodes scheduled during this pass wait for the next tick, like actions do.
    size_t count = nodes_.size();
    // An index stays usable when an update schedules another node and the vector reallocates.
    for (size_t i = 0; i < count; ++i) {
        Node* node = nodes_[i];
        if (!node || !node->isRunning() || !pass.steps(node)) continue;
        // Keeps the node alive until update returns, even if that call drops the last other
        // reference.
        node->retain();
        node->update(dt);
        node->release();
    }
    updating_ = false;
    nodes_.erase(std::remove(nodes_.begin(), nodes_.end(), nullptr), nodes_.end());
}

void Scheduler::clear() {
    if (updating_)
        std::fill(nodes_.begin(), nodes_.end(), nullptr);
    else
        nodes_.clear();
}

} // namespace lx
