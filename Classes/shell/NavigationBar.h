// The bar along the bottom edge, shown on every screen but the battle, with one icon button per
// screen the player can reach: the map always, the spellbook once a spell is known, the arena once
// level "10" is won. Its buttons are rebuilt at every screen swap.
#pragma once

#include "shell/GameController.h"

#include "engine/core/Node.h"

#include <string>
#include <vector>

struct ButtonDef {
    std::string labelKey; // text key of the button and its identity ("ui.MAP"); never drawn
    std::string icon;     // atlas frame name
    State state;          // the screen it selects
};

constexpr float kNavigationBarHeight = 55;

class NavigationBar : public lx::Layer {
  public:
    static NavigationBar* create() { return lx::createObject<NavigationBar>(); }
    bool init() override;
    void resetButtons();

    // The buttons the bar shows now, from the save data, in display order.
    static std::vector<ButtonDef> currentButtons();

    // The next rebuild puts a tap marker on the button with this label key, then forgets it.
    void setHighlight(const std::string& labelKey) { highlight = labelKey; }
    const std::string& getHighlight() const { return highlight; }
    lx::Node* getButtons() const { return buttons; }

  private:
    std::string highlight;
    lx::Layer* buttons = nullptr;
};
