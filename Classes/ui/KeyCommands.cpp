/*
 * Turns key presses into game actions through one handler. Escape goes to back(), which pops a
 * dialog first and otherwise acts by the controller's state; mute goes to toggleMute(). The
 * automation command calls Keys::press instead of the actions, so a script takes the same route as
 * a key.
 */
#include "ui/KeyCommands.h"

#include "presentation/SoundManager.h"
#include "shell/ColumnScreen.h"
#include "shell/GameController.h"

#include "engine/core/Automation.h"
#include "engine/input/Keys.h"

namespace {

bool back(GameController& controller) {
    if (!controller.getDialogs().empty()) {
        SoundManager::get()->playEffect(kSoundEffect_UIBack);
        controller.popDialog();
        return true;
    }
    switch (controller.getState()) {
    // Nothing lies behind the map, so the press is reported as not handled.
    case kState_Map:
        return false;
    case kState_Game: {
        auto* battle = dynamic_cast<ColumnScreen*>(controller.getScreen(kState_Game));
        return battle && battle->pressMapButton();
    }
    default:
        SoundManager::get()->playEffect(kSoundEffect_UISelect);
        controller.setState(kState_Map);
        return true;
    }
}

bool toggleMute(GameController& controller) {
    SoundManager::get()->toggleMute();
    // Column screens other than the current one are refreshed too, so none shows a stale mute
    // state when selected later.
    for (State s : {kState_Game, kState_Spellbook, kState_Arena})
        if (auto* screen = dynamic_cast<ColumnScreen*>(controller.getScreen(s))) screen->showMuteState();
    return true;
}

} // namespace

void InstallKeyCommands() {
    lx::Keys::setHandler([](lx::Key key) {
        GameController* controller = GameController::get();
        if (!controller) return false;
        return key == lx::Key::Escape ? back(*controller) : toggleMute(*controller);
    });
    lx::Automation::addCommand("key", [](const std::vector<std::string>& args, std::string& error) {
        if (args.size() != 1 || (args[0] != "escape" && args[0] != "m")) {
            error = "key takes one of: escape, m";
            return false;
        }
        lx::Keys::press(args[0] == "escape" ? lx::Key::Escape : lx::Key::M);
        // One tick lets the game react before the command returns.
        if (lx::Automation::runTicks) lx::Automation::runTicks(1);
        return true;
    });
}
