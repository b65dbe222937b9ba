/*
 * Replaces the global operator new and delete so that a per-thread countdown, set by
 * FailingAllocation, makes one chosen allocation throw bad_alloc. The countdown then resets to -1,
 * and the destructor disarms it.
 */
#include "packvfs/vfs/tests/failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {

thread_local int g_allowed = -1; // -1: never fail

} // namespace

namespace packvfs::testing {

FailingAllocation::FailingAllocation(int allowed) {
    g_allowed = allowed;
}

FailingAllocation::~FailingAllocation() {
    g_allowed = -1;
}

} // namespace packvfs::testing

void* operator new(std::size_t size) {
    if (g_allowed == 0) {
        g_allowed = -1;
        throw std::bad_alloc();
    }
    if (g_allowed > 0) {
        --g_allowed;
    }
    // A zero-byte request still asks malloc for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
