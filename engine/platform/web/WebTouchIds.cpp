/*
 * Maps each browser touch identifier to a small id, held in ids_ until end() or clear() erases it.
 */
#include "engine/platform/web/WebTouchIds.h"

#include <set>

namespace lx {

int WebTouchIds::begin(long identifier) {
    auto known = ids_.find(identifier);
    if (known != ids_.end()) return known->second; // a repeated touchstart keeps its id
    std::set<int> used;
    for (const auto& entry : ids_)
        used.insert(entry.second);
    // With 1 and 3 held, the search stops at 2.
    int id = 1;
    while (used.count(id))
        ++id;
    ids_[identifier] = id;
    return id;
}

int WebTouchIds::find(long identifier) const {
    auto found = ids_.find(identifier);
    return found == ids_.end() ? -1 : found->second;
}

} // namespace lx
