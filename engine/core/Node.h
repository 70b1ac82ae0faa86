// The scene-graph node: a transform, a colour, children ordered by z-order then insertion order,
// actions, a per-frame update and touch listeners. Every visible thing in the game is a Node.
//
// Children are sorted by (localZOrder, order of arrival); a re-insertion (reorderChild) counts as a new
// arrival. Drawing visits children with z < 0, then the node itself, then the rest. "Front-most" for
// touches is the reverse of that drawing order over the whole running scene.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lx {

class Action;
class Renderer;
class ProgramState;
class QuadRecorder;
class TouchListener;

// What a node hands to its draw(): the world transform and the colour after cascading.
struct DrawContext {
    Renderer* renderer = nullptr;
    Affine world;  // node space -> world (scene) space, in points
    Color4B color; // displayed colour with displayed opacity in a
};

class Node : public Ref {
  public:
    static Node* create() { return createObject<Node>(); }
    virtual bool init() { return true; }

    // --- tree ----------------------------------------------------------------------------------
    void addChild(Node* child); // z 0, tag -1
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    // Removing with clean-up stops the node's actions and scheduled update, recursively. The node is
    // released by its parent; it is destroyed unless someone else holds a reference.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    // New z-order, and the child moves behind later arrivals of the same z.
    void reorderChild(Node* child, int localZOrder);
    Node* getParent() const { return parent_; }
    // Sorted by (z, arrival).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return z_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // --- geometry (points, parent space) --------------------------------------------------------
    virtual void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    virtual void setContentSize(Size size);
    Size getContentSize() const { return size_; }
    void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScale() const { return scaleX_; } // meaningful when uniform
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }

    // Rectangle of (0,0)-(content size) in the parent's space (axis-aligned hull when rotated).
    Rect getBoundingBox() const;
    Affine getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const; // world = the scene's space
    Affine getWorldToNodeTransform() const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    Vec2 convertToNodeSpace(Vec2 world) const;

    // --- colour ---------------------------------------------------------------------------------
    // With cascading on, the displayed value is this node's times its parent's displayed value;
    // without it, a node shows its own value and its children ignore it.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(Color3B color);
    Color3B getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- drawing --------------------------------------------------------------------------------
    // Program state used by the node's quads; null means the renderer's default (plain textured).
    void setProgramState(ProgramState* state);
    ProgramState* getProgramState() const { return programState_; }
    // Draws this node only (children are visited by the caller). The base draws nothing.
    virtual void draw(const DrawContext& ctx);
    // Visits the subtree in drawing order; skips invisible nodes.
    virtual void visit(Renderer* renderer, const Affine& parentWorld, Color4B parentColor,
                       bool parentCascadeColor, bool parentCascadeOpacity);
    // The label pass, so that a screen's text costs one draw call instead of one between every two
    // pictures: labels that join it (setJoinsLabelPass on the label or on an ancestor below this node)
    // are drawn after all of this node's children below z `beforeZ`, just before the first child at
    // or above it. Only the drawing moves: touches still see each label where it stands in the tree,
    // and labels under a clip node draw in place. Join only labels that no picture of those children
    // covers, or the player would see the difference.
    // With `everyLabel`, all labels under this node join without being marked.
    void setLabelPass(int beforeZ, bool everyLabel = false);
    void setJoinsLabelPass(bool on) { joinsLabelPass_ = on; }
    // The opposite order for a grid of pictures with names hung below them, whose next row covers the
    // names' lower edge: every label under this node draws first, in one pass, then its pictures.
    // The frame looks as in tree order as long as no picture that comes before a label in the tree
    // covers it. Labels under a clip node draw in place.
    void setLabelsBeneath(bool on);
    // Nodes that draw text (labels), which a label pass draws late; nodes that clip their children,
    // under which it does not.
    virtual bool drawsText() const { return false; }
    virtual bool clipsChildren() const { return false; }

    // --- actions --------------------------------------------------------------------------------
    // Runs on the next tick (an action started during a tick takes its first step on the next one).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    // True while a finite action runs on this node (forever-repeating ones do not count).
    bool hasFiniteActions() const;

    // --- per-frame update -------------------------------------------------------------------
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    // For the automation runner's `settle`: a node that animates in update() says so here.
    virtual bool isBusy() const { return false; }

    // --- display speed ----------------------------------------------------------------------
    // A node marked here, and everything under it, runs on the director's display clock: its actions
    // and its update step as many ticks' worth per tick as the display speed says (none while the
    // displays are paused). Everything else keeps the plain clock.
    void setFollowsDisplaySpeed(bool on) { followsDisplaySpeed_ = on; }
    // True when this node or an ancestor is marked.
    bool followsDisplaySpeed() const;

    // --- touches ------------------------------------------------------------------------------
    // Registers a listener at this node's scene-graph priority. It receives touches only while the
    // node is in the running scene and it and all its ancestors are visible. Listeners live until
    // removed or until the node is destroyed (clean-up does not remove them).
    void addTouchListener(TouchListener* listener);
    void removeTouchListener(TouchListener* listener);
    void removeAllTouchListeners();
    // In the order they were added.
    const std::vector<TouchListener*>& getTouchListeners() const { return listeners_; }

    // --- life cycle ---------------------------------------------------------------------------
    virtual void onEnter(); // the node (and then its children) joined the running scene
    virtual void onExit();  // it left it
    // Stops actions and the scheduled update, recursively.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Drawing-order serial assigned during the last drawn frame; larger is in front.
    unsigned getDrawOrder() const { return drawOrder_; }
    // Calls fn on this node and its visible descendants in drawing order (back to front), skipping
    // hidden subtrees. Touch dispatch and the element list walk the running scene with it; fn must not
    // change the tree.
    void forEachVisibleInDrawOrder(const std::function<void(Node*)>& fn);
    // True while this node and every ancestor are visible.
    bool isVisibleInTree() const;
    // Whether an element name is registered for this node (engine-internal bookkeeping).
    void setHasElement(bool on) { hasElement_ = on; }

    Node();

  protected:
    ~Node() override;
    void setDrawOrder(unsigned order) { drawOrder_ = order; }

  private:
    void sortChildren() const;
    // visit() without this node's labels-beneath split.
    void visitInOrder(Renderer* renderer, const Affine& parentWorld, Color4B parentColor,
                      bool parentCascadeColor, bool parentCascadeOpacity);

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    unsigned arrival_ = 0;
    int z_ = 0;
    int tag_ = -1;
    std::string name_;
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    ProgramState* programState_ = nullptr;
    bool running_ = false;
    bool updateScheduled_ = false;
    unsigned drawOrder_ = 0;
    std::vector<TouchListener*> listeners_;
    bool hasElement_ = false;
    bool followsDisplaySpeed_ = false;
    std::unique_ptr<QuadRecorder> labelPass_;
    int labelPassBeforeZ_ = 0;
    bool labelPassTakesAll_ = false;
    bool joinsLabelPass_ = false;
    struct LabelsBeneath;
    std::unique_ptr<LabelsBeneath> labelsBeneath_;
};

// Restarts the drawing-order serial; the Director calls it before each drawn frame.
void resetDrawOrderSerial();

// A layer is a node whose content size is the visible size and whose anchor is (0,0).
class Layer : public Node {
  public:
    static Layer* create() { return createObject<Layer>(); }
    bool init() override;
};

// The root of a running scene graph; sized to the visible area.
class Scene : public Node {
  public:
    static Scene* create() { return createObject<Scene>(); }
    bool init() override;
};

} // namespace lx
