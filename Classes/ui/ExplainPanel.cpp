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

lx::Node* makeExplainPanel(const std::string& heading, const std::vector<std::string>& lines,
                           lx::Vec2 finger) {
    float textWidth = kPanelWidth - 2 * kPadding;
    std::vector<lx::Label*> labels;
    if (lx::Label* h = lx::Label::create(heading, kFont_Heading, 20, textWidth, lx::TextAlign::Left))
        labels.push_back(h);
    for (const std::string& line : lines)
        if (lx::Label* l = lx::Label::create(line, kFont_Body, 15, textWidth, lx::TextAlign::Left))
            labels.push_back(l);
    float height = 2 * kPadding;
    for (lx::Label* l : labels)
        height += l->getContentSize().height + kLineGap;
    Popup* panel = Popup::create(kPanelWidth, height);
    if (!panel) return nullptr;
    float y = height - kPadding;
    for (lx::Label* l : labels) {
        l->setTextColor(lx::Color4B(255, 255, 255, 255));
        l->setAnchorPoint(lx::Vec2(0, 1));
        l->setPosition(kPadding, y);
        panel->addChild(l, 1);
        y -= l->getContentSize().height + kLineGap;
    }
    lx::Size visible = lx::Director::get()->getVisibleSize();
    float x =
        std::clamp(finger.x - kPanelWidth / 2, kScreenMargin, visible.width - kPanelWidth - kScreenMargin);
    float bottom = finger.y + kAboveFinger;
    if (bottom + height > visible.height - kScreenMargin) bottom = finger.y - kAboveFinger - height;
    panel->setPosition(x, std::max(kScreenMargin, bottom));
    lx::Elements::add("explain", panel);
    return panel;
}
