// The level map: which nodes show, the marker, dragging and the tap threshold.
#include "ScreenFixture.h"

#include "data/LevelManager.h"
#include "data/SaveData.h"
#include "data/Strings.h"
#include "ui/Dialog.h"
#include "ui/MapScreen.h"
#include "ui/MapScroll.h"

#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"

namespace {

// The cast is unchecked and relies on the controller keeping a MapScreen under kState_Map.
MapScreen* mapScreen() {
    return static_cast<MapScreen*>(GameController::get()->getScreen(kState_Map));
}

// The scroll's node list can hold hidden nodes too, so its size would not do; each visible one
// adds 1.
int visibleNodes() {
    int n = 0;
    for (auto& entry : mapScreen()->getScroll()->getNodes())
        n += entry.second->isVisible();
    return n;
}

// The marker is a child of the scroll, so it moves along with the map.
bool hasMarker() {
    return mapScreen()->getScroll()->getChildByTag(kMapMarkerTag) != nullptr;
}

} // namespace

TEST_F(ScreenTest, OnlyOpenLevelsShowAndALoneNodeCarriesTheMarker) {
    // At the start only levels that depend on nothing are open. The marker is expected exactly
    // when that leaves a single node.
    int open = 0;
    for (RoundDef* level : LevelManager::get()->levels)
        open += level->depends.empty();
    EXPECT_EQ(visibleNodes(), open);
    EXPECT_EQ(hasMarker(), open == 1);
    for (RoundDef* level : LevelManager::get()->levels)
        EXPECT_EQ(hasElement("level:" + level->name), level->depends.empty()) << level->name;

    RoundDef* first = LevelManager::get()->levels.front();
    SaveData::setLevelComplete(first->name, 5);
    // The save data changed behind the map's back, so the screen is selected again to bring its
    // nodes up to date.
    mapScreen()->onSelect();
    int expected = 0;
    // Winning the first level adds the levels that name it as their dependency. The whole
    // condition counts as 0 or 1.
    for (RoundDef* level : LevelManager::get()->levels)
        expected += level->depends.empty() || level->depends == first->name;
    EXPECT_EQ(visibleNodes(), expected);
    EXPECT_EQ(hasMarker(), expected == 1);
}

TEST_F(ScreenTest, AWonLevelWhoseDependencyIsOpenShowsButCannotBeTapped) {
    RoundDef* locked = nullptr;
    // Without a break this ends with the last level that has a dependency. Marking it as won while
    // that dependency is not gives a level that shows but stays locked.
    for (RoundDef* level : LevelManager::get()->levels)
        if (!level->depends.empty()) locked = level;
    ASSERT_TRUE(locked);
    SaveData::setLevelComplete(locked->name, 9);
    mapScreen()->onSelect();
    ASSERT_TRUE(hasElement("level:" + locked->name));
    EXPECT_FALSE(MapScroll::isUnlocked(locked));
    // Scroll the node into the window if need be, then tap it.
    lx::Vec2 at = element("level:" + locked->name);
    lx::Rect window = mapScreen()->windowRect();
    if (!window.containsPoint(at)) {
        // The drag covers the distance from the node to the middle of the window, split evenly
        // around that middle. With the middle at 240 and the node at 140, dy is 100 and the finger
        // goes from 190 to 290.
        float dy = window.midY() - at.y;
        drag({lx::Vec2(window.midX(), window.midY() - dy / 2),
              lx::Vec2(window.midX(), window.midY() + dy / 2)});
        // The node has moved with the map, so its position is read again.
        at = element("level:" + locked->name);
    }
    tap(at);
    EXPECT_TRUE(controller()->getDialogs().empty());
}

TEST_F(ScreenTest, DraggingStopsAtTheEndsOfTheMap) {
    MapScreen* screen = mapScreen();
    lx::Rect window = screen->windowRect();
    MapScroll* scroll = screen->getScroll();
    EXPECT_FLOAT_EQ(scroll->getPositionY(), screen->getMaxScrollY()) << "the game starts at the map's bottom";
    // An upward drag from the map's bottom would push the scroll beyond its maximum. Two points of
    // inset keep the finger inside the window, where a drag has to start.
    drag({lx::Vec2(window.midX(), window.minY() + 2), lx::Vec2(window.midX(), window.maxY() - 2)});
    EXPECT_FLOAT_EQ(scroll->getPositionY(), screen->getMaxScrollY());
    // The cap of 20 drags makes a map that does not move fail the check below instead of looping
    // forever.
    for (int i = 0; i < 20 && scroll->getPositionY() > screen->getMinScrollY(); ++i)
        drag({lx::Vec2(window.midX(), window.maxY() - 2), lx::Vec2(window.midX(), window.minY() + 2)});
    EXPECT_FLOAT_EQ(scroll->getPositionY(), screen->getMinScrollY());
    // If both ends were equal, the checks above would pass on a map that cannot scroll at all.
    EXPECT_LT(screen->getMinScrollY(), screen->getMaxScrollY());
}

// The frame changes every two points and repeats after eight, and top and bottom always add up to
// five. Negative positions are cut toward zero: -3.9 / 2 gives -1, which wraps to step 3, so top 1
// and bottom 4. Rounding down would give step 2 instead, and that is first reached at -4.
TEST_F(ScreenTest, RollerFramesTurnThroughOneToFour) {
    struct Case {
        float y;
        int top, bottom;
    } cases[] = {{0, 4, 1}, {2, 3, 2},  {4.5f, 2, 3},  {7.9f, 1, 4},
                 {8, 4, 1}, {-2, 1, 4}, {-3.9f, 1, 4}, {-4, 2, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(MapScreen::topRollerFrame(c.y), c.top) << c.y;
        EXPECT_EQ(MapScreen::bottomRollerFrame(c.y), c.bottom) << c.y;
    }
}

TEST_F(ScreenTest, ATapMovingFourPointsOpensTheLevelAndFiveDoesNot) {
    RoundDef* first = LevelManager::get()->levels.front();
    ASSERT_TRUE(first->depends.empty());
    lx::Vec2 at = element("level:" + first->name);
    // A node outside the window would make both drags fail to open anything, for the wrong reason.
    ASSERT_TRUE(mapScreen()->windowRect().containsPoint(at));

    // Sideways, so the map does not scroll the node away from under the finger.
    drag({at, at + lx::Vec2(5, 0)});
    // The longer drag comes first because it must leave no dialog open; the shorter one then opens
    // the only one.
    EXPECT_TRUE(controller()->getDialogs().empty());
    drag({at, at + lx::Vec2(4, 0)});
    ASSERT_EQ(controller()->getDialogs().size(), 1u);
    EXPECT_EQ(controller()->getDialogs().back()->getTitle(), Strings::translate("level_name." + first->name));
}

TEST_F(ScreenTest, ATouchStartingOutsideTheWindowNeverScrolls) {
    MapScreen* screen = mapScreen();
    lx::Rect window = screen->windowRect();
    float before = screen->getScroll()->getPositionY();
    // The finger starts 8 points above the window and passes down through it. The map rests at its
    // maximum, so this is the direction in which it has room to move, and standing still means the
    // touch was ignored.
    drag({lx::Vec2(window.midX(), window.maxY() + 8), lx::Vec2(window.midX(), window.minY() + 4)});
    EXPECT_FLOAT_EQ(screen->getScroll()->getPositionY(), before);
}

// A still map costs no drawing: ticks that change nothing the player sees draw no frame, and a drag
// that scrolls the map draws again. Two levels are open, so no marker pulses over a lone one.
TEST_F(ScreenTest, AStillMapDrawsNoFrameAndADragDrawsOne) {
    for (const char* level : {"1", "2", "3", "4", "5"})
        SaveData::setLevelComplete(level, 5);
    mapScreen()->onSelect();
    // A pulsing marker would draw frames by itself and spoil the count.
    ASSERT_FALSE(hasMarker());
    lx::NullRenderer renderer;
    lx::Director* director = lx::Director::get();
    director->setRenderer(&renderer);
    // Lets any drawing still due from the new nodes and the new renderer happen before counting
    // starts.
    settle();
    tick();
    const uint64_t before = director->getDrawnFrameCount();
    int drawn = 0;
    for (int i = 0; i < 120; ++i) {
        tick();
        // The flag is added up tick by tick and checked along with the director's own counter, so
        // the two have to agree.
        drawn += director->frameDrawn();
    }
    EXPECT_EQ(drawn, 0) << "frames drawn in two still seconds";
    EXPECT_EQ(director->getDrawnFrameCount(), before);
    lx::Vec2 from = element("level:6");
    lx::TouchDispatcher* touches = director->getTouchDispatcher();
    touches->touchBegan(0, from);
    tick();
    // Forty points is well past the four that still count as a tap, so this scrolls and opens no
    // level.
    touches->touchMoved(0, from + lx::Vec2(0, 40));
    tick();
    EXPECT_TRUE(director->frameDrawn()) << "the drag scrolled the map";
    EXPECT_GT(director->getDrawnFrameCount(), before);
    touches->touchEnded(0, from + lx::Vec2(0, 40));
    // The renderer is a local object, so the director must let go of it before the test ends. The
    // checks since it was set do not return early, so this line is reached even when they fail.
    director->setRenderer(nullptr);
}
