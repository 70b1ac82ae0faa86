// Platforms number fingers with large, arbitrary identifiers (SDL's finger ids, the browser's
// Touch.identifier); the game sees small ones, the lowest free first, starting at 1 (0 is the mouse).
// An id stays with its finger from its first contact to its lift, whatever other fingers do.
#pragma once

#include <map>

namespace lx {

class TouchIds {
  public:
    int begin(long long finger);
    // -1 for a finger that never began (its first contact landed elsewhere).
    int find(long long finger) const;
    void end(long long finger) { ids_.erase(finger); }
    void clear() { ids_.clear(); }

  private:
    std::map<long long, int> ids_;
};

} // namespace lx
