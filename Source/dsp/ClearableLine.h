#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/**
    A line of audio samples that clears in constant time.

    Each slot remembers the clear generation it was last written in; a slot written before the
    latest clear reads as silence. Clearing only starts a new generation, so a reset on the audio
    thread costs the same however long the line is, and every later read sees exactly what a line
    zeroed sample by sample would hold.
*/
class ClearableLine
{
public:
    /** Sizes the line to n silent samples, reusing the existing capacity when it suffices. */
    void assign (size_t n)
    {
        samples.assign (n, 0.0f);
        generations.assign (n, 0u);
        generation = 1;
    }

    size_t size() const noexcept      { return samples.size(); }
    bool empty() const noexcept       { return samples.empty(); }
    size_t capacity() const noexcept  { return samples.capacity(); }

    float operator[] (size_t index) const noexcept
    {
        return generations[index] == generation ? samples[index] : 0.0f;
    }

    void write (size_t index, float value) noexcept
    {
        samples[index] = value;
        generations[index] = generation;
    }

    /** Makes every sample read as 0. */
    void clear() noexcept
    {
        if (++generation == 0)
            wipe();
    }

private:
    // Taken only once every 2^32 clears, when the generation counter wraps.
    void wipe() noexcept
    {
        std::fill (samples.begin(), samples.end(), 0.0f);
        std::fill (generations.begin(), generations.end(), 0u);
        generation = 1;
    }

    std::vector<float> samples;
    std::vector<uint32_t> generations;
    uint32_t generation = 1;
};

/** Reads a line at a fractional position with linear interpolation. The position is first brought
    into the line by whole line lengths, so a position up to one length before 0 or past the end
    reads the sample it wraps onto. */
inline float readInterpolated (const ClearableLine& line, float position) noexcept
{
    const auto length = (float) line.size();

    while (position < 0.0f)
        position += length;

    while (position >= length)
        position -= length;

    const auto j = (size_t) position;
    const auto j1 = (j + 1) % line.size();
    const auto fraction = position - (float) j;
    return line[j] + (line[j1] - line[j]) * fraction;
}
