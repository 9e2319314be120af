#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

/**
    JUCE's reverb (juce::Reverb, as juce::dsp::Reverb runs it) to the same bits, at a fraction of
    its cost.

    Every sample goes through the operations of JUCE's loop in their order: the same filter
    lengths for the rate, JUCE's own smoothed values stepped once a sample, the comb outputs added
    from the first to the last, and JUCE_UNDENORMALISE's two steps wherever JUCE takes them. What
    changes is the bookkeeping: the write positions wrap by a compare, the eight combs of a channel
    move on side by side in two groups of four vector lanes (both groups in one AVX register where
    the CPU has AVX), and the all-passes and the mix work four samples at a time across a stretch
    no longer than the shortest delay they read, where no output of the stretch depends on another.
*/
class VectorReverb
{
public:
    using Parameters = juce::Reverb::Parameters;

    VectorReverb();

    /** Sizes and clears the filters for the rate, as juce::Reverb::setSampleRate does; may
        allocate. */
    void setSampleRate (double sampleRate);
    /** Sets the targets the smoothed values glide to, as juce::Reverb::setParameters does. */
    void setParameters (const Parameters& newParameters) noexcept;
    const Parameters& getParameters() const noexcept   { return parameters; }
    /** Clears the filters; the smoothed values carry on. */
    void reset() noexcept;

    /** Whether the combs may run in AVX registers where the CPU has them, as they do unless told
        otherwise. The samples are the same either way. */
    void allowWideLanes (bool allowed) noexcept;
    bool usesWideLanes() const noexcept   { return wideLanes; }

    void processStereo (float* left, float* right, int numSamples) noexcept;
    void processMono (float* samples, int numSamples) noexcept;

    static constexpr int numCombs = 8, numAllPasses = 4, maxChannels = 2;

private:
    /** A circular buffer in the shared memory, written where it is read. */
    struct Line
    {
        float* samples = nullptr;
        int size = 0, position = 0;
    };

    struct Channel
    {
        std::array<Line, numCombs> combs;
        std::array<Line, numAllPasses> allPasses;
        alignas (16) std::array<float, numCombs> combLast {};   // each comb's damping filter
    };

    /** The values of a run of samples that every filter of both channels reads. */
    struct Stretch;

    template <size_t numChannels>
    void process (float* const* channels, int numSamples) noexcept;

    template <size_t numChannels>
    void runCombs (const Stretch& stretch, std::array<float*, numChannels> sums, int numSamples) noexcept;

    /** Where each comb of a channel reads and writes in the current run of samples. */
    using CombHeads = std::array<float*, numCombs>;

    /** Every comb of the channels over the run from start, four samples at a time while four
        remain; returns how many it worked. */
    template <size_t numChannels>
    int runCombQuads (const std::array<CombHeads, numChannels>& heads, const Stretch& stretch,
                      std::array<float*, numChannels> sums, int start, int runLength) noexcept;

    template <size_t numChannels>
    void runCombSample (const std::array<CombHeads, numChannels>& heads, const Stretch& stretch,
                        std::array<float*, numChannels> sums, int start, int step) noexcept;

    static void runAllPasses (Channel& channel, float* samples, int numSamples) noexcept;

    void updateDamping() noexcept;

    bool wideLanes = false;
    Parameters parameters;
    float gain = 0.0f;
    juce::SmoothedValue<float> damping, feedback, dryGain, wetGain1, wetGain2;

    std::vector<float> memory;
    std::array<Channel, maxChannels> channelFilters;
};
