// lumivex-skeleton-probe: see engine/skeleton/SkeletonProbe.h.
#include "engine/core/Ref.h"
#include "engine/skeleton/SkeletonProbe.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string out, err;
    int status = lx::runSkeletonProbe(args, out, err);
    // Both streams come back as strings and are printed once the probe has finished, diagnostics
    // first; its status becomes the exit code.
    std::fputs(err.c_str(), stderr);
    std::fputs(out.c_str(), stdout);
    lx::AutoreleasePool::drain();
    return status;
}
