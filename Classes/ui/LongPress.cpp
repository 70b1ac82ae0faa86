/*
 * Runs one press at a time through state shared by the whole file. A touch that begins starts a
 * tagged timer on the watcher node; moving too far stops the timer, and lifting or cancelling ends
 * the press. If the timer runs out, explain() asks the explainer for a panel, shows it and takes
 * the touch over.
 */
#include "ui/LongPress.h"

#include "data/PlayerOptions.h"
#include "shell/GameController.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/input/Touch.h"

namespace {

// Above the dialogs: a panel is only ever shown while no dialog is open, but it must cover the screen's
// tutorial boxes too.
constexpr int kZ_LongPress = 300;
constexpr int kTimerTag = 77;
constexpr int kNoTouch = -1;

LongPress::Explainer explainer;
lx::Node* watcher = nullptr;
lx::Node* panel = nullptr;
lx::TouchListener* listener = nullptr;
int pressId = kNoTouch;
lx::Vec2 pressAt;

// The release matches the retain in explain(), which keeps the pointer valid even if the scene
// drops the panel first.
void closePanel() {
    if (panel) {
        panel->removeFromParent();
        panel->release();
        panel = nullptr;
    }
}

void endPress() {
    if (watcher) watcher->stopActionByTag(kTimerTag);
    pressId = kNoTouch;
    closePanel();
}

void explain() {
    if (!explainer || pressId == kNoTouch || !watcher) return;
    lx::Node* shown = explainer(pressAt);
    // With nothing to explain, the touch stays with the other listeners, and pressId stays set
    // until the finger lifts.
    if (!shown) return;
    panel = shown;
    panel->retain();
    watcher->addChild(panel);
    lx::Director::get()->getTouchDispatcher()->takeOver(pressId, listener);
}

} // namespace

void LongPress::install(lx::Scene* scene) {
    // Must come before the old watcher is released, since it stops the timer running on that node.
    endPress();
    if (watcher) watcher->release();
    watcher = lx::Node::create();
    watcher->retain();
    watcher->setName("long-press");
    scene->addChild(watcher, kZ_LongPress);

    if (listener) {
        lx::Director::get()->getTouchDispatcher()->removeListener(listener);
        listener->release();
    }
    listener = lx::TouchListener::create();
    listener->retain();
    listener->onBegan = [](lx::Touch* touch) {
        GameController* controller = GameController::get();
        // A second finger is refused while pressId is set, so it can neither restart the timer nor
        // move pressAt.
        if (!PlayerOptions::longPress() || !explainer || pressId != kNoTouch) return false;
        if (controller && !controller->getDialogs().empty()) return false;
        pressId = touch->getId();
        pressAt = touch->getLocation();
        lx::Action* timer = lx::act::sequence({lx::act::delay(kHoldSeconds), lx::act::call(explain)});
        timer->setTag(kTimerTag);
        watcher->runAction(timer);
        // Claimed without swallowing: everyone else still gets the touch until it is explained.
        return true;
    };
    listener->onMoved = [](lx::Touch* touch) {
        // Once the panel is up, movement no longer matters. Before that, a stopped timer is not
        // restarted, so coming back to the spot does not help.
        if (!panel && touch->getLocation().distance(pressAt) > kStillRadius)
            watcher->stopActionByTag(kTimerTag);
    };
    listener->onEnded = [](lx::Touch*) { endPress(); };
    listener->onCancelled = [](lx::Touch*) { endPress(); };
    lx::Director::get()->getTouchDispatcher()->addFixedPriorityListener(listener, -100);
}

void LongPress::setExplainer(Explainer e) {
    explainer = std::move(e);
}

lx::Node* LongPress::shownPanel() {
    return panel;
}
