#pragma once

#include <cmath>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
#endif

/** The largest magnitude among numSamples samples, 0 for none; a NaN is passed over. Meters and
    the limiter need only this, where JUCE's getMagnitude works out the minimum and the maximum
    both: eight samples a step in two vectors, which matters most in small blocks. */
inline float peakMagnitude (const float* samples, int numSamples) noexcept
{
    auto i = 0;
    auto peak = 0.0f;

   #if defined (__SSE2__) || defined (_M_X64)
    const auto magnitudeBits = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    auto peaks = _mm_setzero_ps(), morePeaks = _mm_setzero_ps();

    // _mm_max_ps gives its second operand where the first is a NaN, so a NaN never becomes the peak.
    for (; i + 8 <= numSamples; i += 8)
    {
        peaks = _mm_max_ps (_mm_and_ps (_mm_loadu_ps (samples + i), magnitudeBits), peaks);
        morePeaks = _mm_max_ps (_mm_and_ps (_mm_loadu_ps (samples + i + 4), magnitudeBits), morePeaks);
    }

    peaks = _mm_max_ps (peaks, morePeaks);
    peaks = _mm_max_ps (peaks, _mm_movehl_ps (peaks, peaks));
    peak = _mm_cvtss_f32 (_mm_max_ss (peaks, _mm_shuffle_ps (peaks, peaks, 1)));
   #endif

    for (; i < numSamples; ++i)
    {
        const auto magnitude = std::abs (samples[i]);
        peak = magnitude > peak ? magnitude : peak;
    }

    return peak;
}
