#include "engine/core/Ref.h"

#include <cassert>

namespace lx {

namespace {
long gLive = 0;
// Never destroyed: objects still waiting in the pool when the process ends stay reachable.
std::vector<Ref*>& pool() {
    static auto* p = new std::vector<Ref*>();
    return *p;
}
} // namespace

Ref::Ref() {
    ++gLive;
}
Ref::~Ref() {
    --gLive;
}

void Ref::retain() {
    assert(refCount_ > 0 && "retain of a destroyed object");
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0 && "release of a destroyed object");
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

long Ref::liveObjects() {
    return gLive;
}

void AutoreleasePool::add(Ref* ref) {
    pool().push_back(ref);
}

void AutoreleasePool::drain() {
    // Releasing may autorelease more objects; those wait for the next drain.
    std::vector<Ref*> batch;
    batch.swap(pool());
    for (Ref* r : batch)
        r->release();
}

size_t AutoreleasePool::pending() {
    return pool().size();
}

} // namespace lx
