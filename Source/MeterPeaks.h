#pragma once

#include <atomic>

/** The largest input and output sample magnitudes since the meters last looked. The audio thread
    only ever raises them; the editor's timer takes them, leaving 0 behind. */
struct MeterPeaks
{
    std::atomic<float> inputLeft { 0.0f }, inputRight { 0.0f };
    std::atomic<float> outputLeft { 0.0f }, outputRight { 0.0f };

    /** Raises the peak to value if value is larger. */
    static void raise (std::atomic<float>& peak, float value) noexcept
    {
        // The editor may zero the peak at any moment; only a larger value may replace what it holds.
        auto current = peak.load();

        while (value > current && ! peak.compare_exchange_weak (current, value))
        {
        }
    }

    static float take (std::atomic<float>& peak) noexcept   { return peak.exchange (0.0f); }

    void clear() noexcept
    {
        for (auto* peak : { &inputLeft, &inputRight, &outputLeft, &outputRight })
            peak->store (0.0f);
    }
};
