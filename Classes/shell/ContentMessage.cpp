/*
 * Fills a scene with the backdrop colour and one centred text, trying several fonts in turn until
 * one can make the label.
 */
#include "shell/ContentMessage.h"

#include "shell/Constants.h"

#include "engine/core/Automation.h"
#include "engine/core/Director.h"
#include "engine/core/Elements.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"

#include <cstdio>

bool ShowContentMessage(lx::Scene* scene, const std::string& text) {
    std::printf("Showing a message instead of the screens: %s\n", text.c_str());
    lx::Size visible = lx::Director::get()->getVisibleSize();
    scene->addChild(
        lx::ColorLayer::create(lx::Color4B(kColor_Background, 255), visible.width, visible.height));
    // Registered before a font is tried, so the dump names this screen even when no label can be
    // made.
    lx::Automation::addDumpMember("screen", [](std::string& out) { out += "\"message\""; });
    // Any font will do: the one that fails is named on standard error by the label.
    for (const char* font : {kFont_Body, kFont_Italic, kFont_Banner, kFont_Counter}) {
        // Taking off 40 leaves 20 points free on each side: a 320-point width gives the text 280.
        lx::Label* label = lx::Label::create(text, font, 20, visible.width - 40, lx::TextAlign::Center);
        if (!label) continue;
        label->setTextColor(lx::Color4B(255, 255, 255, 255));
        label->setPosition(visible.width / 2, visible.height / 2);
        scene->addChild(label);
        lx::Elements::add("message", label);
        return true;
    }
    return false;
}
