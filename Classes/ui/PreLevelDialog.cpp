/*
 * Measures its texts and button first, derives the dialog's height from them, and only then
 * initialises the Dialog base with that size. The parts are placed around the centre, from the
 * banner downwards and from the button upwards, and are attached last. Pressing the button hands
 * the level to the GameController, so the level must outlive the dialog.
 */
#include "ui/PreLevelDialog.h"

#include "data/LevelManager.h"
#include "data/SaveData.h"
#include "data/SpellManager.h"
#include "data/Strings.h"
#include "presentation/SoundManager.h"
#include "shell/Constants.h"
#include "shell/GameController.h"
#include "ui/Banner.h"
#include "ui/SpellBlob.h"

#include "engine/core/Director.h"
#include "engine/nodes/ImageButton.h"
#include "engine/nodes/Label.h"

#include <string>

namespace {
constexpr float kRewardSpacing = 80;
} // namespace

bool PreLevelDialog::init(RoundDef* level) {
    if (!level) return false;
    const std::string& n = level->name;
    float w = lx::Director::get()->getVisibleSize().width - 50;

    Banner* banner = Banner::create(Strings::translate("level_name." + n), w + 25);
    lx::Label* description = lx::Label::create(Strings::translate("level_desc." + n), kFont_Italic, 18,
                                               w - 30, lx::TextAlign::Center);
    if (!banner || !description) return false;
    description->setTextColor(lx::Color4B(255, 255, 255, 255));

    int best = SaveData::isLevelComplete(n);
    lx::Label* bestLabel = nullptr;
    // The result doubles as the flag: below 1 there is no label and no space is kept for it. A
    // label that could not be made is treated the same way.
    if (best >= 1) {
        bestLabel = lx::Label::create(Strings::translate("level.PREVIOUS_BEST", {std::to_string(best)}),
                                      kFont_Body, 18, 0, lx::TextAlign::Center);
        if (bestLabel) bestLabel->setTextColor(lx::Color4B(255, 255, 255, 255));
    }

    lx::ImageButton* play = makeDialogButton(Strings::translate("ui.PLAY"), "ui.PLAY");
    if (!play) return false;
    play->onClick = [level](lx::ImageButton* button) {
        // Disabled at once, so that a second press cannot start the round again.
        button->setEnabled(false);
        SoundManager::get()->playEffect(kSoundEffect_UISelect);
        GameController::get()->startRound(level);
    };

    float bannerH = banner->getContentSize().height;
    float descH = description->getContentSize().height;
    float buttonH = play->getContentSize().height;
    float bestH = bestLabel ? bestLabel->getContentSize().height : 0;
    // With no rewards the gap under the description is 10 instead of 80, and a best result adds
    // its own height plus 5. Any change to the offsets below has to be matched here, or the parts
    // overlap or leave the panel.
    float h = 0.75f * bannerH + 8 + descH + (level->rewards.empty() ? 10 : 80) + (bestLabel ? bestH + 5 : 0) +
              buttonH + 20;

    if (!Dialog::init(true, true, w, h)) return false;
    addPanel();
    describe("PreLevelDialog", Strings::translate("level_name." + n));

    float bannerY = h / 2 - bannerH / 4;
    float descY = bannerY - 8 - bannerH / 2 - descH / 2;
    banner->setPosition(0, bannerY);
    description->setPosition(0, descY);
    play->setPosition(0, -h / 2 + 20 + buttonH / 2);
    if (bestLabel) bestLabel->setPosition(0, -h / 2 + 20 + buttonH + bestH / 2 + 12);

    // Centres the row for all the reward names: two rewards stand at -40 and 40.
    float x = -40.f * float(int(level->rewards.size()) - 1);
    for (const std::string& reward : level->rewards) {
        Spell* spell = SpellManager::get()->getByName(reward);
        // An unknown reward does not advance x, so the next tile moves up into its place and the
        // row ends short on the right.
        if (!spell) continue;
        if (SpellBlob* tile = SpellBlob::create(spell, false, false, nullptr, nullptr)) {
            tile->setPosition(x, descY - descH / 2 - 30);
            addChild(tile, 1);
        }
        x += kRewardSpacing;
    }

    addChild(banner, 1);
    addChild(description, 1);
    if (bestLabel) addChild(bestLabel, 1);
    addChild(play);
    return true;
}
