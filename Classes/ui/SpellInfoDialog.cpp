/*
 * Stacks a banner, the spell's shape and its description in a dialog made just high enough for
 * them. The parts are created first because Dialog::init needs the finished size, and they are
 * attached after it.
 */
#include "ui/SpellInfoDialog.h"

#include "data/Spell.h"
#include "shell/Constants.h"
#include "ui/Banner.h"

#include "engine/core/Director.h"
#include "engine/nodes/Label.h"

bool SpellInfoDialog::init(Spell* spell) {
    if (!spell) return false;
    float w = lx::Director::get()->getVisibleSize().width - 80;
    Banner* banner = Banner::create(spell->getName(), w + 40);
    lx::Label* description =
        lx::Label::create(spell->getDescription(), kFont_Body, 18, w - 40, lx::TextAlign::Center);
    lx::Node* shape = spell->makeNode(false);
    if (!banner || !description || !shape) return false;
    description->setTextColor(lx::Color4B(255, 255, 255, 255));

    float bannerH = banner->getContentSize().height;
    float descH = description->getContentSize().height;
    float shapeH = shape->getContentSize().height;
    // From the top: three quarters of the banner, a gap of 25, the shape, 30, the description and
    // a margin of 10. The positions below use the same numbers.
    float h = 0.75f * bannerH + 25 + shapeH + 30 + descH + 10;
    if (!Dialog::init(true, false, w, h)) return false;
    addPanel();
    describe("SpellInfoDialog", spell->getName());

    float descY = -h / 2 + 10 + descH / 2;
    banner->setPosition(0, h / 2 - bannerH / 4);
    description->setPosition(0, descY);
    shape->setPosition(0, descY + descH / 2 + 30 + shapeH / 2);
    addChild(banner, 1);
    addChild(description, 1);
    addChild(shape, 1);
    return true;
}
