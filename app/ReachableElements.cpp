/*
 * Works out which registered elements a tap at their centre would reach, without sending any
 * touch. One walk over the running scene numbers the visible nodes in draw order and gathers those
 * that swallow touches. Each element is then tested at its centre against the visible area, its
 * clips, its own state, the automation checks and the gathered nodes drawn after it. The elements
 * that pass keep the order of Elements::list().
 */
#include "ReachableElements.h"

#include "engine/core/Automation.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/input/Touch.h"
#include "engine/nodes/ClipNode.h"
#include "engine/nodes/ImageButton.h"

#include <unordered_map>

namespace {

// A node that takes the touches beginning on its rectangle and keeps them from what lies behind.
struct Taker {
    lx::Node* node;
    lx::Rect world;
};

// One enabled swallowing listener is enough; disabled ones do not count.
bool swallows(const lx::Node* node) {
    for (const lx::TouchListener* listener : node->getTouchListeners())
        if (listener->isEnabled() && listener->isSwallowTouches()) return true;
    return false;
}

bool isAncestor(const lx::Node* ancestor, const lx::Node* node) {
    for (const lx::Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// Clips nest, so the point must lie in the clip rectangle of the node itself and of its ancestors,
// each brought into world space first.
bool insideClips(const lx::Node* node, lx::Vec2 point) {
    for (const lx::Node* n = node; n; n = n->getParent())
        if (const auto* clip = dynamic_cast<const lx::ClipNode*>(n))
            if (!clip->getNodeToWorldTransform().applyToRect(clip->getClipRect()).containsPoint(point))
                return false;
    return true;
}

// Faded out, not fading in: a dialog that has just opened takes taps before it shows.
bool fadedOut(const lx::Node* node) {
    if (node->getDisplayedOpacity() != 0) return false;
    // The ancestors are searched too, because the displayed opacity can be zero through a parent
    // whose fade-in is still running.
    for (const lx::Node* n = node; n; n = n->getParent())
        if (n->hasFiniteActions()) return false;
    return true;
}

// Only an ImageButton can be disabled here; other kinds of node are inert only when faded out.
bool inert(const lx::Node* node) {
    if (fadedOut(node)) return true;
    const auto* button = dynamic_cast<const lx::ImageButton*>(node);
    return button && !button->isEnabled();
}

} // namespace

std::vector<lx::ElementInfo> reachableElements() {
    std::vector<lx::ElementInfo> out;
    lx::Director* director = lx::Director::get();
    lx::Scene* scene = director->getRunningScene();
    if (!scene) return out;
    lx::Rect visible(director->getVisibleOrigin().x, director->getVisibleOrigin().y,
                     director->getVisibleSize().width, director->getVisibleSize().height);

    std::vector<lx::ElementInfo> elements = lx::Elements::list();
    // An element's own rectangle is where it takes touches (a tile is drawn centred on its position).
    std::unordered_map<const lx::Node*, lx::Rect> elementRects;
    // A centre of (100, 50) with size 40 x 20 gives a rectangle starting at (80, 40).
    for (const lx::ElementInfo& e : elements)
        elementRects[e.node] = lx::Rect(e.centre.x - e.size.width / 2, e.centre.y - e.size.height / 2,
                                        e.size.width, e.size.height);
    std::unordered_map<const lx::Node*, size_t> order;
    std::vector<Taker> takers;
    scene->forEachVisibleInDrawOrder([&](lx::Node* node) {
        // Later nodes get larger numbers, so a larger number means drawn further in front.
        order[node] = order.size();
        if (node == scene || !swallows(node)) return;
        auto own = elementRects.find(node);
        lx::Size size = node->getContentSize();
        takers.push_back({node, own != elementRects.end() ? own->second
                                                          : node->getNodeToWorldTransform().applyToRect(
                                                                lx::Rect(0, 0, size.width, size.height))});
    });

    for (const lx::ElementInfo& e : elements) {
        lx::Vec2 c = e.centre;
        // The null test must come first, since the later tests follow the node's parents.
        if (!e.node || !visible.containsPoint(c) || !insideClips(e.node, c) || inert(e.node)) continue;
        if (!lx::Automation::elementChecksPass(e.node, c)) continue;
        // Covered: something drawn in front of it, not part of it nor holding it, takes that touch.
        size_t at = order[e.node];
        // Relatives are exempt: a swallowing child is part of the element, and a swallowing panel
        // that holds it does not hide it.
        bool covered = false;
        for (const Taker& t : takers)
            if (order[t.node] > at && !isAncestor(e.node, t.node) && !isAncestor(t.node, e.node) &&
                t.world.containsPoint(c)) {
                covered = true;
                break;
            }
        if (!covered) out.push_back(e);
    }
    return out;
}
