/*
 * Stacks rows of text and an optional picture in a panel and places it near a touch. The rows are
 * gathered and measured first, since the panel is created at its final height. The same rowHeight
 * serves the sum and the placing, so the two agree. The picture is attached only once the panel
 * exists, so after a null return it still has no parent from here.
 */
#include "ui/ExplainPanel.h"

#include "shell/Constants.h"
#include "ui/Popup.h"

#include "engine/core/Director.h"
#include "engine/core/Elements.h"
#include "engine/nodes/Label.h"

#include <algorithm>

namespace {
constexpr float kPanelWidth = 230;
constexpr float kPadding = 12;
constexpr float kLineGap = 4;
// The finger covers what is right under it: the panel starts this far above.
constexpr float kAboveFinger = 40;
constexpr float kScreenMargin = 4;
} // namespace

lx::Node* makeExplainPanel(const std::string& heading, const std::vector<std::string>& lines, lx::Vec2 finger,
                           lx::Node* picture) {
    float textWidth = kPanelWidth - 2 * kPadding;
    // Top to bottom; each is placed by its own content size.
    std::vector<lx::Node*> rows;
    if (lx::Label* h = lx::Label::create(heading, kFont_Heading, 20, textWidth, lx::TextAlign::Left))
        rows.push_back(h);
    if (picture) rows.push_back(picture);
    for (const std::string& line : lines)
        if (lx::Label* l = lx::Label::create(line, kFont_Body, 15, textWidth, lx::TextAlign::Left))
            rows.push_back(l);
    // A picture's gems sit around its origin: its extent is the union of its children's boxes.
    lx::Rect drawn;
    if (picture && !picture->getChildren().empty()) {
        // The bounds start inside out, so the first child's box replaces all four.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (lx::Node* child : picture->getChildren()) {
            lx::Rect b = child->getBoundingBox();
            x0 = std::min(x0, b.minX()), y0 = std::min(y0, b.minY());
            x1 = std::max(x1, b.maxX()), y1 = std::max(y1, b.maxY());
        }
        drawn = lx::Rect(x0, y0, x1 - x0, y1 - y0);
    }
    auto rowHeight = [&](lx::Node* n) {
        return n == picture ? drawn.size.height : n->getContentSize().height;
    };
    float height = 2 * kPadding;
    // A gap follows the last row too: a heading of 24 and two lines of 18 make 24 + 28 + 22 + 22 =
    // 96.
    for (lx::Node* n : rows)
        height += rowHeight(n) + kLineGap;
    Popup* panel = Popup::create(kPanelWidth, height);
    if (!panel) return nullptr;
    float y = height - kPadding;
    for (lx::Node* n : rows) {
        if (auto* label = dynamic_cast<lx::Label*>(n)) {
            label->setTextColor(lx::Color4B(255, 255, 255, 255));
            label->setAnchorPoint(lx::Vec2(0, 1));
            label->setPosition(kPadding, y);
        } else {
            n->setAnchorPoint(lx::Vec2(0, 0));
            // Subtracting the drawn middle centres the gems rather than the picture's origin. If
            // they span -30 to 10, midX is -10 and the origin goes to 125, which puts their middle
            // at 115.
            n->setPosition(kPanelWidth / 2 - drawn.midX(), y - drawn.size.height / 2 - drawn.midY());
        }
        panel->addChild(n, 1);
        y -= rowHeight(n) + kLineGap;
    }
    lx::Size visible = lx::Director::get()->getVisibleSize();
    // Clamping needs a screen at least 238 wide, or its lower bound would exceed the upper. A
    // finger at x 20 gives -95, which becomes 4.
    float x =
        std::clamp(finger.x - kPanelWidth / 2, kScreenMargin, visible.width - kPanelWidth - kScreenMargin);
    float bottom = finger.y + kAboveFinger;
    // Too little room above flips the panel below the finger: at y 400 on a screen 480 tall, a
    // panel of 96 would reach 536, so it starts at 264.
    if (bottom + height > visible.height - kScreenMargin) bottom = finger.y - kAboveFinger - height;
    panel->setPosition(x, std::max(kScreenMargin, bottom));
    lx::Elements::add("explain", panel);
    return panel;
}
