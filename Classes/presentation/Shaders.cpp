#include "presentation/Shaders.h"

#include "engine/render/Program.h"

namespace {
// Built once while a GL context is current and kept for the whole run (the cache holds a reference).
lx::Program* build(lx::Program*& cache, const char* fragmentFile) {
    if (!cache) {
        cache = lx::Program::createFromFiles("shaders/none.vert", fragmentFile);
        if (cache) cache->retain();
    }
    return cache;
}
} // namespace

lx::Program* Shaders::none() {
    static lx::Program* program = nullptr;
    return build(program, "shaders/none.frag");
}

lx::Program* Shaders::greyscale() {
    static lx::Program* program = nullptr;
    return build(program, "shaders/grey.frag");
}

lx::Program* Shaders::bright() {
    static lx::Program* program = nullptr;
    return build(program, "shaders/bright.frag");
}
