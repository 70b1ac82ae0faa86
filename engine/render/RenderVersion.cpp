/*
 * Holds one process-wide counter, starting at zero, compared for change.
 */
#include "engine/render/RenderVersion.h"

namespace lx {

namespace {
unsigned gVersion = 0;
}

unsigned renderVersion() {
    return gVersion;
}

void bumpRenderVersion() {
    ++gVersion;
}

} // namespace lx
