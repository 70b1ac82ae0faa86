// The first frame waits only for the map: the screens it does not show are built once that frame is
// out, before the player's first input.
#include "shell/GameController.h"
#include "shell/LumivexApp.h"

#include "engine/platform/Platform.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// Lists the built screens in State order, which the expected lists below depend on. Without a
// controller the list is empty.
std::vector<State> builtScreens() {
    std::vector<State> built;
    if (GameController* controller = GameController::get())
        for (int i = 0; i < kStateCount; ++i)
            if (controller->isBuilt(State(i))) built.push_back(State(i));
    return built;
}

} // namespace

TEST(LateScreens, OnlyTheMapIsBuiltBeforeTheFirstFrameAndEveryScreenAfterIt) {
    std::filesystem::path dataDir = makeTempDir("lumivex-late-screens-");
    lx::RunOptions options;
    options.headless = true;
    options.noRender = true;
    options.hasSeed = true;
    options.seed = 3;
    options.dataDir = dataDir.string();
    options.resourceRoot = LUMIVEX_RESOURCES;
    std::vector<State> beforeFirstTick, afterFirstTick;
    // The runner drives the app itself, so it can look at the screens on both sides of a single
    // advance. It fills the two vectors by reference, and they are compared only after runHeadless
    // has returned.
    options.runner = [&](const std::function<bool(int)>& advance) {
        beforeFirstTick = builtScreens();
        advance(1);
        afterFirstTick = builtScreens();
        return 0;
    };
    LumivexApp app;
    EXPECT_EQ(lx::runHeadless(app, options), 0);
    // The folder is removed only once the run is over, as the app uses it as its data folder until
    // then.
    std::filesystem::remove_all(dataDir);

    EXPECT_EQ(beforeFirstTick, std::vector<State>{kState_Map});
    EXPECT_EQ(afterFirstTick, (std::vector<State>{kState_MainMenu, kState_Game, kState_Map, kState_Spellbook,
                                                  kState_Arena, kState_Options}));
}
