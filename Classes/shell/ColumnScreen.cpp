/*
 * Builds the frame around a screen's content and answers its two corner buttons. The layout is
 * computed first from the visible height and the right column's picture, and its scale and heights
 * then place every bar, column and button. Touches pass through a hit test and a check that the
 * controller is in kState_Game before they change the mute flag or leave for the map. The scenery
 * picture can be exchanged later, but its scale is settled by the first picture that has a size.
 */
#include "shell/ColumnScreen.h"

#include "presentation/SoundManager.h"
#include "shell/Constants.h"
#include "shell/FrameNames.h"
#include "shell/GameController.h"
#include "shell/Sprites.h"
#include "ui/GotoMapConfirmationDialog.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Elements.h"
#include "engine/input/Touch.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace {

constexpr float kButtonScale = 0.8f;
constexpr float kButtonY = 34;
constexpr float kButtonInset = 4;
constexpr double kMapButtonFadeSeconds = 0.2;
// The buttons' layer: the labels that join the screen's label pass draw just beneath it, together.
constexpr int kZ_Buttons = 10;

} // namespace

// Columns keep their size while the scenery gets its minimum; otherwise they shrink in proportion.
// For a visible height of 480 and a column of 64 by 400, only 80 would remain, so the column
// height becomes 375, the scale 0.9375, the width 60 and the scenery 105. At a height of 568 the
// scale stays 1 and the scenery gets 168. The bar heights stay 0 here; init fills them in.
layout_t ColumnScreen::computeLayout(float visibleHeight, float columnWidth, float columnHeight) {
    layout_t l;
    l.columnHeight = columnHeight;
    l.columnWidth = columnWidth;
    l.scale = 1;
    if (visibleHeight - columnHeight < kMinSceneryHeight) {
        l.columnHeight = visibleHeight - kMinSceneryHeight;
        l.scale = l.columnHeight / columnHeight;
        l.columnWidth = columnWidth * l.scale;
    }
    l.sceneryHeight = visibleHeight - l.columnHeight;
    return l;
}

bool ColumnScreen::init(std::function<bool()> confirm) {
    if (!Screen::init()) return false;
    confirmLeave = std::move(confirm);
    lx::Size visible = lx::Director::get()->getVisibleSize();
    float W = visible.width, H = visible.height;
    setContentSize(visible);
    setLabelPass(kZ_Buttons);

    rightColumn = LoadSprite(kFrame_ColumnRight);
    topBar = LoadSprite(kFrame_BarTop);
    lx::Sprite* bottomBar = LoadSprite(kFrame_BarBottom);
    lx::Sprite* leftColumn = LoadSprite(kFrame_ColumnLeft);
    mapButton = LoadSprite(kFrame_IconMap);
    muteButton = LoadSprite(kFrame_IconSpeaker);
    // Without its first picture the scenery stays empty until a screen gives it one; the frame stands.
    background = LoadBackground("bg_graveyard1.png");
    if (!background) background = lx::Sprite::create();
    // One missing piece of the frame fails the whole init, before anything has been added as a
    // child. The smoke further down is optional and is simply left out.
    if (!rightColumn || !topBar || !bottomBar || !leftColumn || !mapButton || !muteButton || !background)
        return false;

    lx::Size column = rightColumn->getContentSize();
    float topBarHeight = topBar->getContentSize().height;
    float bottomBarHeight = bottomBar->getContentSize().height;
    // This has to come before coverScenery and all placing below, which read the layout. The right
    // column alone is measured; the left one is drawn with the same scale.
    layout = computeLayout(H, column.width, column.height);
    float s = layout.scale;
    float T = layout.columnHeight;

    background->setAnchorPoint(lx::Vec2(0.5f, 0));
    coverScenery();
    background->setPosition(W / 2, T);
    addChild(background, 0);

    addChild(lx::ColorLayer::create(lx::Color4B(kColor_Column, 255), W, T), 0);

    topBar->setAnchorPoint(lx::Vec2(0.5f, 1));
    topBar->setPosition(W / 2, T);
    topBar->setScale(s);
    addChild(topBar, 1);
    layout.topBarHeight = topBarHeight * s;

    bottomBar->setAnchorPoint(lx::Vec2(0.5f, 0));
    bottomBar->setPosition(W / 2, 0);
    bottomBar->setScale(s);
    addChild(bottomBar, 1);
    layout.bottomBarHeight = bottomBarHeight * s;

    rightColumn->setAnchorPoint(lx::Vec2(1, 1));
    // Hung from the top of the lower area, the scaled column is exactly T high and so reaches down
    // to the screen's bottom edge.
    rightColumn->setPosition(W, T);
    rightColumn->setScale(s);
    addChild(rightColumn, 5);

    leftColumn->setAnchorPoint(lx::Vec2(0, 1));
    leftColumn->setPosition(0, T);
    leftColumn->setScale(s);
    addChild(leftColumn, 5);

    if (lx::Sprite* smoke = LoadSprite(kFrame_Smoke)) {
        smoke->setAnchorPoint(lx::Vec2(0.5f, 1));
        smoke->setPosition(W / 2, T);
        addChild(smoke, 20);
    }

    mapButton->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
    mapButton->setScale(kButtonScale * s);
    // Both buttons stand over the columns' feet, but never so far out that the screen's edge cuts
    // off part of the picture.
    float mapHalf = mapButton->getContentSize().width * kButtonScale * s / 2;
    // With W 320, a column width of 60 and scale 1, the column's foot suggests 294. A picture 50
    // wide has a half width of 20 and stays at 294; one 80 wide has 32 and is pulled in to 288.
    mapButton->setPosition(std::min(W - layout.columnWidth / 2 + kButtonInset, W - mapHalf), kButtonY * s);
    addChild(mapButton, kZ_Buttons);
    mapButton->addTouchListener(lx::TouchListener::createSwallowing(
        [this](lx::Touch* touch) { return onMapButtonTouch(touch->getLocation()); }));
    lx::Elements::add("button:map", mapButton);

    muteButton->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
    muteButton->setScale(kButtonScale * s);
    float muteHalf = muteButton->getContentSize().width * kButtonScale * s / 2;
    // The mirror image of the map button: max keeps the picture's left edge from going below 0.
    muteButton->setPosition(std::max(layout.columnWidth / 2 - kButtonInset, muteHalf), kButtonY * s);
    addChild(muteButton, kZ_Buttons);
    muteButton->addTouchListener(lx::TouchListener::createSwallowing(
        [this](lx::Touch* touch) { return onMuteButtonTouch(touch->getLocation()); }));
    lx::Elements::add("button:mute", muteButton);
    return true;
}

bool ColumnScreen::onMapButtonTouch(lx::Vec2 location) {
    // The button's bounding box is in this screen's coordinates, as the button is its direct
    // child, so the touch is converted to them first.
    if (!mapButton->getBoundingBox().containsPoint(convertToNodeSpace(location))) return false;
    return pressMapButton();
}

bool ColumnScreen::pressMapButton() {
    GameController* controller = GameController::get();
    if (!mapButtonVisible || !controller || controller->getState() != kState_Game) return false;
    SoundManager::get()->playEffect(kSoundEffect_UISelect);
    // An empty confirmLeave is never called, since calling an empty std::function throws; the map
    // then opens without a question.
    if (confirmLeave && confirmLeave())
        controller->pushDialog(GotoMapConfirmationDialog::create());
    else
        controller->setState(kState_Map);
    return true;
}

// Mirrors the conditions under which the touch handlers refuse a press, so a change to either
// belongs in both. Any node other than the two buttons gives false.
bool ColumnScreen::isInertButton(const lx::Node* node) const {
    if (node != mapButton && node != muteButton) return false;
    GameController* controller = GameController::get();
    if (!controller || controller->getState() != kState_Game) return true;
    return node == mapButton && !mapButtonVisible;
}

bool ColumnScreen::onMuteButtonTouch(lx::Vec2 location) {
    GameController* controller = GameController::get();
    if (!controller || controller->getState() != kState_Game) return false;
    if (!muteButton->getBoundingBox().containsPoint(convertToNodeSpace(location))) return false;
    // Toggling comes before the click sound: unmuting is heard, while muting is silent because
    // playEffect already sees the flag.
    SoundManager::get()->toggleMute();
    SoundManager::get()->playEffect(kSoundEffect_UISelect);
    showMuteState();
    return true;
}

void ColumnScreen::showMuteState() {
    const char* frame = SoundManager::get()->getMute() ? kFrame_IconSpeakerCross : kFrame_IconSpeaker;
    // When the frame does not load, the button keeps its former picture although the mute state
    // has changed.
    if (lx::SpriteFrame* f = LoadSpriteFrame(frame)) muteButton->setSpriteFrame(f);
}

void ColumnScreen::onSelect() {
    // The mute flag is shared through SoundManager while each screen has its own button, so the
    // picture may be out of date when the screen is shown again.
    showMuteState();
}

void ColumnScreen::setMapButtonVisible(bool visible) {
    // The flag changes at once, so presses are refused or accepted from now on, not from the end
    // of the fade.
    mapButtonVisible = visible;
    // Ends a fade still running, which would otherwise pull the opacity the other way.
    mapButton->stopAllActions();
    mapButton->runAction(lx::act::fadeTo(kMapButtonFadeSeconds, visible ? 255 : 0));
}

void ColumnScreen::setBackground(const std::string& file, BackgroundDecode decode) {
    // A texture that does not load leaves the old picture standing.
    if (lx::Texture* texture = LoadBackgroundTexture(file, decode)) background->setTexture(texture);
    coverScenery();
}

// The scenery covers its box (plus 5 points that slip under the top bar) without distortion. The
// scale is taken once, from the first picture it shows, and kept when the battle changes pictures.
void ColumnScreen::coverScenery() {
    lx::Size picture = background->getContentSize();
    // An empty picture returns before the flag is set, so the first real one given to
    // setBackground still gets its scale.
    if (sceneryCovered || picture.width <= 0 || picture.height <= 0) return;
    sceneryCovered = true;
    // The larger ratio covers both directions. A 256 by 128 picture on a box 320 wide with 105 of
    // scenery gives 1.25 and about 0.86, so 1.25 is used and the surplus height overflows.
    background->setScale(
        std::max(getContentSize().width / picture.width, (layout.sceneryHeight + 5) / picture.height));
}
