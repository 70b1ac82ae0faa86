#include "presentation/Shaders.h"

#include "engine/render/Program.h"

namespace {
struct Built {
    lx::Program* program = nullptr;
    bool tried = false;
};

// Built once while a GL context is current and kept for the whole run (the cache holds a reference).
// A program that fails is tried once: its files are named once, and nodes draw with the plain one.
lx::Program* build(Built& cache, const char* fragmentFile) {
    if (!cache.tried) {
        cache.tried = true;
        cache.program = lx::Program::createFromFiles("shaders/none.vert", fragmentFile);
        if (cache.program) cache.program->retain();
    }
    return cache.program;
}
} // namespace

lx::Program* Shaders::none() {
    static Built built;
    return build(built, "shaders/none.frag");
}

lx::Program* Shaders::greyscale() {
    static Built built;
    return build(built, "shaders/grey.frag");
}

lx::Program* Shaders::bright() {
    static Built built;
    return build(built, "shaders/bright.frag");
}

lx::Program* Shaders::hit() {
    static Built built;
    return build(built, "shaders/hit.frag");
}
