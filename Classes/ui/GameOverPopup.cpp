#include "ui/GameOverPopup.h"

#include "battle/Game.h"
#include "data/Strings.h"
#include "shell/GameController.h"
#include "ui/Dialog.h"
#include "ui/Popup.h"

#include "engine/nodes/ImageButton.h"

// Selecting the battle screen takes the popup off it and drops the battle's reference, while the
// button that asked for it is still handling its touch.
void GameOverPopup::keepUntilFrameEnds() {
    retain();
    autorelease();
}

bool GameOverPopup::init(bool retry) {
    if (!lx::Layer::init()) return false;
    // The buttons' titles draw in the battle screen's label pass: nothing drawn later covers them.
    setJoinsLabelPass(true);
    lx::ImageButton* retryButton = nullptr;
    if (retry) {
        retryButton = makeDialogButton(Strings::translate("ui.RETRY_LEVEL"), "ui.RETRY_LEVEL");
        if (!retryButton) return false;
        retryButton->onClick = [this](lx::ImageButton* button) {
            keepUntilFrameEnds();
            button->setEnabled(false);
            GameController::get()->setState(kState_Game);
            if (Game* game = Game::get()) game->restartRound();
        };
        addChild(retryButton, 1);
    }
    lx::ImageButton* returnButton =
        makeDialogButton(Strings::translate("ui.RETURN_TO_MAP"), "ui.RETURN_TO_MAP");
    if (!returnButton) return false;
    returnButton->onClick = [this](lx::ImageButton* button) {
        keepUntilFrameEnds();
        button->setEnabled(false);
        GameController::get()->setState(kState_Map);
    };
    addChild(returnButton, 1);

    lx::Size returnSize = returnButton->getContentSize();
    float width = returnSize.width + 30;
    float top = retryButton ? retryButton->getContentSize().height + 10 + 15 : 15;
    float height = top + returnSize.height + 15;

    Popup* panel = Popup::create(width, height);
    if (!panel) return false;
    panel->setPosition(-width / 2, -height / 2);
    addChild(panel, 0);
    setContentSize(lx::Size(width, height));

    if (retryButton)
        retryButton->setPosition(0, height * 0.5f - 15 - retryButton->getContentSize().height * 0.5f);
    returnButton->setPosition(0, -height * 0.5f + 15 + returnSize.height * 0.5f);
    return true;
}
