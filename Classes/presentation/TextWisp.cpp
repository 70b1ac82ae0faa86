#include "presentation/TextWisp.h"

#include "presentation/ReducedMotion.h"
#include "shell/Constants.h"
#include "shell/TextInks.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"

bool TextWisp::init(const std::string& text, lx::Color3B colour) {
    if (!Layer::init()) return false;
    // At the instant display speed the frame that follows still shows the number.
    lx::Director::get()->showResult();
    lx::Label* label = lx::Label::create(text, kFont_Heading, 18);
    if (label) {
        label->setTextColor(lx::Color4B(colour, 255));
        label->enableOutline(kInk_WispRim, kInk_WispRimWidth);
        label->setPosition(0, 0);
        addChild(label, 1);
        // The halo is the same text in pale ink, grown past the rim; it rides on the label so that it
        // rises and fades with it.
        if (lx::Label* halo = lx::Label::create(text, kFont_Heading, 18)) {
            halo->setTextColor(kInk_WispHalo);
            halo->enableOutline(kInk_WispHalo, kInk_WispHaloWidth);
            halo->setOpacity(kInk_WispHaloOpacity);
            lx::Size size = label->getContentSize();
            halo->setPosition(size.width / 2, size.height / 2);
            label->addChild(halo, -1);
        }
        label->setCascadeOpacityEnabled(true);
        // With reduced motion the number only fades: its rise says nothing more.
        float rise = ReducedMotion() ? 0 : 15;
        label->runAction(lx::act::sequence(
            {lx::act::delay(0.1),
             lx::act::spawn({lx::act::easeIn(lx::act::moveBy(0.5, {0, rise}), 0.5f), lx::act::fadeOut(0.5)}),
             lx::act::removeSelf()}));
    }
    runAction(lx::act::sequence({lx::act::delay(0.6), lx::act::removeSelf()}));
    return true;
}
