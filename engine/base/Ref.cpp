/*
 * Drains the shared autorelease pool from a swapped-out batch, so a release may add objects during
 * the loop.
 */
#include "engine/base/Ref.h"

#include <new>

namespace eng {

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    std::vector<Ref*> batch;
    batch.swap(objects_);
    for (Ref* r : batch) r->release();
}

AutoreleasePool::~AutoreleasePool() { drain(); }

}  // namespace eng
