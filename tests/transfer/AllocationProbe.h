#pragma once
// Watches the allocations of the test program (its operator new) while a
// probe lives: it keeps the largest request and refuses, with
// std::bad_alloc, every request above `refuseAbove`. A test shows with it
// that code does not ask for memory in proportion to a length a device
// names, without the memory ever being given.

#include <cstddef>

class AllocationProbe {
public:
    explicit AllocationProbe(size_t refuseAbove);
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    // The largest size asked for since the probe was made.
    size_t Largest() const;
};
