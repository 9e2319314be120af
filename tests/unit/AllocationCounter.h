#pragma once

#include <cstddef>

/** Counts the heap allocations made on the current thread while it is alive. The test binary
    replaces the C allocation functions and the global operator new to feed it. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    size_t count() const;

private:
    bool wasCounting;
    size_t countBefore;
};
