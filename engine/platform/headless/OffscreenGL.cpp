#include "engine/platform/headless/OffscreenGL.h"

namespace lx {

// Scaffolding until the GL renderer lands: reports that offscreen GL is unavailable.
Renderer* createOffscreenGLRenderer(int, int, std::string& error) {
    error = "offscreen GL is not part of this build yet";
    return nullptr;
}

void destroyOffscreenGL() {}

} // namespace lx
