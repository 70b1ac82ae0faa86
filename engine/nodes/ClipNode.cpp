/*
 * Limits a subtree's drawing to a rectangle given in the node's own space. The rectangle's corners
 * are carried to world space, boxed, and held as the scissor while the base visit runs.
 */
#include "engine/nodes/ClipNode.h"

#include "engine/render/Renderer.h"

#include <algorithm>

namespace lx {

ClipNode* ClipNode::create(Rect clipRect) {
    return createObject<ClipNode>(clipRect);
}

bool ClipNode::init(Rect clipRect) {
    if (!Node::init()) return false;
    clip_ = clipRect;
    return true;
}

void ClipNode::visit(Renderer* renderer, const Affine& parentWorld, Color4B parentColor,
                     bool parentCascadeColor, bool parentCascadeOpacity) {
    if (!renderer || !isVisible()) {
        Node::visit(renderer, parentWorld, parentColor, parentCascadeColor, parentCascadeOpacity);
        return;
    }
    // A scissor is axis-aligned: a rotated clip node clips to its rectangle's hull.
    Affine world = parentWorld * getNodeToParentTransform();
    // All four corners are needed because rotation can make any of them the extreme: a 10 x 10
    // rectangle turned 45 degrees needs a box about 14.1 wide.
    const Vec2 corners[4] = {
        world.apply({clip_.minX(), clip_.minY()}), world.apply({clip_.maxX(), clip_.minY()}),
        world.apply({clip_.minX(), clip_.maxY()}), world.apply({clip_.maxX(), clip_.maxY()})};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    // The push and pop must stay paired around the base visit, or the scissor would leak onto
    // later nodes.
    renderer->pushScissor(Rect(x0, y0, x1 - x0, y1 - y0));
    Node::visit(renderer, parentWorld, parentColor, parentCascadeColor, parentCascadeOpacity);
    renderer->popScissor();
}

} // namespace lx
