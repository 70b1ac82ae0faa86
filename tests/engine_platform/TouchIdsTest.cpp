// The small touch ids the desktop and the browser give the game's fingers.
#include "engine/platform/TouchIds.h"

#include <gtest/gtest.h>

using lx::TouchIds;

TEST(TouchIdsTest, FingersTakeTheLowestFreeIdFromOneAndKeepItUntilTheyLift) {
    TouchIds ids;
    EXPECT_EQ(ids.begin(900001), 1);
    EXPECT_EQ(ids.begin(-7), 2);
    EXPECT_EQ(ids.begin(42), 3);
    ids.end(900001); // the first finger lifts; the others keep their ids
    EXPECT_EQ(ids.find(-7), 2);
    EXPECT_EQ(ids.find(42), 3);
    EXPECT_EQ(ids.find(900001), -1);
    EXPECT_EQ(ids.begin(5), 1); // the freed id is the lowest free one
    EXPECT_EQ(ids.begin(6), 4);
}

TEST(TouchIdsTest, ARepeatedFirstContactKeepsItsIdAndUnknownFingersHaveNone) {
    TouchIds ids;
    EXPECT_EQ(ids.begin(10), 1);
    EXPECT_EQ(ids.begin(10), 1);
    EXPECT_EQ(ids.begin(11), 2);
    EXPECT_EQ(ids.find(12), -1);
    ids.end(12); // a lift never seen to begin changes nothing
    EXPECT_EQ(ids.find(11), 2);
    ids.clear();
    EXPECT_EQ(ids.find(10), -1);
    EXPECT_EQ(ids.begin(11), 1);
}
