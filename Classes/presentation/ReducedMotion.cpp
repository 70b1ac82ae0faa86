#include "presentation/ReducedMotion.h"

#include "data/PlayerOptions.h"

#include "engine/core/Director.h"

#include <cstdint>
#include <iterator>
#include <map>

namespace {
// Three flashes a second at most: 20 ticks of 1/60 s apart.
constexpr uint64_t kTicksBetweenFlashes = 20;
} // namespace

bool ReducedMotion() {
    return PlayerOptions::reducedMotion();
}

bool FlashAllowed(const lx::Node* node) {
    if (!ReducedMotion()) return true;
    static std::map<const lx::Node*, uint64_t> lastFlash;
    uint64_t now = lx::Director::get()->getTickCount();
    // Only flashes still within their third of a second matter; the rest (and nodes long gone) go.
    for (auto it = lastFlash.begin(); it != lastFlash.end();)
        it = now >= it->second + kTicksBetweenFlashes || now < it->second ? lastFlash.erase(it)
                                                                          : std::next(it);
    if (lastFlash.count(node)) return false;
    lastFlash[node] = now;
    return true;
}
