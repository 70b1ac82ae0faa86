// The battle's frame: the mute and map buttons in the bottom corners, whole on the screen.
#include "ScreenFixture.h"

#include "engine/core/Elements.h"

TEST_F(ScreenTest, TheCornerButtonsStand14PointsFromTheEdgesAndFitTheScreen) {
    controller()->setState(kState_Game);
    settle();
    const float W = visible().width;
    // These are the buttons' centres. With a centre 14 points from the edge, a button may be at
    // most 28 points wide before the checks below find it cut.
    const std::pair<const char*, float> buttons[] = {{"button:mute", 14}, {"button:map", W - 14}};
    for (const auto& [name, x] : buttons) {
        // Without this flag a missing button would pass, since the loop would then check nothing.
        bool found = false;
        for (const lx::ElementInfo& info : lx::Elements::list()) {
            if (info.name != name) continue;
            found = true;
            EXPECT_FLOAT_EQ(info.centre.x, x) << name;
            EXPECT_FLOAT_EQ(info.centre.y, 34) << name;
            EXPECT_GE(info.centre.x - info.size.width / 2, 0) << name << " is cut by the left edge";
            EXPECT_LE(info.centre.x + info.size.width / 2, W) << name << " is cut by the right edge";
        }
        EXPECT_TRUE(found) << name;
    }
}
