#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"

#include <algorithm>

namespace lx {

void ActionManager::add(Action* action, Node* target) {
    if (!action || !target) return;
    action->retain();
    action->startWithTarget(target);
    entries_.push_back({action, target, 0, true});
    ++perTarget_[target];
}

void ActionManager::remove(Action* action) {
    for (Entry& e : entries_)
        if (e.alive && e.action == action) {
            e.alive = false;
            --perTarget_[e.target];
            action->stop();
            break;
        }
    sweep();
}

void ActionManager::removeAllFromTarget(Node* target) {
    auto it = perTarget_.find(target);
    if (it == perTarget_.end() || it->second == 0) return;
    for (Entry& e : entries_)
        if (e.alive && e.target == target) {
            e.alive = false;
            e.action->stop();
        }
    it->second = 0;
    sweep();
}

void ActionManager::removeByTag(int tag, Node* target) {
    for (Entry& e : entries_)
        if (e.alive && e.target == target && e.action->getTag() == tag) {
            e.alive = false;
            --perTarget_[target];
            e.action->stop();
            break;
        }
    sweep();
}

void ActionManager::removeAllByTag(int tag, Node* target) {
    for (Entry& e : entries_)
        if (e.alive && e.target == target && e.action->getTag() == tag) {
            e.alive = false;
            --perTarget_[target];
            e.action->stop();
        }
    sweep();
}

Action* ActionManager::getByTag(int tag, const Node* target) const {
    for (const Entry& e : entries_)
        if (e.alive && e.target == target && e.action->getTag() == tag) return e.action;
    return nullptr;
}

size_t ActionManager::countForTarget(const Node* target) const {
    auto it = perTarget_.find(target);
    return it == perTarget_.end() ? 0 : it->second;
}

bool ActionManager::hasFiniteActions(const Node* target) const {
    if (countForTarget(target) == 0) return false;
    for (const Entry& e : entries_)
        if (e.alive && e.target == target && !e.action->isForever()) return true;
    return false;
}

bool ActionManager::anyFiniteRunning(ClockPass pass) const {
    for (const Entry& e : entries_)
        if (e.alive && e.target->isRunning() && !e.action->isForever() && pass.steps(e.target)) return true;
    return false;
}

std::vector<std::string> ActionManager::describeRunning() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_) {
        if (!e.alive || !e.target->isRunning() || e.action->isForever()) continue;
        std::string name =
            e.target->getName().empty() ? "unnamed node" : "node '" + e.target->getName() + "'";
        out.push_back(e.action->describe() + " on " + name + " after " + std::to_string(e.ticks) + " ticks");
    }
    return out;
}

void ActionManager::tick(ClockPass pass) {
    ticking_ = true;
    // Actions added while this tick runs are appended past `count` and take their first step next tick.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!entries_[i].alive) continue;
        Node* target = entries_[i].target;
        // Actions of nodes outside the running scene wait, their clock stopped, until the node enters.
        if (!target->isRunning() || !pass.steps(target)) continue;
        Action* action = entries_[i].action;
        uint64_t ticks = ++entries_[i].ticks;
        // Keep both alive through the step: a callback may remove the target, or this very action.
        target->retain();
        action->retain();
        action->stepTo(double(ticks) * Director::kTickSeconds);
        // The vector may have grown during the step; index again.
        Entry& e = entries_[i];
        if (e.alive && action->isDone()) {
            e.alive = false;
            --perTarget_[target];
        }
        action->release();
        target->release();
    }
    ticking_ = false;
    sweep();
}

void ActionManager::sweep() {
    if (ticking_) return;
    std::vector<Action*> dead;
    auto keep =
        std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return e.alive; });
    for (auto it = keep; it != entries_.end(); ++it)
        dead.push_back(it->action);
    entries_.erase(keep, entries_.end());
    for (auto it = perTarget_.begin(); it != perTarget_.end();)
        it = it->second == 0 ? perTarget_.erase(it) : std::next(it);
    // Released last: destroying an action may destroy closures that hold the last reference to a node.
    for (Action* a : dead)
        a->release();
}

void ActionManager::clear() {
    for (Entry& e : entries_)
        if (e.alive) {
            e.alive = false;
            e.action->stop();
        }
    for (auto& kv : perTarget_)
        kv.second = 0;
    sweep();
}

} // namespace lx
