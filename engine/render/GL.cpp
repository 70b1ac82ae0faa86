/*
 * Keeps a process-wide flag for a live GL context and counts its off-to-on switches, so that
 * objects can tell a new context from theirs.
 */
#include "engine/render/GL.h"

#include <cstdio>

namespace lx::gl {

namespace {
bool g_available = false;
unsigned g_generation = 0;
} // namespace

bool available() {
    return g_available;
}

void setAvailable(bool on) {
    // Repeated calls with true count once.
    if (on && !g_available) ++g_generation;
    g_available = on;
}

unsigned contextGeneration() {
    return g_generation;
}

bool checkErrors(const char* where) {
    if (!g_available) return true;
    bool clean = true;
    for (GLenum err = glGetError(); err != GL_NO_ERROR; err = glGetError()) {
        std::fprintf(stderr, "GL error 0x%04x in %s\n", err, where);
        clean = false;
    }
    return clean;
}

} // namespace lx::gl
