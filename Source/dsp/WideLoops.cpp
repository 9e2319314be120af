/*
 * Decides whether AVX2 loops may run: an atomic switch, on from the start, and the CPU's answer,
 * false where they aren't compiled in.
 */
#include "WideLoops.h"

#include <atomic>

namespace
{
    std::atomic<bool> wideLoopsAllowed { true };

    bool cpuHasAvx2() noexcept
    {
       #if VORTELIN_WIDE_LOOPS
        return __builtin_cpu_supports ("avx2");
       #else
        return false;
       #endif
    }
}

bool wideLoops::available() noexcept
{
    return wideLoopsAllowed.load() && cpuHasAvx2();
}

void wideLoops::allow (bool allowed) noexcept
{
    wideLoopsAllowed.store (allowed);
}
