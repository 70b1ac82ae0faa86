/*
 * Keeps a row of screen buttons in step with the save data and the controller's state. The
 * background is laid once, while the buttons live in a child layer that is emptied and refilled on
 * each rebuild, so anything added per rebuild must go into that layer to disappear with the next.
 * The list of reachable screens settles the slot widths, and the current state settles which
 * button is lit and inert. A tap on another button goes back to the controller as a new state.
 */
#include "shell/NavigationBar.h"

#include "data/SaveData.h"
#include "data/Strings.h"
#include "presentation/Shaders.h"
#include "presentation/SoundManager.h"
#include "shell/Constants.h"
#include "shell/FrameNames.h"
#include "shell/Sprites.h"
#include "ui/ClickMe.h"

#include "engine/core/Director.h"
#include "engine/core/Elements.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Program.h"

#include <string>

namespace {

constexpr float kIconScale = 0.8f;
constexpr float kBarBackgroundScaleX = 3.0f;
constexpr float kBestLabelFontSize = 12;

// "ui.MAP" -> "nav:map", the name the runner's dump gives a bar button.
std::string elementName(const std::string& labelKey) {
    // A key without a dot is kept whole: find gives npos, and npos + 1 wraps round to 0.
    std::string key = labelKey.substr(labelKey.find('.') + 1);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return "nav:" + key;
}

} // namespace

bool NavigationBar::init() {
    if (!lx::Layer::init()) return false;
    float W = lx::Director::get()->getVisibleSize().width;
    setContentSize(lx::Size(W, kNavigationBarHeight));
    if (lx::Sprite* background = LoadSprite(kFrame_NavBar)) {
        background->setAnchorPoint(lx::Vec2(0.5f, 0));
        float h = background->getContentSize().height;
        // Stretches the picture to the bar's height whatever its own: one 110 points tall gets
        // 0.5. A height of zero keeps the scale at 1 instead of dividing by it.
        background->setScale(kBarBackgroundScaleX, h > 0 ? kNavigationBarHeight / h : 1);
        background->setPosition(W / 2, 0);
        addChild(background);
    }
    buttons = lx::Layer::create();
    addChild(buttons);
    // Must come after the content size and the layer are set: the slots are cut from the one and
    // filled into the other.
    resetButtons();
    return true;
}

std::vector<ButtonDef> NavigationBar::currentButtons() {
    // The map is listed unconditionally, so the list is never empty and resetButtons can divide by
    // its size.
    std::vector<ButtonDef> list{{"ui.MAP", kFrame_IconMap, kState_Map}};
    if (!SaveData::getSpells().empty())
        list.push_back({"ui.SPELLBOOK", kFrame_IconSpellbook, kState_Spellbook});
    if (SaveData::isLevelComplete("10")) list.push_back({"ui.ARENA", kFrame_IconArena, kState_Arena});
    return list;
}

void NavigationBar::resetButtons() {
    buttons->removeAllChildren();
    std::vector<ButtonDef> list = currentButtons();
    lx::Size size = getContentSize();
    // Equal shares of the width: a bar 300 wide with three buttons has slots of 100 and centres at
    // 50, 150 and 250.
    float slot = size.width / float(list.size());
    GameController* controller = GameController::get();
    State current = controller ? controller->getState() : kState_Map;
    int arenaScore = SaveData::getArenaScore();

    for (size_t i = 0; i < list.size(); ++i) {
        const ButtonDef& def = list[i];
        float x = slot / 2 + slot * float(i);
        lx::Sprite* sprite = LoadSprite(def.icon);
        // A missing icon leaves a gap, since the other buttons' places depend on their index
        // alone.
        if (!sprite) continue;
        sprite->setScale(kIconScale);
        sprite->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
        sprite->setPosition(x, size.height / 2 - 3);

        // The highlight is forgotten only once its button is built. For a screen not yet reachable
        // it waits for a later rebuild.
        if (!highlight.empty() && highlight == def.labelKey) {
            if (ClickMe* marker = ClickMe::create(false)) {
                marker->setPosition(sprite->getPosition());
                buttons->addChild(marker);
            }
            highlight.clear();
        }
        // The current screen's button sits on a lit plate, so it reads as chosen rather than faded.
        if (def.state == current)
            if (lx::Sprite* plate = LoadSprite(kFrame_NavCurrent)) {
                lx::Size icon = sprite->getContentSize();
                // The plate is the icon's child, so it is centred in the icon's unscaled space and
                // shrinks along with it.
                plate->setPosition(icon.width / 2, icon.height / 2);
                sprite->addChild(plate, -1);
            }
        buttons->addChild(sprite);
        lx::Elements::add(elementName(def.labelKey), sprite);

        if (arenaScore > 0 && def.labelKey == "ui.ARENA") {
            std::string text = Strings::translate("ui.BEST") + ": " + std::to_string(arenaScore);
            if (lx::Label* best =
                    lx::Label::create(text, kFont_Body, kBestLabelFontSize, 0, lx::TextAlign::Center)) {
                best->setTextColor(lx::Color4B(255, 255, 255, 255));
                best->setPosition(x, 10);
                buttons->addChild(best);
            }
        }

        // The current screen's button gets no listener, so tapping it cannot select the same
        // screen again.
        if (def.state == current) {
            sprite->setProgramState(lx::ProgramState::create(Shaders::bright()));
            continue;
        }
        lx::TouchListener* listener = lx::TouchListener::create();
        listener->setSwallowTouches(true);
        // Copied out because def refers into the local list, which is gone by the time a tap
        // arrives.
        State target = def.state;
        listener->onBegan = [this, sprite, target](lx::Touch* touch) {
            lx::Rect box = sprite->getBoundingBox();
            // The box is relative to the buttons layer, which is not moved within the bar. Adding
            // the bar's position makes it comparable with the touch.
            box.origin += getPosition();
            if (!box.containsPoint(touch->getLocation())) return false;
            SoundManager::get()->playEffect(kSoundEffect_UISelect);
            GameController::get()->setState(target);
            return true;
        };
        sprite->addTouchListener(listener);
    }
}
