// Modal dialogs: a dimmed backdrop over the whole screen and a panel centred on the dialog's origin
// (the controller puts the origin at the screen centre). An open dialog swallows every touch. With
// tapToClose a tap closes it (only outside the panel when tapOutsideOnly); without it only the
// dialog's own buttons close it.
#pragma once

#include "engine/core/Node.h"

#include <string>

namespace lx {
class ImageButton;
struct Touch;
} // namespace lx

// The backdrop's black alpha and the hint at the bottom of the screen.
constexpr uint8_t kDialogBackdropAlpha = 180;
constexpr float kDialogHintFontSize = 18;

class Dialog : public lx::Layer {
  public:
    using lx::Layer::init;
    bool init(bool tapToClose, bool tapOutsideOnly, float width, float height);

    virtual bool onTouchBegan(lx::Touch* touch);
    virtual void onTouchMoved(lx::Touch* touch);
    virtual void onTouchEnded(lx::Touch* touch);

    bool isTapToClose() const { return tapToClose; }
    bool isTapOutsideOnly() const { return tapOutsideOnly; }
    float getPanelWidth() const { return width; }
    float getPanelHeight() const { return height; }
    // The panel in scene points: centred on the visible area.
    lx::Rect panelRect() const;

    // What the runner's dump lists for the dialog: its class and the title it shows.
    const std::string& getClassName() const { return className; }
    const std::string& getTitle() const { return title; }

  protected:
    // Adds the Popup panel of the dialog's size centred on its origin, and sets the content size.
    void addPanel();
    void describe(const std::string& dialogClass, const std::string& dialogTitle);

    bool tapToClose = false;
    bool tapOutsideOnly = false;
    float width = 0;
    float height = 0;

  private:
    std::string className = "Dialog";
    std::string title;
};

// One message and nothing else; any tap closes it.
class OneShotDialog : public Dialog {
  public:
    static OneShotDialog* create(std::string text) { return lx::createObject<OneShotDialog>(text); }
    bool init(std::string text);
};

// The image buttons every dialog and panel uses: "ui/button_up.png", pressed and disabled
// "ui/button_down.png", title in the body font at 18 points. The button is registered for the
// runner's dump as "button:" + nameKey.
lx::ImageButton* makeDialogButton(const std::string& title, const std::string& nameKey);

// What a dialog's return-to-map button does: it stops answering (a second tap during the fade-out does
// nothing), closes the dialog and selects the map.
void closeAndGoToMap(lx::ImageButton* button);
