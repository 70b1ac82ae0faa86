/*
 * Builds the options panel from rows that read and write PlayerOptions directly, so the dialog
 * keeps no copy of the settings. init() places the fixed buttons, then adds the volume row and
 * four rows made by addRow(), each given one function to read its value and one to change it.
 * rowY() sets the height of every row. onEnter() and onExit() pause and resume the battle's
 * displays as a pair.
 */
#include "ui/OptionsDialog.h"

#include "data/PlayerOptions.h"
#include "data/Strings.h"
#include "presentation/SoundManager.h"
#include "shell/Constants.h"
#include "shell/GameController.h"

#include "engine/core/Director.h"
#include "engine/nodes/ImageButton.h"
#include "engine/nodes/Label.h"

#include <algorithm>
#include <iterator>

namespace {

// The original two buttons keep their distance from the panel's top whatever the rows add below.
constexpr float kMuteFromTop = 230;
constexpr float kReturnFromTop = 270;
constexpr float kFirstRowFromTop = 74;
constexpr float kRowInset = 18;
constexpr float kValueButtonScale = 0.6f;
constexpr float kRowButtonHeightScale = 0.85f;
constexpr float kVolumeButtonScale = 0.3f;
constexpr int kVolumeStep = 10;

std::string onOff(bool on) {
    return Strings::translate(on ? "options.ON" : "options.OFF");
}

std::string speedName(int speed) {
    // The number becomes part of the key, so every nonzero speed in PlayerOptions::kSpeeds needs
    // its own string: 2 looks up "options.SPEED_X2".
    return Strings::translate(speed == 0 ? "options.SPEED_INSTANT"
                                         : "options.SPEED_X" + std::to_string(speed));
}

// The speed after `speed` in the order x1, x2, x4, instant, then round again.
int nextSpeed(int speed) {
    const int* begin = std::begin(PlayerOptions::kSpeeds);
    const int* end = std::end(PlayerOptions::kSpeeds);
    const int* it = std::find(begin, end, speed);
    // A speed that is not in the list goes to the first entry, just as the last one does.
    return it == end || it + 1 == end ? *begin : *(it + 1);
}

void showTitle(lx::ImageButton* button, const std::string& text) {
    button->setTitle(text, kFont_Body, 18);
}

} // namespace

// Measured from the panel's centre, with y pointing up. At a height of 338 the half is 169, so
// rows 0 to 3 are at 95, 57, 19 and -19. The mute and return buttons take -61 and -101, and row 4
// follows one row height lower at -139.
float OptionsDialog::rowY(int index) const {
    if (index >= kRowsAbove) return height / 2 - kReturnFromTop - kRowHeight * (index - kRowsAbove + 1);
    return height / 2 - kFirstRowFromTop - kRowHeight * index;
}

bool OptionsDialog::init() {
    float w = lx::Director::get()->getVisibleSize().width - 50;
    float h = panelHeight();
    lx::Label* title =
        lx::Label::create(Strings::translate("ui.OPTIONS"), kFont_Heading, 32, 0, lx::TextAlign::Center);
    lx::ImageButton* mute = makeDialogButton("toggle mute", "toggle mute");
    lx::ImageButton* leave = makeDialogButton(Strings::translate("ui.RETURN_TO_MAP"), "ui.RETURN_TO_MAP");
    // Checked before Dialog::init, so a missing piece fails before any of the panel is built.
    if (!title || !mute || !leave) return false;
    if (!Dialog::init(true, true, w, h)) return false;
    addPanel();
    describe("OptionsDialog", Strings::translate("ui.OPTIONS"));

    title->setTextColor(lx::Color4B(0, 0, 0, 255));
    title->setPosition(0, h / 2 - 32);
    addChild(title, 1);

    mute->setPosition(0, h / 2 - kMuteFromTop);
    mute->onClick = [](lx::ImageButton*) {
        // Toggled before the sound is played, so the sound is subject to the new mute state.
        SoundManager::get()->toggleMute();
        SoundManager::get()->playEffect(kSoundEffect_UISelect);
    };
    addChild(mute, 1);

    leave->setPosition(0, h / 2 - kReturnFromTop);
    leave->onClick = closeAndGoToMap;
    addChild(leave, 1);

    // The rows are laid out from the dialog's width and height, so they come after Dialog::init.
    // The chain stops at the first row that cannot be made, and init() then fails. The indexes
    // must stay distinct and in step with kRowsAbove and panelHeight(), or rows would overlap or
    // leave the panel.
    return addVolumeRow(0) &&
           addRow(
               1, "options.SPEED", "options.SPEED", [] { return speedName(PlayerOptions::speed()); },
               [] { PlayerOptions::setSpeed(nextSpeed(PlayerOptions::speed())); }) &&
           addRow(
               2, "options.TAP_CHAIN", "options.TAP_CHAIN", [] { return onOff(PlayerOptions::tapChain()); },
               [] { PlayerOptions::setTapChain(!PlayerOptions::tapChain()); }) &&
           addRow(
               3, "options.LONG_PRESS", "options.LONG_PRESS",
               [] { return onOff(PlayerOptions::longPress()); },
               [] { PlayerOptions::setLongPress(!PlayerOptions::longPress()); }) &&
           addRow(
               4, "options.REDUCED_MOTION", "options.REDUCED_MOTION",
               [] { return onOff(PlayerOptions::reducedMotion()); },
               [] { PlayerOptions::setReducedMotion(!PlayerOptions::reducedMotion()); });
}

// value is called once for the first title and again after each change, so the button shows what
// the option now holds. Both functions are copied into the click handler, which outlives this
// call.
bool OptionsDialog::addRow(int index, const std::string& labelKey, const std::string& nameKey,
                           std::function<std::string()> value, std::function<void()> change) {
    lx::Label* label =
        lx::Label::create(Strings::translate(labelKey), kFont_Body, 18, 0, lx::TextAlign::Left);
    lx::ImageButton* button = makeDialogButton(value(), nameKey);
    if (!label || !button) return false;
    label->setTextColor(lx::Color4B(255, 255, 255, 255));
    label->setAnchorPoint(lx::Vec2(0, 0.5f));
    label->setPosition(-width / 2 + kRowInset, rowY(index));
    addChild(label, 1);

    button->setScale(kValueButtonScale, kRowButtonHeightScale);
    // The title inherits the button's scale, and the inverse brings it back to full size without
    // distortion: 0.6 * (1 / 0.6) = 1.
    button->getTitleLabel()->setScale(1 / kValueButtonScale, 1 / kRowButtonHeightScale);
    // The position is the button's centre, so half the drawn width keeps its right edge on the
    // inset: 150 points wide gives 45.
    float half = button->getContentSize().width * kValueButtonScale / 2;
    button->setPosition(width / 2 - kRowInset - half, rowY(index));
    button->onClick = [value, change](lx::ImageButton* b) {
        // The change comes first, so that both the sound and value() follow the new setting.
        change();
        SoundManager::get()->playEffect(kSoundEffect_UISelectMinor);
        showTitle(b, value());
        // Set again along with the new title, so the text keeps its full size after a tap.
        b->getTitleLabel()->setScale(1 / kValueButtonScale, 1 / kRowButtonHeightScale);
    };
    addChild(button, 1);
    return true;
}

// Lays the row out from the right edge inward: plus button, percentage, minus button. The
// percentage has 30 points on each side of its centre. With a panel 270 wide and buttons 150 wide
// before scaling, buttonWidth is 45 and right is 117, which puts the centres at 94.5, 42 and
// -10.5.
bool OptionsDialog::addVolumeRow(int index) {
    lx::Label* label =
        lx::Label::create(Strings::translate("options.VOLUME"), kFont_Body, 18, 0, lx::TextAlign::Left);
    lx::Label* percent = lx::Label::create("", kFont_Body, 18, 0, lx::TextAlign::Center);
    lx::ImageButton* down = makeDialogButton("-", "options.VOLUME_DOWN");
    lx::ImageButton* up = makeDialogButton("+", "options.VOLUME_UP");
    if (!label || !percent || !down || !up) return false;
    label->setTextColor(lx::Color4B(255, 255, 255, 255));
    label->setAnchorPoint(lx::Vec2(0, 0.5f));
    label->setPosition(-width / 2 + kRowInset, rowY(index));
    addChild(label, 1);

    float buttonWidth = up->getContentSize().width * kVolumeButtonScale;
    float right = width / 2 - kRowInset;
    auto place = [&](lx::ImageButton* b, float x) {
        b->setScale(kVolumeButtonScale, kRowButtonHeightScale);
        b->getTitleLabel()->setScale(1 / kVolumeButtonScale, 1 / kRowButtonHeightScale);
        b->setPosition(x, rowY(index));
        addChild(b, 1);
    };
    place(up, right - buttonWidth / 2);
    float percentX = right - buttonWidth - 30;
    place(down, percentX - 30 - buttonWidth / 2);
    percent->setTextColor(lx::Color4B(255, 255, 255, 255));
    percent->setPosition(percentX, rowY(index));
    addChild(percent, 1);

    // Reads the volume back from PlayerOptions rather than working it out here, so the label shows
    // the value actually held. The label is a child of this dialog, like the buttons whose
    // handlers keep the pointer.
    auto show = [percent] { percent->setString(std::to_string(PlayerOptions::volume()) + "%"); };
    show();
    down->onClick = [show](lx::ImageButton*) {
        PlayerOptions::setVolume(PlayerOptions::volume() - kVolumeStep);
        // Played after the volume is set, so the player hears the new level at once.
        SoundManager::get()->playEffect(kSoundEffect_UISelectMinor);
        show();
    };
    up->onClick = [show](lx::ImageButton*) {
        PlayerOptions::setVolume(PlayerOptions::volume() + kVolumeStep);
        SoundManager::get()->playEffect(kSoundEffect_UISelectMinor);
        show();
    };
    return true;
}

void OptionsDialog::onEnter() {
    Dialog::onEnter();
    GameController* controller = GameController::get();
    // The flag records that this dialog made the pause, so entering twice without an exit does not
    // pause twice.
    if (!pausedBattle && controller && controller->getState() == kState_Game) {
        pausedBattle = true;
        lx::Director::get()->pauseDisplays();
    }
}

void OptionsDialog::onExit() {
    // Tests the flag and not the controller's state, which may already be the map when the dialog
    // closes through the return button. Testing the state could leave the displays paused.
    if (pausedBattle) {
        pausedBattle = false;
        lx::Director::get()->resumeDisplays();
    }
    Dialog::onExit();
}
