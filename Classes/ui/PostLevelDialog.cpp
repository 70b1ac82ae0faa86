/*
 * Builds a result panel around its own origin, in one of two forms chosen by whether the round has
 * rewards. The button's caption, its target state and the middle part of the panel all follow from
 * that choice. Banner and button are made first because their heights set the panel's height, and
 * the panel itself comes last, once that height is final. A press removes the dialog and then
 * switches the game's state.
 */
#include "ui/PostLevelDialog.h"

#include "data/LevelManager.h"
#include "data/SpellManager.h"
#include "data/Strings.h"
#include "shell/Constants.h"
#include "shell/GameController.h"
#include "ui/Banner.h"
#include "ui/Dialog.h"
#include "ui/Popup.h"
#include "ui/SpellBlob.h"
#include "ui/TutorialHook.h"

#include "engine/nodes/ImageButton.h"
#include "engine/nodes/Label.h"

namespace {
constexpr float kPanelWidth = 200;
constexpr float kBannerWidth = 240;
constexpr float kTileSpacing = 90;
} // namespace

bool PostLevelDialog::init(RoundDef* round) {
    if (!lx::Layer::init() || !round) return false;
    // Its texts draw in the battle screen's label pass: nothing drawn later covers them.
    setJoinsLabelPass(true);
    // n counts the reward names, not the spells found for them, so the row keeps its full width
    // even when a name is unknown.
    int n = int(round->rewards.size());
    bool taught = n > 0;
    std::string buttonKey = taught ? "ui.SPELLBOOK" : "ui.RETURN_TO_MAP";
    State target = taught ? kState_Spellbook : kState_Map;

    Banner* banner = Banner::create(
        Strings::translate(taught ? "level.YOU_HAVE_LEARNT" : "level_end.CONGRATULATIONS"), kBannerWidth);
    lx::ImageButton* button = makeDialogButton(Strings::translate(buttonKey), buttonKey);
    if (!banner || !button) return false;
    addChild(banner, 1);
    addChild(button, 1);
    button->onClick = [this, target](lx::ImageButton*) {
        // The dialog leaves at once while its button is still handling the touch: keep it until the
        // frame ends.
        retain();
        autorelease();
        removeFromParent();
        GameController::get()->setState(target);
        if (target == kState_Map) TutorialHook::activate(kTutorialStep_Arena);
    };

    float bannerH = banner->getContentSize().height;
    float buttonH = button->getContentSize().height;
    // Three quarters of the banner lie inside the panel and one quarter sticks out above it. Below
    // it come 80 for the tile row, the button and a margin of 15.
    float H = bannerH * 3 * 0.25f + 80 + buttonH + 15;
    lx::Label* endText = lx::Label::create(Strings::translate("level_desc.10_END"), kFont_Italic, 18, 170,
                                           lx::TextAlign::Center);
    if (!taught && endText) {
        endText->setTextColor(lx::Color4B(255, 255, 255, 255));
        // The 80 kept for tiles becomes 20 plus the text's height: a text 50 high makes the panel
        // 10 lower than one with tiles.
        H = H - 60 + endText->getContentSize().height;
        endText->setPosition(0, 0);
        addChild(endText, 1);
    }

    banner->setPosition(0, H * 0.5f - bannerH * 0.25f);
    float buttonY = -H * 0.5f + 15 + buttonH * 0.5f;
    button->setPosition(0, buttonY);

    if (taught) {
        for (int k = 0; k < n; ++k) {
            Spell* spell = SpellManager::get()->getByName(round->rewards[k]);
            if (!spell) continue;
            if (SpellBlob* tile = SpellBlob::create(spell, false, false, nullptr, nullptr)) {
                // Centres the row on x = 0: two rewards stand at -45 and 45, three at -90, 0 and
                // 90.
                tile->setPosition(-45.f * float(n - 1) + kTileSpacing * float(k),
                                  buttonY + buttonH * 0.5f + 50);
                addChild(tile, 1);
            }
        }
    }

    Popup* panel = Popup::create(kPanelWidth, H);
    if (!panel) return false;
    panel->setPosition(-kPanelWidth / 2, -H / 2);
    addChild(panel, 0);
    setContentSize(lx::Size(kPanelWidth, H));
    return true;
}
