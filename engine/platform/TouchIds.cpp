/*
 * Hands out small ids by searching the live entries, so an ended finger's id becomes free again.
 */
#include "engine/platform/TouchIds.h"

#include <set>

namespace lx {

int TouchIds::begin(long long finger) {
    auto known = ids_.find(finger);
    if (known != ids_.end()) return known->second; // a repeated first contact keeps its id
    // With 1 and 3 in use, the search below stops at 2.
    std::set<int> used;
    for (const auto& entry : ids_)
        used.insert(entry.second);
    int id = 1;
    while (used.count(id))
        ++id;
    ids_[finger] = id;
    return id;
}

int TouchIds::find(long long finger) const {
    auto found = ids_.find(finger);
    return found == ids_.end() ? -1 : found->second;
}

} // namespace lx
