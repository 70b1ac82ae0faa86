// One-by-one touch handling. A listener gets began/moved/ended/cancelled for each touch it claimed
// by returning true from onBegan. Dispatch order for a touch that begins:
//   1. listeners with a fixed priority < 0, lowest priority value first;
//   2. listeners of nodes (scene-graph priority), front-most node first: the node drawn last in the
//      running scene is asked first; listeners of the same node in the order they were added;
//   3. listeners with a fixed priority > 0, lowest value first.
// A listener that claims a touch and swallows stops it from reaching the ones after it; one that
// claims without swallowing lets it go on. Listeners of nodes that are not in the running scene or
// that are hidden (themselves or an ancestor) are skipped. Listeners may be added or removed while a
// touch is being dispatched: a removed one gets nothing more, an added one takes part from the next
// touch event.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace lx {

class Node;

struct Touch {
    int id = 0;
    Vec2 location; // world (scene) points
    Vec2 startLocation;
    Vec2 previousLocation;
    Vec2 getLocation() const { return location; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
    int getId() const { return id; }
};

class TouchListener : public Ref {
  public:
    static TouchListener* create() { return createObject<TouchListener>(); }
    // A listener that swallows the touches `began` claims, the usual kind for buttons.
    static TouchListener* createSwallowing(std::function<bool(Touch*)> began) {
        TouchListener* listener = create();
        listener->setSwallowTouches(true);
        listener->onBegan = std::move(began);
        return listener;
    }
    bool init() { return true; }

    std::function<bool(Touch*)> onBegan; // return true to claim the touch
    std::function<void(Touch*)> onMoved;
    std::function<void(Touch*)> onEnded;
    std::function<void(Touch*)> onCancelled;
    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    Node* getNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

  private:
    friend class TouchDispatcher;
    friend class Node;
    bool swallow_ = false;
    bool enabled_ = true;
    Node* node_ = nullptr;    // not retained: the node owns its listeners
    int fixedPriority_ = 0;   // 0 = scene-graph priority
    bool registered_ = false; // with the dispatcher
};

class TouchDispatcher {
  public:
    // Scene-graph priority listeners are added through Node::addTouchListener.
    void addListener(TouchListener* listener, Node* node);
    void addFixedPriorityListener(TouchListener* listener, int priority); // priority != 0
    void removeListener(TouchListener* listener);
    void removeListenersForNode(Node* node);

    // Called by the platform (or the runner) with world points. A touch id that is already down
    // begins anew after the old one is cancelled.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id);
    // `keeper`, one of the touch's claimers, takes the touch over: every other claimer gets a cancel
    // now, and only the keeper hears the rest of it (a press that turned into something else).
    void takeOver(int id, TouchListener* keeper);
    void cancelAll();
    void clear();
    // Touches currently down.
    size_t activeTouches() const { return active_.size(); }

    // Sees every touch event as it arrives, before it is dispatched: a recorder of played games.
    enum class Event { kBegan, kMoved, kEnded, kCancelled, kCancelledAll };
    using Observer = std::function<void(Event event, int id, Vec2 location)>;
    void setObserver(Observer observer) { observer_ = std::move(observer); }

  private:
    struct Entry {
        TouchListener* listener; // retained while registered
        bool alive;
    };
    struct Active {
        Touch touch;
        std::vector<TouchListener*> claimers; // retained, in the order they claimed
    };
    bool isRegistered(const TouchListener* listener) const;
    std::vector<TouchListener*> beganOrder();
    void deliver(int id, Vec2 location, int phase);
    void sweep();
    void notify(Event event, int id, Vec2 location);

    std::vector<Entry> listeners_;
    std::map<int, std::unique_ptr<Active>> active_;
    int dispatching_ = 0;
    Observer observer_;
    int observing_ = 0; // inside an observed call: its own inner calls are not reported
};

} // namespace lx
