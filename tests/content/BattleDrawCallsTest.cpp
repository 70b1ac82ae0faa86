// The shipped art batches: the busiest battle frame, volcanic's eruption and meteors against three
// monsters with the monster list, the counters and their labels, stays within six draw calls at the
// phone frame and at the tablet frame. Counted by the null renderer, which batches as the GL one does.
#include "tests/support/VolcanicBattle.h"

#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class BattleDrawCallsTest : public testing::TestWithParam<lx::Size> {};

TEST_P(BattleDrawCallsTest, VolcanicAgainstThreeMonstersTakesAtMostSixDrawCallsAFrame) {
    ASSERT_TRUE(volcanic::loadStagedContent());
    lx::NullRenderer renderer;
    volcanic::Battle battle;
    volcanic::start(battle, GetParam(), &renderer);
    ASSERT_NE(battle.game, nullptr);
    battle.cast();
    lx::Director* director = lx::Director::get();
    unsigned most = 0, frames = 0;
    for (; frames < 1200 && (frames < 10 || !battle.game->isQueueIdle()); ++frames) {
        director->tick();
        most = std::max(most, renderer.lastFrame().drawCalls);
    }
    EXPECT_TRUE(battle.game->isQueueIdle()) << "the spell's display did not end";
    EXPECT_GT(frames, 60u) << "the spell's display took under a second";
    EXPECT_LE(most, 6u) << "over " << frames << " frames of the display";
    EXPECT_GT(renderer.lastFrame().quads, 100u) << "the whole battle screen was drawn";
    director->reset();
    director->setRenderer(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Frames, BattleDrawCallsTest,
                         testing::Values(lx::Size(640, 1136), lx::Size(1536, 2048)), [](const auto& info) {
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

} // namespace
