// Lets one chosen allocation of the current thread throw std::bad_alloc, to show what code does when memory
// runs out part-way. The test program that links failing_allocation.cpp replaces the global operator new.
#pragma once

namespace packvfs::testing {

// While it lives, the allocation after `allowed` successful ones on this thread throws (once).
class FailingAllocation {
  public:
    explicit FailingAllocation(int allowed);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
};

} // namespace packvfs::testing
