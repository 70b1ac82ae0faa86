/*
 * Hooks the screens into the automation runner through callbacks that ask the GameController for
 * its state when they are called. An element counts as usable if no dialog in front blocks it and
 * its own screen does not call it inert. The dump callbacks append JSON values straight to the
 * runner's output string, so their text has to be escaped here. A missing controller is tolerated
 * throughout.
 */
#include "ui/ScreenAutomation.h"

#include "shell/ColumnScreen.h"
#include "shell/GameController.h"
#include "ui/Dialog.h"

#include "engine/core/Automation.h"
#include "engine/core/Node.h"

#include <cstdio>

namespace {

// Appends text as a quoted JSON string. Bytes from 0x20 up, apart from the quote and the
// backslash, pass through unchanged, so UTF-8 text stays as it is.
void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    // Unsigned, because with a signed char the bytes of UTF-8 sequences would be negative and land
    // in the control character branch.
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += char(c);
            }
        }
    }
    out += '"';
}

// A dialog in the scene swallows every touch, also while it fades out after being closed: only the
// front-most one and what it holds can be tapped.
bool reachableBehindDialogs(lx::Node* node) {
    GameController* controller = GameController::get();
    if (!controller) return true;
    lx::Node* front = nullptr;
    for (lx::Node* child : controller->getScene()->getChildren())
        if (dynamic_cast<Dialog*>(child) && child->isVisible()) front = child;
    if (!front) return true;
    for (lx::Node* n = node; n; n = n->getParent())
        if (n == front) return true;
    return false;
}

// The nearest ColumnScreen above the node decides. A node with none above it, such as one inside a
// dialog added to the scene, is accepted.
bool answersOnItsScreen(lx::Node* node) {
    for (lx::Node* n = node->getParent(); n; n = n->getParent())
        if (auto* frame = dynamic_cast<ColumnScreen*>(n)) return !frame->isInertButton(node);
    return true;
}

} // namespace

void registerScreenAutomation() {
    lx::Automation::addElementCheck("screens", [](lx::Node* node, lx::Vec2) {
        return reachableBehindDialogs(node) && answersOnItsScreen(node);
    });
    lx::Automation::addDumpMember("screen", [](std::string& out) {
        GameController* controller = GameController::get();
        appendJsonString(out, controller ? GameController::stateName(controller->getState()) : "");
    });
    lx::Automation::addDumpMember("dialogs", [](std::string& out) {
        out += '[';
        if (GameController* controller = GameController::get()) {
            bool first = true;
            for (Dialog* dialog : controller->getDialogs()) {
                // The comma goes before every entry but the first, so an empty list gives [] and
                // two dialogs are parted by one comma.
                if (!first) out += ',';
                first = false;
                out += "{\"class\":";
                appendJsonString(out, dialog->getClassName());
                out += ",\"title\":";
                appendJsonString(out, dialog->getTitle());
                out += '}';
            }
        }
        out += ']';
    });
    lx::Automation::addBusyCheck("screens", []() -> std::string {
        GameController* controller = GameController::get();
        if (controller && controller->isFading()) return "a screen or dialog fade";
        return "";
    });
}
