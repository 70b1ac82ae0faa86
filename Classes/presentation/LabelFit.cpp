/*
 * Shrinks a label by taking, over its four sides, the smallest ratio of free room to text extent.
 */
#include "presentation/LabelFit.h"

#include "engine/nodes/Label.h"

#include <algorithm>

void ShrinkLabelInto(lx::Label* label, const lx::Rect& field) {
    if (!label) return;
    lx::Vec2 at = label->getPosition();
    if (!field.containsPoint(at)) {
        label->setScale(1);
        return;
    }
    lx::Size size = label->getContentSize();
    lx::Vec2 anchor = label->getAnchorPoint();
    // The room on each side of the anchor over the text's extent on that side.
    float scale = 1;
    // A side where the text has no extent sets no limit, which also avoids dividing by zero. With
    // 30 of room and an extent of 50, the scale drops to 0.6.
    auto limit = [&scale](float room, float extent) {
        if (extent > 0) scale = std::min(scale, room / extent);
    };
    limit(at.x - field.minX(), anchor.x * size.width);
    limit(field.maxX() - at.x, (1 - anchor.x) * size.width);
    limit(at.y - field.minY(), anchor.y * size.height);
    limit(field.maxY() - at.y, (1 - anchor.y) * size.height);
    label->setScale(scale);
}
