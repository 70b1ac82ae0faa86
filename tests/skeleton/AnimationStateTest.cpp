/*
 * Checks when queued animations start, how crossfades weigh their entries, and how an idle filler
 * gives way and comes back. The AnimationState tests build a Tracks, put entries on its state,
 * step time with update or run, and judge the result by entry names, times and one bone's
 * rotation. The SkeletonInstanceFiller tests go through SkeletonInstance, whose update both
 * advances time and poses the skeleton.
 */
#include "SkeletonFixtures.h"

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonInstance.h"

#include <gtest/gtest.h>

using namespace lx;

namespace {

// tracks.json: idle 1 s (b1 turns 0 -> 10), attack 1 s (20 -> 40), hit 0.5 s (70), die 2 s (0 -> 90).
struct Tracks {
    // Must stay above skeleton: members are initialised in declaration order, and skeleton is
    // built from data.
    std::shared_ptr<const SkeletonData> data = loadFixture("tracks.json");
    Skeleton skeleton{data};
    AnimationState state;
    const Animation* anim(const char* name) { return data->findAnimation(name); }
    // An empty track reads as an empty name, so a wrong state fails a comparison instead of
    // dereferencing null.
    std::string currentName(int track = 0) {
        const TrackEntry* e = state.current(track);
        return e ? e->animation->name : "";
    }
    // Starts from the setup pose before applying the tracks, so nothing is left over from an
    // earlier call. It does not advance time.
    float rotation() {
        skeleton.resetPose();
        state.apply(skeleton);
        return skeleton.bones()[1].rotation;
    }
    // Steps of 1/60 s, as the game's ticks advance time.
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest tick; plain truncation could lose one when the product
        // lands just below a whole number.
        int ticks = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < ticks; ++i)
            state.update(1 / 60.f);
    }
};

} // namespace

TEST(AnimationState, QueuedEntriesStartWhereTheDelayAndMixSay) {
    struct Case {
        const char* what;
        float mix, delay;
        float start; // seconds after the attack began that the hit starts
    } cases[] = {
        {"positive delay: after the previous start", 0, 0.3f, 0.3f},
        {"zero delay, no mix: at the previous end", 0, 0, 1.0f},
        {"zero delay with a mix: the mix ends at the previous end", 0.2f, 0, 0.8f},
        {"negative delay with a mix", 0.2f, -0.3f, 0.5f},
        {"negative delay beyond the start", 0.2f, -2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tracks t;
        t.state.setDefaultMix(c.mix);
        t.state.setAnimation(0, t.anim("attack"), false);
        t.state.addAnimation(0, t.anim("hit"), false, c.delay);
        // A delay of zero or less counts from the previous end less the mix: 1 - 0.2 = 0.8 for
        // zero, 0.8 - 0.3 = 0.5 for -0.3, and 0.8 - 2 is held at 0. The end time is that start
        // plus the hit's 0.5 s.
        EXPECT_NEAR(t.state.endTime(0), c.start + 0.5f, 1e-5);
        if (c.start > 0) {
            t.state.update(c.start - 0.01f);
            EXPECT_EQ(t.currentName(), "attack");
        }
        // Both branches land 0.01 s after the start, 0.79 + 0.02 = 0.81 for a start at 0.8. The
        // part of the step past the start must be carried into the hit's track time, not lost.
        t.state.update(c.start > 0 ? 0.02f : 0.01f);
        EXPECT_EQ(t.currentName(), "hit");
        EXPECT_NEAR(t.state.current(0)->trackTime, 0.01f, 1e-5);
    }
}

TEST(AnimationState, QueuedAfterALoopStartsAtTheEndOfTheLoopPlaying) {
    Tracks t;
    t.state.setAnimation(0, t.anim("idle"), true);
    t.run(1.4f);
    t.state.addAnimation(0, t.anim("attack"), false, 0);
    // 84 ticks leave the idle 0.4 s into its second loop, so 0.6 s remain before the attack's 1 s.
    // The checks below sit at 1.95 s and 2.05 s, on either side of the loop end.
    EXPECT_NEAR(t.state.endTime(0), 0.6f + 1, 1e-4);
    t.run(0.55f);
    EXPECT_EQ(t.currentName(), "idle");
    t.run(0.1f);
    EXPECT_EQ(t.currentName(), "attack");
}

TEST(AnimationState, QueueOnAnEmptyTrackStartsAtOnce) {
    Tracks t;
    // With no entry to follow, the 0.5 s delay is dropped: the end time is 1, not 1.5.
    t.state.addAnimation(0, t.anim("attack"), false, 0.5f);
    EXPECT_EQ(t.currentName(), "attack");
    EXPECT_FLOAT_EQ(t.state.endTime(0), 1);
}

TEST(AnimationState, SetAnimationCrossfadesOverTheMix) {
    Tracks t;
    t.state.setDefaultMix(0.5f);
    t.state.setMix("idle", "hit", 0.1f);
    t.state.setAnimation(0, t.anim("idle"), true);
    EXPECT_FLOAT_EQ(t.rotation(), 0); // nothing to mix from on an empty track
    t.run(0.5f);
    EXPECT_NEAR(t.rotation(), 5, 1e-4);
    t.state.setAnimation(0, t.anim("attack"), false);
    t.run(0.25f);
    // idle at 0.75 s gives 7.5, attack at 0.25 s gives 25, half way through the mix.
    EXPECT_NEAR(t.rotation(), 0.5f * 7.5f + 0.5f * 25, 1e-3);
    // The attack is now past its 0.5 s mix, so the idle it faded from must be let go.
    t.run(0.5f);
    EXPECT_NEAR(t.rotation(), 35, 1e-3); // mix over: attack alone at 0.75 s
    EXPECT_EQ(t.state.current(0)->mixingFrom, nullptr);
    t.state.setAnimation(0, t.anim("idle"), true);
    t.state.setAnimation(0, t.anim("hit"), false);
    EXPECT_FLOAT_EQ(t.state.current(0)->mixDuration, 0.1f); // the pair's own mix
}

TEST(AnimationState, InterruptedCrossfadeKeepsFadingFromBothEarlierEntries) {
    Tracks t;
    t.state.setDefaultMix(0.5f);
    t.state.setAnimation(0, t.anim("idle"), true);
    t.run(0.5f);
    t.state.setAnimation(0, t.anim("attack"), false);
    t.run(0.1f);
    t.state.setAnimation(0, t.anim("hit"), false);
    // The idle has run 0.7 s (7) and the attack 0.2 s (24). The attack's own mix goes on beneath
    // the hit's: 0.2 / 0.5 = 0.4, while the hit stands at 0.1 / 0.5 = 0.2.
    t.run(0.1f);
    // hit 0.2 of the way in; of the rest the attack has 0.4 (its own mix), the idle 0.6:
    // 0.2 x 70 + 0.8 x 0.4 x 24 + 0.8 x 0.6 x 7.
    EXPECT_NEAR(t.rotation(), 14 + 7.68f + 3.36f, 1e-3);
    t.run(0.4f);
    EXPECT_NEAR(t.rotation(), 70, 1e-4);
    EXPECT_EQ(t.state.current(0)->mixingFrom, nullptr);
}

TEST(AnimationState, NonLoopingEntryHoldsItsLastFrameAndCompletesOnce) {
    Tracks t;
    std::vector<std::pair<std::string, bool>> completed;
    t.state.onComplete = [&](int, const Animation& a, bool loop) { completed.push_back({a.name, loop}); };
    t.state.setAnimation(0, t.anim("attack"), false);
    // Three times the attack's length, so a repeated completion or a remaining time below zero
    // would show.
    t.run(3);
    EXPECT_EQ(t.currentName(), "attack");
    EXPECT_NEAR(t.rotation(), 40, 1e-4);
    EXPECT_FLOAT_EQ(t.state.current(0)->remaining(), 0);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0], std::make_pair(std::string("attack"), false));
    completed.clear();
    t.state.setAnimation(0, t.anim("idle"), true);
    // Loop ends pass at 1 s and 2 s, and the run stops half way through the third loop.
    t.run(2.5f);
    EXPECT_EQ(completed.size(), 2u); // each loop end
    EXPECT_NEAR(t.rotation(), 5, 1e-3);
    EXPECT_NEAR(t.state.current(0)->remaining(), 0.5f, 1e-4);
}

TEST(AnimationState, HigherTrackOverridesTheLowerOne) {
    Tracks t;
    t.state.setAnimation(0, t.anim("attack"), false);
    t.state.setAnimation(1, t.anim("hit"), false);
    // Both entries are at their first frame, 20 and 70; the higher track replaces the value rather
    // than adding to it.
    EXPECT_NEAR(t.rotation(), 70, 1e-4);
    t.state.clearTrack(1);
    EXPECT_NEAR(t.rotation(), 20, 1e-4);
}

TEST(SkeletonInstanceFiller, StartsOnIdleAndAQueueOntoItStartsAtOnce) {
    SkeletonInstance inst(loadFixture("tracks.json"));
    inst.state().setDefaultMix(0.25f);
    ASSERT_NE(inst.state().current(0), nullptr);
    EXPECT_EQ(inst.state().current(0)->animation->name, "idle");
    inst.update(0.6f);
    EXPECT_FALSE(inst.isBusy()); // a looping filler keeps nobody waiting
    // Behind an ordinary loop the attack would wait for the loop's end. The filler is replaced at
    // once, so the end time is the attack's own 1 s.
    ASSERT_TRUE(inst.addAnimation(0, "attack", false, 0));
    EXPECT_EQ(inst.state().current(0)->animation->name, "attack");
    EXPECT_FLOAT_EQ(inst.state().endTime(0), 1);
    EXPECT_TRUE(inst.isBusy());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(inst.addAnimation(0, "dance", false, 0));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("tracks.json: no animation 'dance'"),
              std::string::npos);
}

TEST(SkeletonInstanceFiller, ReturnsToIdleAfterANonLoopingEndButHoldsAfterDie) {
    SkeletonInstance inst(loadFixture("tracks.json"));
    inst.state().setDefaultMix(0.2f);
    std::vector<std::string> completed;
    inst.onComplete = [&](int, const std::string& name, bool loop) {
        // The idle loops, so its ends are kept out of the list.
        if (!loop) completed.push_back(name);
    };
    inst.setAnimation(0, "hit", false);
    for (int i = 0; i < 30; ++i)
        inst.update(1 / 60.f); // 0.5 s: the hit ends
    ASSERT_EQ(completed, std::vector<std::string>{"hit"});
    const TrackEntry* cur = inst.state().current(0);
    EXPECT_EQ(cur->animation->name, "idle");
    EXPECT_TRUE(cur->filler);
    ASSERT_NE(cur->mixingFrom, nullptr); // crossfading back with the default mix
    EXPECT_FLOAT_EQ(cur->mixDuration, 0.2f);
    for (int i = 0; i < 30; ++i)
        inst.update(1 / 60.f);
    ASSERT_TRUE(inst.addAnimation(0, "die", false, 0));
    EXPECT_EQ(inst.state().current(0)->animation->name, "die");
    EXPECT_FLOAT_EQ(inst.state().endTime(0), 2);
    // 240 updates make 4 s, twice the die's length. It must stay current with no idle taking over,
    // yet no longer count as busy.
    for (int i = 0; i < 240; ++i)
        inst.update(1 / 60.f);
    EXPECT_EQ(inst.state().current(0)->animation->name, "die");
    EXPECT_NEAR(inst.skeleton().bones()[1].rotation, 90, 1e-3);
    EXPECT_FALSE(inst.isBusy());
}
