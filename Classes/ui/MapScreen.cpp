/*
 * Shows the map through a clipped window and turns touches into scrolling or a level choice.
 * init() works downward from the logo to place the rollers, and derives both the window and the
 * scroll limits from them. A touch remembers the open node under it, each move shifts the map and
 * turns the rollers, and the lift opens the level if the finger ended near its start.
 */
#include "ui/MapScreen.h"

#include "data/LevelManager.h"
#include "presentation/SoundManager.h"
#include "shell/FrameNames.h"
#include "shell/GameController.h"
#include "shell/NavigationBar.h"
#include "shell/Sprites.h"
#include "ui/MapScroll.h"
#include "ui/OptionsButton.h"

#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/nodes/ClipNode.h"
#include "engine/nodes/Sprite.h"

#include <cmath>
#include <string>

namespace {

constexpr float kLogoScale = 0.5f;
constexpr float kLogoTopMargin = 20;
constexpr float kRollerGap = 10;

void showRollerFrame(lx::Sprite* roller, int frame) {
    if (lx::SpriteFrame* f = LoadSpriteFrame(MapScrollFrameName(frame))) roller->setSpriteFrame(f);
}

// One phase lasts two points of scrolling. C++ remainders keep the sign of the dividend, so 4 is
// added to keep the result in 0..3: a scrollY of -3 gives k = -1, then 3.
int rollerPhase(float scrollY) {
    int k = int(scrollY / 2); // truncated toward zero
    return ((k % 4) + 4) % 4;
}

} // namespace

// Counts down while the bottom roller counts up: phase 0 gives frames 4 and 1, phase 3 gives 1 and
// 4.
int MapScreen::topRollerFrame(float scrollY) {
    return 4 - rollerPhase(scrollY);
}

int MapScreen::bottomRollerFrame(float scrollY) {
    return rollerPhase(scrollY) + 1;
}

bool MapScreen::init() {
    if (!Screen::init()) return false;
    lx::Size visible = lx::Director::get()->getVisibleSize();
    float W = visible.width, H = visible.height;

    lx::Sprite* logo = LoadSprite(kFrame_Logo);
    topRoller = LoadSprite(MapScrollFrameName(1));
    bottomRoller = LoadSprite(MapScrollFrameName(1));
    scroll = MapScroll::create();
    if (!logo || !topRoller || !bottomRoller || !scroll) return false;

    float logoHeight = logo->getContentSize().height;
    logo->setScale(kLogoScale);
    logo->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
    // The logo is drawn at half size, so a quarter of its full height is half of what is seen.
    float logoY = H - logoHeight / 4 - kLogoTopMargin;
    logo->setPosition(W / 2, logoY);
    addChild(logo);

    float R = topRoller->getContentSize().height;
    topRollerY = (logoY - logoHeight / 4) - R / 2 - kRollerGap;
    bottomRollerY = R / 2 + kNavigationBarHeight + kRollerGap;

    float N = scroll->getContentSize().height;
    // The map is centred on its position, so at this limit its lower edge lies on the bottom
    // roller's centre.
    maxScrollY = bottomRollerY + N / 2;
    float windowHeight = topRollerY - bottomRollerY;
    // At this limit the map's upper edge is 5 points above the top roller's lower edge. With N =
    // 1000, R = 20 and rollers at 50 and 350, the limits are 550 and -155, and the upper edge
    // stops at 345.
    minScrollY = maxScrollY - (N - windowHeight) - R / 2 + 5;

    // windowRect() reads both roller positions, so they must be set by now.
    window = lx::ClipNode::create(windowRect());
    window->setContentSize(getContentSize());
    window->addChild(scroll);
    lx::TouchListener* listener = lx::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](lx::Touch* touch) { return onTouchBegan(touch); };
    listener->onMoved = [this](lx::Touch* touch) { onTouchMoved(touch); };
    listener->onEnded = [this](lx::Touch* touch) { onTouchEnded(touch); };
    window->addTouchListener(listener);

    scroll->setPosition(W / 2, maxScrollY);
    topRoller->setPosition(W / 2, topRollerY);
    bottomRoller->setPosition(W / 2, bottomRollerY);
    addChild(window);
    addChild(topRoller);
    addChild(bottomRoller);
    addOptionsButton(this);
    return true;
}

lx::Rect MapScreen::windowRect() const {
    float W = lx::Director::get()->getVisibleSize().width;
    float windowHeight = topRollerY - bottomRollerY;
    return lx::Rect(W / 2 - kMapWindowWidth / 2, (topRollerY + bottomRollerY) / 2 - windowHeight / 2,
                    kMapWindowWidth, windowHeight);
}

void MapScreen::onSelect() {
    refreshNodes();
}

void MapScreen::refreshNodes() {
    scroll->refreshNodes();
}

bool MapScreen::onTouchBegan(lx::Touch* touch) {
    if (!windowRect().containsPoint(touch->getLocation())) return false;
    // Cleared here because a drag leaves the last pressed level set.
    pressedLevel = nullptr;
    for (auto& [level, node] : scroll->getNodes()) {
        if (!MapScroll::isUnlocked(level)) continue;
        lx::Rect box = node->getBoundingBox();
        // Node boxes are relative to the map, so its scroll position is added before comparing
        // with the touch.
        box.origin += scroll->getPosition();
        if (box.containsPoint(touch->getLocation())) {
            pressedLevel = level;
            break;
        }
    }
    // Claimed even when no node was hit, so the map can be dragged from anywhere in the window.
    return true;
}

void MapScreen::onTouchMoved(lx::Touch* touch) {
    // Each move adds to the clamped position, so after pulling past a limit the map follows as
    // soon as the finger turns back.
    float y = scroll->getPositionY() + touch->getDelta().y;
    if (y > maxScrollY)
        y = maxScrollY;
    else if (y < minScrollY)
        y = minScrollY;
    scroll->setPositionY(y);
    showRollerFrame(topRoller, topRollerFrame(y));
    showRollerFrame(bottomRoller, bottomRollerFrame(y));
}

void MapScreen::onTouchEnded(lx::Touch* touch) {
    // Only the distance between start and end counts: 4.9 points is a tap, 5 is not.
    if (touch->getLocation().distance(touch->getStartLocation()) < kMapTapSlop && pressedLevel) {
        RoundDef* level = pressedLevel;
        pressedLevel = nullptr;
        SoundManager::get()->playEffect(kSoundEffect_UISelect);
        GameController::get()->showPreLevelDialog(level);
    }
}
