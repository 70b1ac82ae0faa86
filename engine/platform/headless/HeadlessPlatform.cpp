// The backend without a window: fixed ticks as fast as the machine goes, touches injected by the
// automation runner, and offscreen GL for screenshots unless --no-render asks for no GL at all.
#include "engine/core/Director.h"
#include "engine/platform/Platform.h"
#include "engine/platform/headless/OffscreenGL.h"
#include "engine/render/Renderer.h"

#include <cstdio>
#include <memory>

namespace lx {

int runHeadless(AppDelegate& app, const RunOptions& options) {
    if (!prepareEngine(options)) return 1;

    NullRenderer nullRenderer;
    Renderer* renderer = &nullRenderer;
    if (!options.noRender) {
        std::string error;
        Size frame = Director::get()->getFrameSize();
        app.onStarting();
        if (Renderer* offscreen = createOffscreenGLRenderer(int(frame.width), int(frame.height), error)) {
            renderer = offscreen;
        } else {
            std::fprintf(stderr, "lumivex: no offscreen GL (%s); drawing with the null renderer\n",
                         error.c_str());
        }
    }
    Director* director = Director::get();
    director->setRenderer(renderer);
    // Without GL nothing reads a frame but the runner's dump, which asks the director for one.
    director->setDrawOnDemand(renderer == &nullRenderer);

    int status = 0;
    if (!app.onLaunched()) {
        std::fprintf(stderr, "lumivex: the application failed to launch\n");
        status = 1;
    } else if (options.runner) {
        status = options.runner([director](int ticks) {
            for (int i = 0; i < ticks; ++i) {
                director->tick();
                // No one sees the frame: it counts as shown once its tick is over.
                director->framePresented();
            }
            return true;
        });
    }

    shutdownEngine();
    director->setRenderer(nullptr);
    // An offscreen GL context stays until the process ends: tearing it down unloads the driver, whose
    // own allocations would then show up as leaks under the sanitizer.
    return status;
}

} // namespace lx
