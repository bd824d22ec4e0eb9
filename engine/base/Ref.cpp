/*
 * Deletes an object when its owner count reaches zero, and queues deferred releases in one shared
 * pool.
 */
#include "engine/base/Ref.h"

#include "engine/base/Log.h"
#include "engine/platform/MessageCenter.h"

namespace tw {

Ref::~Ref() {
    // A destroyed subscriber must never be called again.
    if (observing_) MessageCenter::instance().unsubscribeAll(this);
}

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
    // Destructors run by the loop may call add, which would invalidate iteration over pending_, so
    // the batch is detached first.
    batch.swap(pending_);
    for (Ref* obj : batch) obj->release();
}

} // namespace tw
