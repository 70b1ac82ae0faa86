/*
 * Builds a one-button panel sized to its translated question and leaves the button's tap to
 * closeAndGoToMap.
 */
#include "ui/GotoMapConfirmationDialog.h"

#include "data/Strings.h"
#include "shell/Constants.h"

#include "engine/nodes/ImageButton.h"
#include "engine/nodes/Label.h"

bool GotoMapConfirmationDialog::init() {
    lx::Label* question =
        lx::Label::create(Strings::translate("ui.ARE_YOU_SURE"), kFont_Body, 18, 180, lx::TextAlign::Center);
    lx::ImageButton* go = makeDialogButton("Go to map", "Go to map");
    if (!question || !go) return false;
    // The question is made before Dialog::init because the panel's height comes from its own: 40
    // points of text give a panel of 115.
    float h = question->getContentSize().height + 50 + 25;
    if (!Dialog::init(true, true, 200, h)) return false;
    addPanel();
    describe("GotoMapConfirmationDialog", Strings::translate("ui.ARE_YOU_SURE"));
    question->setPosition(0, 25);
    addChild(question, 1);
    go->setPosition(0, 30 - h / 2);
    go->onClick = closeAndGoToMap;
    addChild(go, 1);
    return true;
}
