#pragma once

#include <juce_core/juce_core.h>

/**
    The fast engine's vector loops, compiled a second time for AVX2's 256-bit registers and chosen
    at run time, where the CPU has them. AVX2 brings no fused multiply-add (that is a feature of its
    own, left off), so each lane rounds exactly as an SSE2 lane does: the samples are the same.
*/
#if JUCE_INTEL && (defined (__GNUC__) || defined (__clang__))
 #define VORTELIN_WIDE_LOOPS 1
 #define VORTELIN_WIDE_LOOP_FUNCTION __attribute__ ((target ("avx2")))
#else
 #define VORTELIN_WIDE_LOOPS 0
#endif

namespace wideLoops
{
    /** Whether what is prepared from now on may run the AVX2 loops: the CPU has AVX2 and they
        have not been turned off. Asked when preparing, never on the audio thread. */
    bool available() noexcept;

    /** Turns the AVX2 loops off, or back on where the CPU has them, for whatever is prepared
        next; the tests run the SSE2 loops this way on any CPU. */
    void allow (bool allowed) noexcept;
}
