/*
 * Builds a plate with one line of capitals over it, fitting the plate to the text or the text to
 * the plate. The label comes first because its measured width is needed before the plate can be
 * sized.
 */
#include "ui/Banner.h"

#include "shell/Constants.h"
#include "shell/FrameNames.h"
#include "shell/TextInks.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/NineSlice.h"

namespace {
const lx::Rect kBannerInsets(39, 19, 12, 9);
constexpr float kBannerTextMargin = 35;
constexpr float kBannerFontStep = 2;
} // namespace

std::string Banner::upperCase(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

bool Banner::init(std::string text, float width) {
    if (!lx::Layer::init()) return false;
    setCascadeOpacityEnabled(true);
    label = lx::Label::create(upperCase(text), kFont_Banner, kBannerFontSize, 0, lx::TextAlign::Center);
    if (!label) return false;
    label->setTextColor(lx::Color4B(0, 0, 0, 255));
    label->enableOutline(lx::Color4B(0, 0, 0, 255), kInk_BannerOutlineWidth);
    label->setOpacity(kBannerTextOpacity);
    label->setPosition(0, 5);
    addChild(label, 1);

    if (width <= 0) {
        width = label->getContentSize().width + kBannerTextMargin;
    } else {
        // The size is tested before each step, so it goes from 32 down to 12 at the lowest. A
        // banner 200 wide stops shrinking once the text measures 165 or less, which leaves the
        // margin of 35.
        while (width < label->getContentSize().width + kBannerTextMargin &&
               label->getFontSize() - kBannerFontStep >= kBannerMinFontSize)
            label->setFontSize(label->getFontSize() - kBannerFontStep);
    }
    setContentSize(lx::Size(width, kBannerHeight));
    lx::NineSlice* plate = lx::NineSlice::createWithFrameName(kFrame_Banner9, kBannerInsets);
    if (!plate) return false;
    plate->setPreferredSize(lx::Size(width, kBannerHeight));
    plate->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
    // Label and plate are both placed around the layer's origin, so positioning the banner
    // positions its centre.
    plate->setPosition(0, 0);
    addChild(plate, 0);
    return true;
}
