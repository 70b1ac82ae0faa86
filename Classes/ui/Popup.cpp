#include "ui/Popup.h"

#include "shell/FrameNames.h"

#include "engine/nodes/NineSlice.h"

namespace {
// The stretchable middle of the panel image, in the base image's pixels from its top-left corner.
const lx::Rect kPopupInsets(12, 12, 7, 9);
} // namespace

bool Popup::init(float width, float height) {
    if (!lx::Layer::init()) return false;
    setCascadeOpacityEnabled(true);
    setContentSize(lx::Size(width, height));
    lx::NineSlice* panel = lx::NineSlice::createWithFrameName(kFrame_Popup9, kPopupInsets);
    if (!panel) return false;
    panel->setPreferredSize(lx::Size(width, height));
    panel->setAnchorPoint(lx::Vec2(0, 0));
    panel->setPosition(0, 0);
    addChild(panel);
    return true;
}
