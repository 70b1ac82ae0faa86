// The frame shared by the battle, the spellbook and the arena entry screen: a scenery picture above,
// and below it a dark area between two columns and two bars, with a mute button in the bottom-left
// corner and a back-to-map button in the bottom-right. Both buttons answer only while the battle is
// the current screen; elsewhere they are drawn but inert.
#pragma once

#include "shell/Backgrounds.h"
#include "shell/Screen.h"

#include "engine/core/Types.h"

#include <functional>
#include <string>

namespace lx {
class Node;
class Sprite;
class TouchListener;
} // namespace lx

// Where the frame put things, in design points. The battle places the board and the figures by it.
struct layout_t {
    float scale = 1;           // applied to the frame's sprites; below 1 only when the columns shrink
    float columnHeight = 0;    // height of the lower area, from the bottom of the screen
    float columnWidth = 0;     // one side column, scaled
    float topBarHeight = 0;    // scaled
    float bottomBarHeight = 0; // scaled
    float sceneryHeight = 0;   // visible height - columnHeight
    lx::Vec2 meleePoint;       // set by the battle; (0, 0) until then
};

// The scenery area is never shorter than this, whatever the screen's shape.
constexpr float kMinSceneryHeight = 105;

class ColumnScreen : public Screen {
  public:
    // confirmLeave may be empty; when set, the map button asks it whether leaving needs confirmation.
    using Screen::init;
    bool init(std::function<bool()> confirmLeave);
    // Shows the mute state on the mute button. Subclasses call it first from their own onSelect.
    void onSelect() override;
    void setMapButtonVisible(bool visible);
    bool isMapButtonVisible() const { return mapButtonVisible; }
    // What a tap on the visible map button of the battle does (asking first when leaving needs it);
    // false when the button would not answer now.
    bool pressMapButton();
    // Shows the mute state on the mute button.
    void showMuteState();
    // Replaces the scenery picture's texture, keeping its position and scale; a battle about to show
    // it asks for its pixels now.
    void setBackground(const std::string& file, BackgroundDecode decode = BackgroundDecode::WhenDrawn);
    layout_t getLayout() const { return layout; }
    // True for the mute and map buttons while they are inert (off the battle, or the map button hidden).
    bool isInertButton(const lx::Node* node) const;

    // The frame's layout for a visible height and the unscaled column size (the shrink rule).
    static layout_t computeLayout(float visibleHeight, float columnWidth, float columnHeight);

  protected:
    lx::Sprite* background = nullptr;
    layout_t layout;
    lx::Sprite* topBar = nullptr;
    lx::Sprite* rightColumn = nullptr;
    lx::Sprite* mapButton = nullptr;
    lx::Sprite* muteButton = nullptr;
    bool mapButtonVisible = true;

  private:
    void coverScenery();
    bool onMapButtonTouch(lx::Vec2 location);
    bool onMuteButtonTouch(lx::Vec2 location);
    std::function<bool()> confirmLeave;
    bool sceneryCovered = false;
};
