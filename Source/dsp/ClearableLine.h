#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

/**
    A line of audio samples that clears in constant time.

    Every line is written in order, from index 0 after each clear, so the samples written since
    the latest clear are the first `filled` ones (all of them once the writes have wrapped). A read
    further on than that is silence: one compare per read, and no memory beside the samples. A
    clear only sets `filled` to 0, so a reset on the audio thread costs the same however long the
    line is, and every later read sees exactly what a line zeroed sample by sample would hold.
*/
class ClearableLine
{
public:
    /** Sizes the line to n silent samples, reusing the existing capacity when it suffices. */
    void assign (size_t n)
    {
        samples.assign (n, 0.0f);
        filled = n;
    }

    size_t size() const noexcept      { return samples.size(); }
    bool empty() const noexcept       { return samples.empty(); }
    size_t capacity() const noexcept  { return samples.capacity(); }

    float operator[] (size_t index) const noexcept
    {
        return index < filled ? samples[index] : 0.0f;
    }

    void write (size_t index, float value) noexcept
    {
        // A writer may move on without writing (a block with fewer channels): what it skipped
        // was not written since the clear, so it becomes silence.
        if (index >= filled)
        {
            std::fill (samples.begin() + (std::ptrdiff_t) filled, samples.begin() + (std::ptrdiff_t) index, 0.0f);
            filled = index + 1;
        }

        samples[index] = value;
    }

    /** Makes every sample read as 0. */
    void clear() noexcept   { filled = 0; }

private:
    std::vector<float> samples;
    size_t filled = 0;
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

    // Through a signed integer: the position is below the length, so the index is the same, and the
    // conversions each way are one instruction, where an unsigned 64-bit one takes a branch.
    const auto whole = (std::int64_t) position;
    const auto j = (size_t) whole;
    const auto j1 = j + 1 < line.size() ? j + 1 : 0;
    const auto fraction = position - (float) whole;
    return line[j] + (line[j1] - line[j]) * fraction;
}
