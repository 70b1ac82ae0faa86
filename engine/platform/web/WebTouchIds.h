// The browser numbers touches with arbitrary identifiers; the game sees small ones, the lowest free
// first, starting at 1 (0 is the mouse). An id stays with its finger from touchstart to touchend.
#pragma once

#include <map>

namespace lx {

class WebTouchIds {
  public:
    int begin(long identifier);
    // -1 for an identifier that never began (its touchstart landed off the canvas).
    int find(long identifier) const;
    void end(long identifier) { ids_.erase(identifier); }
    void clear() { ids_.clear(); }

  private:
    std::map<long, int> ids_;
};

} // namespace lx
