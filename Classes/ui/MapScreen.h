// The level map, the screen the game opens on: the map dragged up and down in a window between two
// scroll rollers. A tap on an open node (less than 5 points of movement) opens its pre-level dialog.
#pragma once

#include "shell/Screen.h"

#include "engine/core/Types.h"

namespace lx {
class ClipNode;
class Sprite;
struct Touch;
} // namespace lx
struct RoundDef;
class MapScroll;

// Width of the window the map shows through; a touch must move less than this to count as a tap.
constexpr float kMapWindowWidth = 241;
constexpr float kMapTapSlop = 5;

class MapScreen : public Screen {
  public:
    static MapScreen* create() { return lx::createObject<MapScreen>(); }
    bool init() override;
    void onSelect() override;
    void refreshNodes();

    MapScroll* getScroll() const { return scroll; }
    float getMinScrollY() const { return minScrollY; }
    float getMaxScrollY() const { return maxScrollY; }
    // The window in screen points.
    lx::Rect windowRect() const;
    // Roller frame numbers (1..4) for a map position: top, then bottom.
    static int topRollerFrame(float scrollY);
    static int bottomRollerFrame(float scrollY);

  private:
    bool onTouchBegan(lx::Touch* touch);
    void onTouchMoved(lx::Touch* touch);
    void onTouchEnded(lx::Touch* touch);

    float maxScrollY = 0;
    float minScrollY = 0;
    RoundDef* pressedLevel = nullptr;
    MapScroll* scroll = nullptr;
    lx::ClipNode* window = nullptr;
    lx::Sprite* topRoller = nullptr;
    lx::Sprite* bottomRoller = nullptr;
    float topRollerY = 0;
    float bottomRollerY = 0;
};
