/*
 * Offers each new touch to the listeners in order, then sends its moves and its end only to those
 * that claimed it. The claimers sit in a record under the touch id, and later events with an
 * unknown id are ignored. A listener is retained once for its registration and once for each
 * claim. Removal during a dispatch only marks the entry; the sweep that follows the outermost
 * dispatch erases it and drops the references.
 */
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/input/Touch.h"

#include <algorithm>

namespace lx {

namespace {
enum Phase { kMoved, kEnded, kCancelled };
} // namespace

void TouchDispatcher::addListener(TouchListener* listener, Node* node) {
    // A listener holds one registration at a time; to move it to another node or priority, remove
    // it first.
    if (!listener || !node || isRegistered(listener)) return;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->registered_ = true;
    listener->retain();
    listeners_.push_back({listener, true});
}

void TouchDispatcher::addFixedPriorityListener(TouchListener* listener, int priority) {
    // Zero is refused because a fixedPriority_ of 0 marks a scene-graph listener.
    if (!listener || priority == 0 || isRegistered(listener)) return;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->registered_ = true;
    listener->retain();
    listeners_.push_back({listener, true});
}

bool TouchDispatcher::isRegistered(const TouchListener* listener) const {
    return listener->registered_;
}

void TouchDispatcher::removeListener(TouchListener* listener) {
    for (Entry& e : listeners_)
        if (e.alive && e.listener == listener) {
            // Only marks the entry; sweep erases it and gives up the reference, at once or after
            // the running dispatch.
            e.alive = false;
            listener->registered_ = false;
            // The node may be on its way out; a removed listener must not reach it any more.
            listener->node_ = nullptr;
        }
    sweep();
}

void TouchDispatcher::removeListenersForNode(Node* node) {
    for (Entry& e : listeners_)
        if (e.alive && e.listener->node_ == node) {
            e.alive = false;
            e.listener->registered_ = false;
            e.listener->node_ = nullptr;
        }
    sweep();
}

void TouchDispatcher::sweep() {
    // Dispatches nest when a handler sends another touch: the inner one leaves the count at 1, so
    // only the outermost, back at 0, sweeps.
    if (dispatching_ > 0) return;
    // These references are dropped last, because a release can destroy a listener and what its
    // callbacks hold; by then both containers are in their final state.
    std::vector<TouchListener*> dead;
    auto keep =
        std::stable_partition(listeners_.begin(), listeners_.end(), [](const Entry& e) { return e.alive; });
    for (auto it = keep; it != listeners_.end(); ++it)
        dead.push_back(it->listener);
    listeners_.erase(keep, listeners_.end());
    for (auto& kv : active_) {
        auto& c = kv.second->claimers;
        for (auto it = c.begin(); it != c.end();) {
            if (!isRegistered(*it)) {
                (*it)->release();
                it = c.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (TouchListener* l : dead)
        l->release();
}

std::vector<TouchListener*> TouchDispatcher::beganOrder() {
    std::vector<std::pair<int, TouchListener*>> negative, positive;
    std::vector<TouchListener*> graph;
    for (const Entry& e : listeners_) {
        if (!e.alive || !e.listener->isEnabled()) continue;
        int p = e.listener->fixedPriority_;
        if (p < 0)
            negative.push_back({p, e.listener});
        else if (p > 0)
            positive.push_back({p, e.listener});
    }
    // Compares priorities alone, so with the stable sort equal ones keep the order they were
    // added: -5 comes before -1, and two listeners at -1 stay as they were.
    auto byPriority = [](const std::pair<int, TouchListener*>& a, const std::pair<int, TouchListener*>& b) {
        return a.first < b.first;
    };
    std::stable_sort(negative.begin(), negative.end(), byPriority);
    std::stable_sort(positive.begin(), positive.end(), byPriority);

    // Scene-graph listeners: walk the running scene back to front, then ask front-most first.
    if (Scene* scene = Director::get()->getRunningScene()) {
        std::vector<Node*> withListeners;
        scene->forEachVisibleInDrawOrder([&](Node* n) {
            if (!n->getTouchListeners().empty()) withListeners.push_back(n);
        });
        // The test runs before the decrement, so the unsigned index goes from size - 1 down to 0
        // and an empty list is skipped.
        for (size_t i = withListeners.size(); i-- > 0;)
            for (TouchListener* l : withListeners[i]->getTouchListeners())
                if (l->registered_ && l->isEnabled() && l->fixedPriority_ == 0 &&
                    l->node_ == withListeners[i] && withListeners[i]->isRunning())
                    graph.push_back(l);
    }

    std::vector<TouchListener*> order;
    for (auto& p : negative)
        order.push_back(p.second);
    order.insert(order.end(), graph.begin(), graph.end());
    for (auto& p : positive)
        order.push_back(p.second);
    return order;
}

void TouchDispatcher::notify(Event event, int id, Vec2 location) {
    // Only what comes from outside: the cancel a new touch or cancelAll makes of its own, and whatever
    // a listener does while a touch is dispatched, are not events of their own.
    if (observer_ && observing_ == 0 && dispatching_ == 0) observer_(event, id, location);
}

void TouchDispatcher::touchBegan(int id, Vec2 location) {
    notify(Event::kBegan, id, location);
    ++observing_;
    // The old touch must be cancelled before its record is replaced: its claimers hear an end this
    // way, and their claim references are released, which destroying the record alone would not
    // do.
    if (active_.count(id)) touchCancelled(id);
    --observing_;
    auto active = std::make_unique<Active>();
    active->touch.id = id;
    active->touch.location = active->touch.startLocation = active->touch.previousLocation = location;
    Active* a = active.get();
    active_[id] = std::move(active);

    ++dispatching_;
    std::vector<TouchListener*> order = beganOrder();
    // Holds the whole snapshot, so a listener removed by an earlier callback can still be checked
    // below.
    for (TouchListener* l : order)
        l->retain();
    for (TouchListener* l : order) {
        // Removed (or disabled) by an earlier listener of this same touch.
        if (!isRegistered(l) || !l->isEnabled() || !l->onBegan) continue;
        if (l->node_ && !l->node_->isRunning()) continue;
        if (!l->onBegan(&a->touch)) continue;
        // A listener that removed itself inside onBegan gets no claim, and its swallowing does not
        // count either: the touch goes on to the next.
        if (!isRegistered(l)) continue;
        // The claim's own reference, given back when the touch finishes, is taken over, or the
        // listener is swept.
        l->retain();
        a->claimers.push_back(l);
        if (l->isSwallowTouches()) break;
    }
    for (TouchListener* l : order)
        l->release();
    --dispatching_;
    // A touch nobody claimed is forgotten at once.
    auto it = active_.find(id);
    // A handler may have begun the same id anew; the pointer check leaves that newer record in
    // place.
    if (it != active_.end() && it->second.get() == a && a->claimers.empty()) active_.erase(it);
    sweep();
}

void TouchDispatcher::deliver(int id, Vec2 location, int phase) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    Active* a = it->second.get();
    // A cancel carries no position, so the touch keeps its last one. A move from (10,10) to
    // (15,10) stores both, and getDelta gives (5,0).
    if (phase != kCancelled) {
        a->touch.previousLocation = a->touch.location;
        a->touch.location = location;
    }
    // Detach the record first so a handler that starts a new touch with the same id is not confused.
    std::unique_ptr<Active> finished;
    // For an end or cancel, finished owns the record until this function returns, which keeps the
    // touch passed to the handlers valid.
    if (phase != kMoved) {
        finished = std::move(it->second);
        active_.erase(it);
    }
    ++dispatching_;
    // A copy, because a handler may call takeOver, which rewrites the record's list.
    std::vector<TouchListener*> claimers = a->claimers;
    for (TouchListener* l : claimers)
        l->retain();
    for (TouchListener* l : claimers) {
        if (!isRegistered(l)) continue;
        if (l->node_ && !l->node_->isRunning()) continue;
        if (phase == kMoved && l->onMoved)
            l->onMoved(&a->touch);
        else if (phase == kEnded && l->onEnded)
            l->onEnded(&a->touch);
        else if (phase == kCancelled && l->onCancelled)
            l->onCancelled(&a->touch);
    }
    for (TouchListener* l : claimers)
        l->release();
    --dispatching_;
    // The detached record is no longer in active_, so sweep would not find these claims; they are
    // released here.
    if (finished)
        for (TouchListener* l : finished->claimers)
            l->release();
    sweep();
}

void TouchDispatcher::touchMoved(int id, Vec2 location) {
    notify(Event::kMoved, id, location);
    deliver(id, location, kMoved);
}
void TouchDispatcher::touchEnded(int id, Vec2 location) {
    notify(Event::kEnded, id, location);
    deliver(id, location, kEnded);
}
void TouchDispatcher::touchCancelled(int id) {
    notify(Event::kCancelled, id, Vec2());
    deliver(id, Vec2(), kCancelled);
}

void TouchDispatcher::takeOver(int id, TouchListener* keeper) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    std::vector<TouchListener*>& claimers = it->second->claimers;
    // Only a listener that already claimed the touch can keep it; otherwise nothing changes.
    if (std::find(claimers.begin(), claimers.end(), keeper) == claimers.end()) return;
    std::vector<TouchListener*> others;
    for (TouchListener* l : claimers)
        if (l != keeper) others.push_back(l);
    claimers.assign(1, keeper);
    // Copied because a cancel handler may end this touch and destroy its record.
    Touch touch = it->second->touch;
    ++dispatching_;
    for (TouchListener* l : others) {
        if (isRegistered(l) && (!l->node_ || l->node_->isRunning()) && l->onCancelled) l->onCancelled(&touch);
        l->release();
    }
    --dispatching_;
    sweep();
}

void TouchDispatcher::cancelAll() {
    notify(Event::kCancelledAll, 0, Vec2());
    // The ids are collected first, since each cancel erases its entry from active_.
    std::vector<int> ids;
    for (auto& kv : active_)
        ids.push_back(kv.first);
    ++observing_;
    for (int id : ids)
        touchCancelled(id);
    --observing_;
}

// Drops all touches and registrations without calling onCancelled; cancelAll is the one that tells
// the claimers.
void TouchDispatcher::clear() {
    for (auto& kv : active_)
        for (TouchListener* l : kv.second->claimers)
            l->release();
    active_.clear();
    for (Entry& e : listeners_)
        if (e.alive) {
            e.alive = false;
            e.listener->registered_ = false;
            e.listener->node_ = nullptr;
        }
    sweep();
}

} // namespace lx
