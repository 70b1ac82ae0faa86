#include "presentation/TextWisp.h"

#include "shell/Constants.h"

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
        label->setPosition(0, 0);
        addChild(label, 1);
        label->runAction(lx::act::sequence(
            {lx::act::delay(0.1),
             lx::act::spawn({lx::act::easeIn(lx::act::moveBy(0.5, {0, 15}), 0.5f), lx::act::fadeOut(0.5)}),
             lx::act::removeSelf()}));
    }
    runAction(lx::act::sequence({lx::act::delay(0.6), lx::act::removeSelf()}));
    return true;
}
