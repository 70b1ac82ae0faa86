/*
 * Builds a one-scene demonstration: three coloured boxes over a background, two moving on endless
 * actions and one answering taps. onLaunched sets the design resolution before it reads the
 * visible size, since the positions are worked out from that size. It then fills the scene,
 * registers the script command and dump members, and hands the scene to the director last. The
 * background and foreground callbacks stop and restart the director's animation.
 */
#include "DemoApp.h"

#include "DemoBox.h"

#include "engine/actions/Action.h"
#include "engine/core/Automation.h"
#include "engine/core/Director.h"
#include "engine/core/Elements.h"
#include "engine/input/Touch.h"
#include "engine/storage/UserSettings.h"

#include <cstdlib>

namespace {

// Lets a new tap find and stop the bounce started by the one before.
constexpr int kBounceTag = 1;

void addButton(lx::Scene* scene, lx::Size visible) {
    DemoBox* button = DemoBox::create({120, 60}, {200, 140, 40});
    button->setName("demo-button");
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(visible.width / 2, 200);
    scene->addChild(button, 1);
    lx::Elements::add("button:demo", button);

    lx::TouchListener* listener = lx::TouchListener::create();
    listener->setSwallowTouches(true);
    // The bounding box is in the parent's coordinates, so the touch location is converted to that
    // space before the test.
    listener->onBegan = [button](lx::Touch* t) {
        return button->getBoundingBox().containsPoint(
            button->getParent()->convertToNodeSpace(t->getLocation()));
    };
    listener->onEnded = [button](lx::Touch* t) {
        if (!button->getBoundingBox().containsPoint(
                button->getParent()->convertToNodeSpace(t->getLocation())))
            return;
        lx::UserSettings* settings = lx::UserSettings::get();
        settings->setInteger("demo-taps", settings->getInteger("demo-taps", 0) + 1);
        // A second tap during a bounce would otherwise leave two scale actions running at once,
        // starting from a half-grown size.
        button->stopActionByTag(kBounceTag);
        button->setScale(1);
        lx::Action* bounce = lx::act::sequence({lx::act::scaleTo(0.1, 1.2f), lx::act::scaleTo(0.1, 1.0f)});
        bounce->setTag(kBounceTag);
        button->runAction(bounce);
    };
    button->addTouchListener(listener);
}

} // namespace

bool DemoApp::onLaunched() {
    lx::Director* director = lx::Director::get();
    director->setDesignResolution({320, 568});
    lx::Size visible = director->getVisibleSize();

    lx::Scene* scene = lx::Scene::create();
    scene->addChild(DemoBox::create(visible, {24, 28, 48}), -1);

    DemoBox* pulse = DemoBox::create({60, 60}, {90, 160, 230});
    pulse->setName("demo-pulse");
    pulse->setAnchorPoint({0.5f, 0.5f});
    pulse->setPosition(visible.width / 2, visible.height - 120);
    // One cycle takes a second: half down to opacity 80, half back to 255.
    pulse->runAction(
        lx::act::repeatForever(lx::act::sequence({lx::act::fadeTo(0.5, 80), lx::act::fadeTo(0.5, 255)})));
    scene->addChild(pulse);

    DemoBox* slider = DemoBox::create({40, 40}, {120, 210, 120});
    slider->setName("demo-slider");
    slider->setAnchorPoint({0.5f, 0.5f});
    slider->setPosition(40, visible.height / 2);
    // With a visible width of 320 the centre travels between x = 40 and x = 280, one second each
    // way.
    slider->runAction(lx::act::repeatForever(lx::act::sequence(
        {lx::act::easeInOut(lx::act::moveTo(1.0, {visible.width - 40, visible.height / 2}), 2.0f),
         lx::act::easeInOut(lx::act::moveTo(1.0, {40, visible.height / 2}), 2.0f)})));
    scene->addChild(slider);

    addButton(scene, visible);

    // `hold S` keeps the button busy for S seconds, so scripts can see `settle` wait and give up.
    lx::Node* button = scene->getChildByName("demo-button");
    lx::Automation::addCommand("hold", [button](const std::vector<std::string>& args, std::string& error) {
        char* end = nullptr;
        double seconds = args.size() == 1 ? std::strtod(args[0].c_str(), &end) : -1;
        // The count is tested first because `end` stays null unless there is exactly one argument.
        // "2s" fails, as parsing stops at the 's'.
        if (args.size() != 1 || *end != '\0' || seconds < 0) {
            error = "'hold' takes one duration in seconds";
            return false;
        }
        button->runAction(lx::act::delay(seconds));
        return true;
    });
    // The members are JSON text, hence the quotes inside the string.
    lx::Automation::addDumpMember("screen", [](std::string& out) { out = "\"demo\""; });
    lx::Automation::addDumpMember("dialogs", [](std::string& out) { out = "[]"; });
    director->runWithScene(scene);
    return true;
}

void DemoApp::onEnterBackground() {
    lx::Director::get()->stopAnimation();
}
void DemoApp::onEnterForeground() {
    lx::Director::get()->startAnimation();
}
