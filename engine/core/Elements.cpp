/*
 * Keeps a process-wide table from node pointer to a name and an optional rectangle, and turns it
 * into a front-to-back list of what is on screen. Registering a node also sets a flag on it; the
 * node's destructor checks that flag and removes the entry, so the table keeps no pointer to a
 * dead node.
 */
#include "engine/core/Elements.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"

#include <algorithm>
#include <unordered_map>

namespace lx {

namespace {
struct Entry {
    std::string name;
    bool hasRect = false;
    Rect rect;
};
// Allocated on first use and never deleted, so a node destroyed late in program exit still finds a
// valid table.
std::unordered_map<const Node*, Entry>& registry() {
    static auto* r = new std::unordered_map<const Node*, Entry>();
    return *r;
}
} // namespace

void Elements::add(const std::string& name, Node* node) {
    if (!node) return;
    registry()[node] = Entry{name, false, Rect()};
    node->setHasElement(true);
}

void Elements::add(const std::string& name, Node* node, Rect localRect) {
    if (!node) return;
    registry()[node] = Entry{name, true, localRect};
    node->setHasElement(true);
}

void Elements::remove(Node* node) {
    // A null or unregistered node erases nothing, so it is not dereferenced here.
    if (registry().erase(node)) node->setHasElement(false);
}

std::vector<ElementInfo> Elements::list() {
    std::vector<ElementInfo> out;
    Scene* scene = Director::get()->getRunningScene();
    if (!scene || registry().empty()) return out;
    auto& reg = registry();
    scene->forEachVisibleInDrawOrder([&](Node* node) {
        auto it = reg.find(node);
        if (it == reg.end() || !node->isRunning()) return;
        const Entry& e = it->second;
        Rect local =
            e.hasRect ? e.rect : Rect(0, 0, node->getContentSize().width, node->getContentSize().height);
        Rect world = node->getNodeToWorldTransform().applyToRect(local);
        out.push_back({e.name, Vec2(world.midX(), world.midY()), world.size, node});
    });
    // The walk goes back to front; the list is front-most first.
    std::reverse(out.begin(), out.end());
    return out;
}

void Elements::clear() {
    // The flags are lowered while the keys are still in the table.
    for (auto& kv : registry())
        const_cast<Node*>(kv.first)->setHasElement(false);
    registry().clear();
}

} // namespace lx
