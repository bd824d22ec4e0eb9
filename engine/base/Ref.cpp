/*
 * Counts an object's owners and deletes it when the last one lets go; autorelease leaves one
 * release to the pool's next drain.
 */
#include "engine/base/Ref.h"

#include "engine/base/Log.h"

namespace tw {

Ref::~Ref() = default;

void Ref::retain() {
    ++refCount_;
}

void Ref::release() {
    if (refCount_ == 0) {
        logLine("---*** Error: release of a dead object ***---");
        return;
    }
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    std::vector<Ref*> batch;
    // Releasing may run destructors that autorelease more objects; the swap keeps those additions
    // out of the vector being walked.
    batch.swap(pending_);
    for (Ref* obj : batch) obj->release();
}

} // namespace tw
