// The skeleton probe: what an artist runs on an export to see what our runtime makes of it.
//     lumivex-skeleton-probe ATLAS SKELETON ANIMATION TIMES [--scale S] [--skin NAME]
// TIMES are comma-separated seconds; ANIMATION "-" samples the setup pose. Prints one JSON object:
// the file's animations with their durations, and for each time the setup pose with the animation
// applied at full weight: every bone's world position and rotation (degrees) and every slot's
// attachment. Files are plain paths, not resource names.
#pragma once

#include <string>
#include <vector>

namespace lx {

// Returns the exit status; the JSON goes to `out`, diagnostics to `err`.
int runSkeletonProbe(const std::vector<std::string>& args, std::string& out, std::string& err);

} // namespace lx
