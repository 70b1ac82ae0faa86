/*
 * Implements the scene tree: ownership of children, transforms, cascaded colour, drawing, and the
 * hooks into the action manager, scheduler and touch dispatcher. A parent holds one reference to
 * each child, and entering or leaving the running scene spreads from parent to children. Sorting
 * is lazy: changes mark the child list dirty and the next ordered access sorts it. Drawing passes
 * world transform and colour down the tree, while the getters work out the same values by walking
 * up. File-level state carries the arrival and drawing serials and the label pass open at the
 * moment, so visits must not overlap.
 */
#include "engine/core/Node.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Elements.h"
#include "engine/core/Scheduler.h"
#include "engine/input/Touch.h"
#include "engine/render/Program.h"
#include "engine/render/QuadRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lx {

namespace {
// Arrival serial shared by all nodes: a later addChild or reorderChild sorts behind earlier ones.
unsigned gArrival = 0;
// Drawing serial, restarted by the Director before each drawn frame.
unsigned gDrawSerial = 0;

// Product of two values read as fractions of 255, rounded to nearest. 255 leaves the other value
// unchanged; 128 with 128 gives (16384 + 127) / 255 = 64.
uint8_t mul8(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((unsigned(a) * unsigned(b) + 127) / 255);
}
} // namespace

void resetDrawOrderSerial() {
    gDrawSerial = 0;
}

Node::Node() = default;

// Withdraws this node from the managers that know its pointer before the memory goes. A child that
// someone else still holds survives, so its parent pointer is cleared before the release.
Node::~Node() {
    Director* director = Director::get();
    if (director->getActionManager()->countForTarget(this) > 0)
        director->getActionManager()->removeAllFromTarget(this);
    if (updateScheduled_) director->getScheduler()->unscheduleUpdate(this);
    removeAllTouchListeners();
    if (hasElement_) Elements::remove(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    if (programState_) programState_->release();
}

// --- tree ------------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Keeps the z-order and tag the child already has. Null passes through to the three-argument
    // form, which reports it.
    addChild(child, child ? child->z_ : 0, child ? child->tag_ : -1);
}
void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag_ : -1);
}

// A refused child is left untouched. To move a node between parents, take it out of the old one
// first, holding a reference if nobody else does, because removal releases it.
void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child || child == this) {
        std::fprintf(stderr, "Node::addChild: %s child\n", child ? "a node as its own" : "null");
        return;
    }
    if (child->parent_) {
        std::fprintf(stderr, "Node::addChild: child '%s' already has a parent\n", child->name_.c_str());
        return;
    }
    child->retain();
    child->parent_ = this;
    child->z_ = localZOrder;
    child->tag_ = tag;
    child->arrival_ = ++gArrival;
    children_.push_back(child);
    childrenDirty_ = true;
    // Comes last, so onEnter already sees the parent, z-order and tag. Under a parent that is not
    // running, the child waits for the parent's own onEnter.
    if (running_) child->onEnter();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The child is still attached during onExit and cleanup, so both can reach the parent.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // Look again: onExit/cleanup may have changed the children.
    it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    // Cleared before the release, which may destroy the child.
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The list is emptied first, so code run by onExit or cleanup sees no children here. If it
    // tries to remove a sibling, removeChild does not find it in the list and returns, and no
    // child is released twice.
    std::vector<Node*> old;
    old.swap(children_);
    for (Node* child : old) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

// Takes a new arrival number even when z stays the same. With A and B both at z 0, added in that
// order, reorderChild(A, 0) gives the order B, A.
void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->z_ = localZOrder;
    child->arrival_ = ++gArrival;
    childrenDirty_ = true;
}

// Arrival numbers break ties in z, so the result is definite although std::sort is not stable. It
// is const because reading the children may trigger it; the list and the dirty flag are mutable.
void Node::sortChildren() const {
    if (!childrenDirty_) return;
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

// Returns the live list, not a copy. Adding or removing children invalidates iterators into it, so
// code that may do so while looping needs its own copy.
const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    return children_;
}

// Searches direct children; with duplicate tags the first in (z, arrival) order wins.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren())
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren())
        if (child->name_ == name) return child;
    return nullptr;
}

// Goes through the parent so that its list is marked for sorting. Without a parent the value is
// just stored, and addChild(child) uses it later.
void Node::setLocalZOrder(int z) {
    if (parent_)
        parent_->reorderChild(this, z);
    else
        z_ = z;
}

// --- geometry --------------------------------------------------------------------------------------

void Node::setPosition(Vec2 p) {
    position_ = p;
}
void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
}
void Node::setContentSize(Size size) {
    size_ = size;
}
void Node::setScaleX(float sx) {
    scaleX_ = sx;
}
void Node::setScaleY(float sy) {
    scaleY_ = sy;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

// The translation is chosen so that the anchor lands on the position. With size 100 x 50, anchor
// (0.5, 0.5), position (200, 100), scale 2 and no rotation, the anchor point is (50, 25), tx = 200
// - 100 = 100 and ty = 100 - 50 = 50; the point (50, 25) then maps to (200, 100).
Affine Node::getNodeToParentTransform() const {
    // Scale, then rotate clockwise, about the anchor point, which lands on the position.
    float cs = 1, sn = 0;
    if (rotation_ != 0) {
        // Negated because positive degrees turn clockwise: at 90 the local +x axis maps to -y.
        double rad = -double(rotation_) * M_PI / 180.0;
        cs = float(std::cos(rad));
        sn = float(std::sin(rad));
    }
    Affine t;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    Vec2 ap = getAnchorPointInPoints();
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

// Each ancestor's transform is multiplied on the left, so the node's own is applied first. Nothing
// is cached, so the cost grows with depth on every call.
Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->getNodeToParentTransform() * t;
    return t;
}

Affine Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}
Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return getNodeToWorldTransform().apply(local);
}
Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return getWorldToNodeTransform().apply(world);
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, size_.width, size_.height));
}

// --- colour ----------------------------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
}
void Node::setColor(Color3B color) {
    color_ = color;
}

// The parent's flag decides, not this node's, and the recursion ends at the first parent that does
// not cascade. Opacity 128 under a cascading parent shown at 128 gives 64.
uint8_t Node::getDisplayedOpacity() const {
    if (parent_ && parent_->cascadeOpacity_) return mul8(opacity_, parent_->getDisplayedOpacity());
    return opacity_;
}

Color3B Node::getDisplayedColor() const {
    if (parent_ && parent_->cascadeColor_) {
        Color3B p = parent_->getDisplayedColor();
        return {mul8(color_.r, p.r), mul8(color_.g, p.g), mul8(color_.b, p.b)};
    }
    return color_;
}

// --- drawing ---------------------------------------------------------------------------------------

void Node::setProgramState(ProgramState* state) {
    // Retained before the old one is released, so setting the same state again cannot destroy it
    // in between.
    if (state) state->retain();
    if (programState_) programState_->release();
    programState_ = state;
}

void Node::draw(const DrawContext& ctx) {
    (void)ctx;
}

namespace {
// The label pass open while its node visits its lower children, and whether the node being visited
// has joined it.
struct LabelPassState {
    QuadRecorder* recorder = nullptr;
    bool joining = false;
};
LabelPassState gLabelPass;
} // namespace

// A repeated call changes the settings and keeps the existing recorder.
void Node::setLabelPass(int beforeZ, bool everyLabel) {
    if (!labelPass_) labelPass_ = std::make_unique<QuadRecorder>();
    labelPassBeforeZ_ = beforeZ;
    labelPassTakesAll_ = everyLabel;
}

struct Node::LabelsBeneath {
    QuadRecorder labels;
    QuadRecorder pictures;
};

void Node::setLabelsBeneath(bool on) {
    if (!on)
        labelsBeneath_.reset();
    else if (!labelsBeneath_)
        labelsBeneath_ = std::make_unique<LabelsBeneath>();
}

void Node::visit(Renderer* renderer, const Affine& parentWorld, Color4B parentColor, bool parentCascadeColor,
                 bool parentCascadeOpacity) {
    if (!visible_) return;
    if (!labelsBeneath_ || !renderer) {
        visitInOrder(renderer, parentWorld, parentColor, parentCascadeColor, parentCascadeOpacity);
        return;
    }
    // One walk in tree order, the labels and the pictures recorded apart, then drawn labels first.
    const LabelPassState outer = gLabelPass;
    // With joining already true, text under this node goes to the labels recorder without being
    // marked, and the rest is drawn into the pictures recorder passed as the renderer. A pass
    // opened further out is set aside until the walk is done.
    gLabelPass = {&labelsBeneath_->labels, true};
    visitInOrder(&labelsBeneath_->pictures, parentWorld, parentColor, parentCascadeColor,
                 parentCascadeOpacity);
    gLabelPass = outer;
    labelsBeneath_->labels.replay(renderer);
    labelsBeneath_->pictures.replay(renderer);
    // Emptied after the replay, so the next frame does not draw this one's quads again.
    labelsBeneath_->labels.clear();
    labelsBeneath_->pictures.clear();
}

// Draws one visible node and its subtree: work out world transform and colour, choose the label
// pass in force, then visit children below z 0, the node itself, and the others. The label pass is
// restored on the way out, so a node's choice reaches its subtree but not its siblings.
void Node::visitInOrder(Renderer* renderer, const Affine& parentWorld, Color4B parentColor,
                        bool parentCascadeColor, bool parentCascadeOpacity) {
    DrawContext ctx;
    ctx.renderer = renderer;
    ctx.world = parentWorld * getNodeToParentTransform();
    Color3B c = color_;
    if (parentCascadeColor)
        c = {mul8(c.r, parentColor.r), mul8(c.g, parentColor.g), mul8(c.b, parentColor.b)};
    uint8_t a = parentCascadeOpacity ? mul8(opacity_, parentColor.a) : opacity_;
    ctx.color = Color4B(c, a);

    const LabelPassState outer = gLabelPass;
    // A pass of the node's own takes precedence over one from outside. A clipping node without one
    // suspends the pass for its subtree: with no recorder, marking a label below it as joining has
    // no effect.
    if (labelPass_ && renderer)
        gLabelPass = {labelPass_.get(), labelPassTakesAll_};
    else if (clipsChildren())
        gLabelPass = {};
    else if (joinsLabelPass_)
        gLabelPass.joining = gLabelPass.recorder != nullptr;
    bool passOpen = labelPass_ && renderer;
    // Ends this node's pass at most once, before the first item at or above the limit. With a
    // limit of 5 and children at -1, 0, 5 and 7, the collected labels are replayed just before the
    // child at 5. Later children follow whatever pass was in force outside.
    auto closePassBefore = [&](int z) {
        if (!passOpen || z < labelPassBeforeZ_) return;
        passOpen = false;
        gLabelPass = outer;
        labelPass_->replay(renderer);
        labelPass_->clear();
    };

    sortChildren();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) {
        closePassBefore(children_[i]->z_);
        children_[i]->visit(renderer, ctx.world, ctx.color, cascadeColor_, cascadeOpacity_);
    }
    // The node itself counts as z 0, so with a limit of 0 or less the labels come out before its
    // own drawing.
    closePassBefore(0);
    // Numbered by place in the tree, even if a label's quads are replayed later.
    setDrawOrder(++gDrawSerial);
    // Redirects this one draw call; the children below still receive the original renderer.
    if (gLabelPass.joining && drawsText()) ctx.renderer = gLabelPass.recorder;
    draw(ctx);
    for (; i < children_.size(); ++i) {
        closePassBefore(children_[i]->z_);
        children_[i]->visit(renderer, ctx.world, ctx.color, cascadeColor_, cascadeOpacity_);
    }
    // If no child reached the limit, passing the limit itself forces the replay, so the collected
    // labels are not lost.
    closePassBefore(labelPassBeforeZ_);
    gLabelPass = outer;
}

// Must keep the same order as visitInOrder, since callers take it for the drawing order. With
// children at z -1 and 0, fn sees the first child, then this node, then the second.
void Node::forEachVisibleInDrawOrder(const std::function<void(Node*)>& fn) {
    if (!visible_) return;
    sortChildren();
    // The callback only looks; the walk takes no copies, so it stays cheap on big trees.
    size_t i = 0;
    for (; i < children_.size() && children_[i]->z_ < 0; ++i)
        children_[i]->forEachVisibleInDrawOrder(fn);
    fn(this);
    for (; i < children_.size(); ++i)
        children_[i]->forEachVisibleInDrawOrder(fn);
}

bool Node::followsDisplaySpeed() const {
    for (const Node* n = this; n; n = n->parent_)
        if (n->followsDisplaySpeed_) return true;
    return false;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// --- actions ---------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    Director::get()->getActionManager()->add(action, this);
    return action;
}

void Node::stopAllActions() {
    Director::get()->getActionManager()->removeAllFromTarget(this);
}
void Node::stopAction(Action* action) {
    Director::get()->getActionManager()->remove(action);
}
void Node::stopActionByTag(int tag) {
    Director::get()->getActionManager()->removeByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    Director::get()->getActionManager()->removeAllByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return Director::get()->getActionManager()->getByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Director::get()->getActionManager()->countForTarget(this);
}
bool Node::hasFiniteActions() const {
    return Director::get()->getActionManager()->hasFiniteActions(this);
}

// --- per-frame update ------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    Director::get()->getScheduler()->scheduleUpdate(this);
    updateScheduled_ = true;
}

// Does nothing when no update is scheduled, so cleanup can call it on any node.
void Node::unscheduleUpdate() {
    if (!updateScheduled_) return;
    Director::get()->getScheduler()->unscheduleUpdate(this);
    updateScheduled_ = false;
}

// --- touches ---------------------------------------------------------------------------------------

void Node::addTouchListener(TouchListener* listener) {
    if (!listener) return;
    // The node keeps its own reference for as long as the listener is in its list.
    listener->retain();
    listeners_.push_back(listener);
    Director::get()->getTouchDispatcher()->addListener(listener, this);
}

// A listener that was not added to this node is ignored. The release comes last because the
// dispatcher still needs the pointer.
void Node::removeTouchListener(TouchListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    Director::get()->getTouchDispatcher()->removeListener(listener);
    listener->release();
}

void Node::removeAllTouchListeners() {
    std::vector<TouchListener*> old;
    // The member list is already empty when the releases run, so code reached from them finds no
    // stale pointers in it.
    old.swap(listeners_);
    for (TouchListener* l : old) {
        Director::get()->getTouchDispatcher()->removeListener(l);
        l->release();
    }
}

// --- life cycle ------------------------------------------------------------------------------------

namespace {
// The children at this moment, each held for the walk: an onEnter or onExit of one child (game code)
// may remove a sibling.
struct HeldChildren {
    std::vector<Node*> nodes;
    explicit HeldChildren(const std::vector<Node*>& kids) : nodes(kids) {
        for (Node* n : nodes)
            n->retain();
    }
    // A child removed during the walk may be destroyed here, once the loop no longer needs it.
    ~HeldChildren() {
        for (Node* n : nodes)
            n->release();
    }
};
} // namespace

// The flag is set before the walk, so a child added from some onEnter is entered at once by
// addChild. The test on each child then skips those already entered and those removed meanwhile.
void Node::onEnter() {
    running_ = true;
    HeldChildren kids(getChildren());
    for (Node* child : kids.nodes)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

// With the flag lowered first, a child added during the walk is not entered. One removed by a
// sibling has already had its onExit from removeChild and no longer has this parent, so it is
// skipped.
void Node::onExit() {
    running_ = false;
    HeldChildren kids(getChildren());
    for (Node* child : kids.nodes)
        if (child->parent_ == this && child->running_) child->onExit();
}

// Takes the children unsorted, as order does not matter here. A child removed during the walk is
// still cleaned up, because the walk holds it.
void Node::cleanup() {
    stopAllActions();
    unscheduleUpdate();
    HeldChildren kids(children_);
    for (Node* child : kids.nodes)
        child->cleanup();
}

// --- layer and scene -------------------------------------------------------------------------------

bool Layer::init() {
    // The size is read once, here; a later change of the visible size does not reach the layer by
    // itself.
    if (!Node::init()) return false;
    setAnchorPoint({0, 0});
    setContentSize(Director::get()->getVisibleSize());
    return true;
}

bool Scene::init() {
    if (!Node::init()) return false;
    // With a zero anchor the scene's own origin lands exactly on its position, whatever its size,
    // scale or rotation.
    setAnchorPoint({0, 0});
    setContentSize(Director::get()->getVisibleSize());
    return true;
}

} // namespace lx
