#include "presentation/HealthBar.h"

#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "shell/Constants.h"
#include "shell/FrameNames.h"
#include "shell/Sprites.h"

#include <algorithm>
#include <string>

namespace {
constexpr lx::Color4B kTroughColour{67, 61, 54, 255};
// The fill and the trough sit this far inside the border on each side.
constexpr float kInset = 2;
} // namespace

bool HealthBar::init() {
    if (!Layer::init()) return false;
    // A missing picture has been reported by the loader; empty sprites keep the row laid out.
    frame = LoadSprite(kFrame_HealthBar);
    if (!frame) frame = lx::Sprite::create();
    fill = LoadSprite(kFrame_HealthPercent);
    if (!fill) fill = lx::Sprite::create();
    lx::Size size = frame->getContentSize();
    fill->setAnchorPoint(lx::Vec2(0, 0.5f));
    fill->setPosition(-size.width * 0.5f + kInset, 0);
    setContentSize(size);

    lx::ColorLayer* trough =
        lx::ColorLayer::create(kTroughColour, size.width - 2 * kInset, size.height - 2 * kInset);
    trough->setPosition(-size.width / 2 + kInset, -size.height / 2 + kInset);

    label = lx::Label::create("100/100", kFont_Counter, 8, 0, lx::TextAlign::Center);
    addChild(trough);
    addChild(fill);
    addChild(frame);
    if (label) {
        label->setTextColor(lx::Color4B(255, 255, 255, 255));
        label->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
        label->setPosition(0, 0);
        addChild(label);
    }
    return true;
}

void HealthBar::setHealths(int current, int maximum) {
    if (label) label->setString(current > 0 ? std::to_string(current) + "/" + std::to_string(maximum) : "");
    // A maximum of 0 would divide by zero: such a bar shows as empty.
    float fraction =
        maximum > 0 ? std::max(static_cast<float>(current) / static_cast<float>(maximum), 0.f) : 0.f;
    float fillWidth = fill->getContentSize().width;
    float inner = getContentSize().width - 2 * kInset;
    fill->setScaleX(fillWidth > 0 ? fraction * inner / fillWidth : 0.f);
}
