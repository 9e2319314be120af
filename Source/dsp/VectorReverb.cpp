/*
 * Computes JUCE's reverb in its steps and rounding, with four combs at a time in SSE2 registers or
 * eight in AVX ones: for each channel, eight damped comb filters in parallel feed four all-pass
 * filters in series. setSampleRate carves one zeroed buffer into every channel's delay lines, and
 * the constructor calls it at 44.1 kHz so process can run before any other call. process cuts a
 * block into stretches of at most 64 samples, fills per-sample input and smoothed coefficients,
 * runs the combs in runs that stop where a line wraps, then the all-passes, and mixes the result
 * back over the channels in place.
 */
#include "VectorReverb.h"

#include <algorithm>
#include <functional>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
#endif

#if JUCE_INTEL && (defined (__GNUC__) || defined (__clang__))
 // The wide path needs the GNU target attribute and __builtin_cpu_supports, so it exists only with
 // GCC or Clang on Intel.
 #define VORTELIN_WIDE_LANES 1
 #include <immintrin.h>
#endif

// This file is compiled with -ffp-contract=off: a multiplication and an addition fused into one
// rounding would part from JUCE's samples.

namespace
{
#if defined (__SSE2__) || defined (_M_X64)
    /** Four floats in an SSE2 register, the x86-64 baseline: no CPU check needed. */
    struct Quad
    {
        // Leaves the lanes unset: forEachLane passes Quad() only for its type, and the other uses
        // assign a Quad before reading it.
        Quad() noexcept = default;
        // Implicit, so each intrinsic's __m128 result comes back as a Quad.
        Quad (__m128 lanes) noexcept : v (lanes) {}
        explicit Quad (float value) noexcept : v (_mm_set1_ps (value)) {}
        Quad (float a, float b, float c, float d) noexcept : v (_mm_setr_ps (a, b, c, d)) {}

        // Unaligned, since a comb head can stand at any sample of its line.
        static Quad load (const float* source) noexcept   { return _mm_loadu_ps (source); }
        void store (float* destination) const noexcept    { _mm_storeu_ps (destination, v); }

        friend Quad operator+ (Quad a, Quad b) noexcept   { return _mm_add_ps (a.v, b.v); }
        friend Quad operator- (Quad a, Quad b) noexcept   { return _mm_sub_ps (a.v, b.v); }
        friend Quad operator* (Quad a, Quad b) noexcept   { return _mm_mul_ps (a.v, b.v); }

        /** Rows become columns: four samples of four filters become four filters' samples. */
        static void transpose (Quad& a, Quad& b, Quad& c, Quad& d) noexcept   { _MM_TRANSPOSE4_PS (a.v, b.v, c.v, d.v); }

        __m128 v;
    };
#else
    /** Four floats worked one by one, each in the same steps as the vector lanes. */
    struct Quad
    {
        Quad() noexcept = default;
        explicit Quad (float value) noexcept : v { value, value, value, value } {}
        Quad (float a, float b, float c, float d) noexcept : v { a, b, c, d } {}

        static Quad load (const float* source) noexcept   { return { source[0], source[1], source[2], source[3] }; }
        void store (float* destination) const noexcept    { std::copy (v.begin(), v.end(), destination); }

        template <typename Operation>
        static Quad lanewise (Quad a, Quad b, Operation operation) noexcept
        {
            // Each lane takes one float operation with its own rounding, as an SSE lane does.
            return { operation (a.v[0], b.v[0]), operation (a.v[1], b.v[1]), operation (a.v[2], b.v[2]), operation (a.v[3], b.v[3]) };
        }

        friend Quad operator+ (Quad a, Quad b) noexcept   { return lanewise (a, b, std::plus<float>()); }
        friend Quad operator- (Quad a, Quad b) noexcept   { return lanewise (a, b, std::minus<float>()); }
        friend Quad operator* (Quad a, Quad b) noexcept   { return lanewise (a, b, std::multiplies<float>()); }

        // Row k's element j becomes row j's element k, the same swap _MM_TRANSPOSE4_PS makes.
        static void transpose (Quad& a, Quad& b, Quad& c, Quad& d) noexcept
        {
            const Quad rows[] { a, b, c, d };
            a = { rows[0].v[0], rows[1].v[0], rows[2].v[0], rows[3].v[0] };
            b = { rows[0].v[1], rows[1].v[1], rows[2].v[1], rows[3].v[1] };
            c = { rows[0].v[2], rows[1].v[2], rows[2].v[2], rows[3].v[2] };
            d = { rows[0].v[3], rows[1].v[3], rows[2].v[3], rows[3].v[3] };
        }

        std::array<float, 4> v;
    };
#endif

    // These overloads let one lambda body in forEachLane work on a single float or on a Quad.
    template <typename Lanes> Lanes load (const float* source) noexcept;
    template <> forcedinline float load<float> (const float* source) noexcept   { return *source; }
    template <> forcedinline Quad load<Quad> (const float* source) noexcept     { return Quad::load (source); }

    forcedinline void store (float* destination, float value) noexcept   { *destination = value; }
    forcedinline void store (float* destination, Quad value) noexcept    { value.store (destination); }

    /** JUCE_UNDENORMALISE's two steps, where JUCE takes them: on x86 only. */
    template <typename Lanes>
    forcedinline Lanes undenormalised (Lanes x) noexcept
    {
       #if JUCE_INTEL
        // A denormal such as 1e-40 plus 0.1 rounds to 0.1, and minus 0.1 then gives exactly 0.
        x = x + Lanes (0.1f);
        x = x - Lanes (0.1f);
       #endif
        return x;
    }

    /** Calls function (Quad(), i) for every whole group of four samples from i = 0 and
        function (0.0f, i) for the samples left over: the same steps on either. */
    template <typename Function>
    forcedinline void forEachLane (int length, Function&& function) noexcept
    {
        auto i = 0;

        // Length 10, for example, runs i = 0 and 4 as Quads, then 8 and 9 as floats.
        for (; i + 4 <= length; i += 4)
            function (Quad(), i);

        for (; i < length; ++i)
            function (0.0f, i);
    }

    /** The value's next steps, exactly as calling getNextValue for each. */
    void fillSmoothed (juce::SmoothedValue<float>& value, float* destination, int length) noexcept
    {
        // With no ramp in progress getNextValue only returns the target, so filling with it gives
        // the same values without the calls.
        if (! value.isSmoothing())
        {
            std::fill_n (destination, length, value.getTargetValue());
            return;
        }

        for (int i = 0; i < length; ++i)
            destination[i] = value.getNextValue();
    }

#if VORTELIN_WIDE_LANES
    // A run-time check, so the AVX path is taken only on a CPU that has it.
    bool cpuHasAvx() noexcept   { return __builtin_cpu_supports ("avx"); }

    /** The four rows of each 128-bit half turned into columns, as _MM_TRANSPOSE4_PS does. */
    __attribute__ ((target ("avx"))) inline void transposeHalves (__m256& a, __m256& b, __m256& c, __m256& d) noexcept
    {
        // The unpacks and shuffles work within each 128-bit half, so the low four lanes and the
        // high four are transposed independently.
        const auto t0 = _mm256_unpacklo_ps (a, b), t1 = _mm256_unpacklo_ps (c, d);
        const auto t2 = _mm256_unpackhi_ps (a, b), t3 = _mm256_unpackhi_ps (c, d);
        a = _mm256_shuffle_ps (t0, t1, _MM_SHUFFLE (1, 0, 1, 0));
        b = _mm256_shuffle_ps (t0, t1, _MM_SHUFFLE (3, 2, 3, 2));
        c = _mm256_shuffle_ps (t2, t3, _MM_SHUFFLE (1, 0, 1, 0));
        d = _mm256_shuffle_ps (t2, t3, _MM_SHUFFLE (3, 2, 3, 2));
    }

    __attribute__ ((target ("avx"))) inline __m256 undenormalisedWide (__m256 x) noexcept
    {
        const auto offset = _mm256_set1_ps (0.1f);
        return _mm256_sub_ps (_mm256_add_ps (x, offset), offset);
    }

    /** VectorReverb::runCombQuads with both groups of four combs of a channel in one AVX
        register, comb j beside comb j + 4: the same operations on every lane in the same order,
        so the same bits, in half the instructions. */
    template <size_t numChannels, typename Filters, typename Heads, typename Stretch>
    __attribute__ ((target ("avx"))) int runCombQuadsWide (Filters* channels, const std::array<Heads, numChannels>& heads, const Stretch& stretch,
                                                           const std::array<float*, numChannels>& sums, int start, int runLength) noexcept
    {
        // One register per channel: lanes 0 to 3 hold combs 0 to 3's filter states and lanes 4 to
        // 7 combs 4 to 7's, as combLast lays them out.
        __m256 last[numChannels];

        for (size_t channel = 0; channel < numChannels; ++channel)
            last[channel] = _mm256_loadu_ps (channels[channel].combLast.data());

        auto step = 0;

        for (; step + 4 <= runLength; step += 4)
        {
            __m256 lanes[numChannels][4];

            for (size_t channel = 0; channel < numChannels; ++channel)
            {
                const auto& head = heads[channel];
                __m128 halves[2][4];

                for (size_t j = 0; j < 4; ++j)
                {
                    halves[0][j] = _mm_loadu_ps (head[j] + step);
                    halves[1][j] = _mm_loadu_ps (head[j + 4] + step);
                    // Comb j's four samples in the low half and comb j + 4's in the high half.
                    lanes[channel][j] = _mm256_insertf128_ps (_mm256_castps128_ps256 (halves[0][j]), halves[1][j], 1);
                }

                auto sum = _mm_setzero_ps();

                // Adds combs 0 to 7 in order from zero, the order runCombQuads and runCombSample
                // use, so all three sums round alike.
                for (const auto& half : halves)
                    for (const auto comb : half)
                        sum = _mm_add_ps (sum, comb);

                _mm_storeu_ps (sums[channel] + start + step, sum);
                // After this, lanes[channel][t] holds every comb's sample at time t, matching the
                // layout of last.
                transposeHalves (lanes[channel][0], lanes[channel][1], lanes[channel][2], lanes[channel][3]);
            }

            // Time steps run in order because each comb's filter state feeds the next sample.
            for (int t = 0; t < 4; ++t)
            {
                const auto i = start + step + t;
                const auto input = _mm256_set1_ps (stretch.input[i]), damp = _mm256_set1_ps (stretch.damping[i]);
                const auto undamped = _mm256_set1_ps (stretch.undamped[i]), feedbackLevel = _mm256_set1_ps (stretch.feedback[i]);

                for (size_t channel = 0; channel < numChannels; ++channel)
                {
                    auto& state = last[channel];
                    auto& lane = lanes[channel][t];
                    // The damping filter: the comb's output times 1 - damping plus the previous
                    // state times damping.
                    state = undenormalisedWide (_mm256_add_ps (_mm256_mul_ps (lane, undamped), _mm256_mul_ps (state, damp)));
                    // The value written back into the comb line: this sample's input plus the
                    // filtered output times the feedback.
                    lane = undenormalisedWide (_mm256_add_ps (input, _mm256_mul_ps (state, feedbackLevel)));
                }
            }

            for (size_t channel = 0; channel < numChannels; ++channel)
            {
                const auto& head = heads[channel];
                // Turned back so each register again holds one comb's four samples, which
                // overwrite the four just read.
                transposeHalves (lanes[channel][0], lanes[channel][1], lanes[channel][2], lanes[channel][3]);

                for (size_t j = 0; j < 4; ++j)
                {
                    _mm_storeu_ps (head[j] + step, _mm256_castps256_ps128 (lanes[channel][j]));
                    _mm_storeu_ps (head[j + 4] + step, _mm256_extractf128_ps (lanes[channel][j], 1));
                }
            }
        }

        for (size_t channel = 0; channel < numChannels; ++channel)
            _mm256_storeu_ps (channels[channel].combLast.data(), last[channel]);

        // A multiple of four no greater than runLength; the caller does the rest one sample at a
        // time.
        return step;
    }
#else
    bool cpuHasAvx() noexcept   { return false; }
#endif

    constexpr short combTunings[] { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 }; // at 44.1 kHz
    constexpr short allPassTunings[] { 556, 441, 341, 225 };
    // Channel 1's lines are each 23 samples longer than channel 0's at 44.1 kHz, before scaling,
    // so the channels decorrelate.
    constexpr int stereoSpread = 23;

    // Integer division truncates: at 48 kHz the 1116-sample comb becomes 53568000 / 44100 = 1214
    // samples.
    int scaledLength (int sampleRate, int tuning) noexcept   { return (sampleRate * tuning) / 44100; }

    bool isFrozen (float freezeMode) noexcept   { return freezeMode >= 0.5f; }
}

// Per-sample values for one stretch, shared by every comb of every channel.
struct VectorReverb::Stretch
{
    // Bounds the stack arrays in process; longer blocks are cut into stretches of this length.
    static constexpr int maxLength = 64;

    alignas (16) float input[maxLength];
    alignas (16) float damping[maxLength];
    alignas (16) float undamped[maxLength];   // 1 - damping
    alignas (16) float feedback[maxLength];
};

VectorReverb::VectorReverb()
    : wideLanes (cpuHasAvx())
{
    // Default parameters and 44.1 kHz lines, so the reverb can process before it is prepared.
    setParameters ({});
    setSampleRate (44100.0);
}

void VectorReverb::setSampleRate (double sampleRate)
{
    jassert (sampleRate > 0);
    // The rate is truncated to whole hertz before scaling the line lengths.
    const auto intSampleRate = (int) sampleRate;

    auto lengthOf = [intSampleRate] (int channel, short tuning) { return scaledLength (intSampleRate, tuning + channel * stereoSpread); };

    // A first pass counts every line's length so one allocation holds them all; at 44.1 kHz
    // channel 0 needs 11024 comb samples and 1563 all-pass samples.
    size_t total = 0;

    for (int channel = 0; channel < maxChannels; ++channel)
    {
        for (auto tuning : combTunings)
            total += (size_t) lengthOf (channel, tuning);

        for (auto tuning : allPassTunings)
            total += (size_t) lengthOf (channel, tuning);
    }

    // Zeroes every line and may reallocate, so every line is placed again below with pointers into
    // the new storage.
    memory.assign (total, 0.0f);
    auto* next = memory.data();

    for (int channel = 0; channel < maxChannels; ++channel)
    {
        auto& filters = channelFilters[(size_t) channel];
        auto place = [&] (Line& line, short tuning)
        {
            line = { next, lengthOf (channel, tuning), 0 };
            // Needs a rate of 196 Hz or more, or the 225-sample all-pass scales to no samples.
            jassert (line.size >= 1);
            next += line.size;
        };

        for (size_t i = 0; i < numCombs; ++i)
            place (filters.combs[i], combTunings[i]);

        for (size_t i = 0; i < numAllPasses; ++i)
            place (filters.allPasses[i], allPassTunings[i]);

        // The filter states start at zero to match the newly zeroed lines.
        filters.combLast.fill (0.0f);
    }

    constexpr double smoothTime = 0.01;

    // Resetting a smoothed value to the rate also jumps it to its target, so no ramp is left in
    // progress; at 44.1 kHz a ramp lasts 441 samples.
    for (auto* value : { &damping, &feedback, &dryGain, &wetGain1, &wetGain2 })
        value->reset (sampleRate, smoothTime);
}

void VectorReverb::setParameters (const Parameters& newParameters) noexcept
{
    constexpr float wetScaleFactor = 3.0f;
    constexpr float dryScaleFactor = 2.0f;

    const float wet = newParameters.wetLevel * wetScaleFactor;
    dryGain.setTargetValue (newParameters.dryLevel * dryScaleFactor);
    // Wet level 0.5 at width 1 gives wet 1.5, wetGain1 1.5 and wetGain2 0, so no channel crosses
    // into the other; width 0.25 gives 0.9375 and 0.5625.
    wetGain1.setTargetValue (0.5f * wet * (1.0f + newParameters.width));
    wetGain2.setTargetValue (0.5f * wet * (1.0f - newParameters.width));

    // Scales the input into the combs and takes effect at once; frozen, no new input enters.
    gain = isFrozen (newParameters.freezeMode) ? 0.0f : 0.015f;
    parameters = newParameters;
    updateDamping();
}

void VectorReverb::updateDamping() noexcept
{
    constexpr float roomScaleFactor = 0.28f;
    constexpr float roomOffset = 0.7f;
    constexpr float dampScaleFactor = 0.4f;

    // Frozen, the combs keep their contents: no damping and a feedback of 1.
    if (isFrozen (parameters.freezeMode))
    {
        damping.setTargetValue (0.0f);
        feedback.setTargetValue (1.0f);
    }
    else
    {
        damping.setTargetValue (parameters.damping * dampScaleFactor);
        // Room size 0.25 gives feedback 0.77 and 0.98 gives 0.9744.
        feedback.setTargetValue (parameters.roomSize * roomScaleFactor + roomOffset);
    }
}

void VectorReverb::allowWideLanes (bool allowed) noexcept
{
    // The AVX path runs only when both the caller allows it and the CPU has AVX.
    wideLanes = allowed && cpuHasAvx();
}

void VectorReverb::reset() noexcept
{
    // Line positions and smoothed gains are left as they are.
    std::fill (memory.begin(), memory.end(), 0.0f);

    for (auto& filters : channelFilters)
        filters.combLast.fill (0.0f);
}

void VectorReverb::processStereo (float* left, float* right, int numSamples) noexcept
{
    float* const channels[] { left, right };
    process<2> (channels, numSamples);
}

void VectorReverb::processMono (float* samples, int numSamples) noexcept
{
    // The pointer serves as a one-entry channel array.
    process<1> (&samples, numSamples);
}

template <size_t numChannels>
void VectorReverb::process (float* const* channels, int numSamples) noexcept
{
    // Every scratch buffer lives on the stack, so process does not allocate.
    Stretch stretch;
    alignas (16) float combSums[numChannels][Stretch::maxLength];
    alignas (16) float dry[Stretch::maxLength], wet1[Stretch::maxLength], wet2[Stretch::maxLength];

    for (int start = 0; start < numSamples; start += Stretch::maxLength)
    {
        // A block of 150 samples, for example, runs as stretches of 64, 64 and 22.
        const auto length = juce::jmin (Stretch::maxLength, numSamples - start);
        auto* first = channels[0] + start;
        // In mono this is the same channel as first.
        auto* second = channels[numChannels - 1] + start;

        forEachLane (length, [&] (auto lanes, int i)
        {
            using Lanes = decltype (lanes);

            if constexpr (numChannels == 2)
                store (stretch.input + i, (load<Lanes> (first + i) + load<Lanes> (second + i)) * Lanes (gain));
            else
                store (stretch.input + i, load<Lanes> (first + i) * Lanes (gain));
        });

        // Worked per sample, so a parameter change ramps across the stretch.
        fillSmoothed (damping, stretch.damping, length);
        fillSmoothed (feedback, stretch.feedback, length);

        forEachLane (length, [&] (auto lanes, int i)
        {
            using Lanes = decltype (lanes);
            // Worked once per sample here rather than once for each comb.
            store (stretch.undamped + i, Lanes (1.0f) - load<Lanes> (stretch.damping + i));
        });

        std::array<float*, numChannels> sums;

        for (size_t channel = 0; channel < numChannels; ++channel)
            sums[channel] = combSums[channel];

        // The combs write each channel's summed output into combSums, which the all-passes then
        // filter in place.
        runCombs<numChannels> (stretch, sums, length);

        for (size_t channel = 0; channel < numChannels; ++channel)
            runAllPasses (channelFilters[channel], combSums[channel], length);

        fillSmoothed (dryGain, dry, length);
        fillSmoothed (wetGain1, wet1, length);

        if constexpr (numChannels == 2)
        {
            // Mono uses only wetGain1, so wetGain2 is stepped only here.
            fillSmoothed (wetGain2, wet2, length);

            forEachLane (length, [&] (auto lanes, int i)
            {
                using Lanes = decltype (lanes);
                const auto outL = load<Lanes> (combSums[0] + i), outR = load<Lanes> (combSums[1] + i);
                const auto w1 = load<Lanes> (wet1 + i), w2 = load<Lanes> (wet2 + i), d = load<Lanes> (dry + i);
                // Each output channel takes its own reverb times wetGain1, the other channel's
                // times wetGain2, and its dry input times the dry gain.
                store (first + i, outL * w1 + outR * w2 + load<Lanes> (first + i) * d);
                store (second + i, outR * w1 + outL * w2 + load<Lanes> (second + i) * d);
            });
        }
        else
        {
            forEachLane (length, [&] (auto lanes, int i)
            {
                using Lanes = decltype (lanes);
                store (first + i, load<Lanes> (combSums[0] + i) * load<Lanes> (wet1 + i) + load<Lanes> (first + i) * load<Lanes> (dry + i));
            });
        }
    }
}

template <size_t numChannels>
void VectorReverb::runCombs (const Stretch& stretch, std::array<float*, numChannels> sums, int numSamples) noexcept
{
    // Two combs with 100 and 30 samples before their ends and 64 to do run 30 samples, then 34
    // once the shorter wraps to 0.
    for (int done = 0; done < numSamples;)
    {
        // Up to the first comb's wrap, every read is of a sample written before this run, and
        // each comb reads and writes its samples in a row from where it stands.
        auto runLength = numSamples - done;
        std::array<CombHeads, numChannels> heads;

        for (size_t channel = 0; channel < numChannels; ++channel)
            for (size_t j = 0; j < numCombs; ++j)
            {
                const auto& line = channelFilters[channel].combs[j];
                // The run is the shortest distance to a line's end over every comb of every
                // channel.
                runLength = juce::jmin (runLength, line.size - line.position);
                heads[channel][j] = line.samples + line.position;
            }

       #if VORTELIN_WIDE_LANES
        // Either path returns how many samples it did in groups of four: of a 30-sample run, 28
        // there and 2 singly below.
        auto step = wideLanes ? runCombQuadsWide<numChannels> (channelFilters.data(), heads, stretch, sums, done, runLength)
                              : runCombQuads<numChannels> (heads, stretch, sums, done, runLength);
       #else
        auto step = runCombQuads<numChannels> (heads, stretch, sums, done, runLength);
       #endif

        for (; step < runLength; ++step)
            runCombSample<numChannels> (heads, stretch, sums, done, step);

        for (size_t channel = 0; channel < numChannels; ++channel)
            for (auto& line : channelFilters[channel].combs)
            {
                line.position += runLength;

                // Because a run never passes a line's end, a line lands exactly on its size and
                // wraps to 0; the others stay short of it.
                if (line.position == line.size)
                    line.position = 0;
            }

        done += runLength;
    }
}

template <size_t numChannels>
int VectorReverb::runCombQuads (const std::array<CombHeads, numChannels>& heads, const Stretch& stretch,
                                std::array<float*, numChannels> sums, int start, int runLength) noexcept
{
    // Four samples of each comb at a time: added across time in comb order, then turned so that
    // each vector holds one sample of four combs for the damping filters' recurrence.
    Quad last[numChannels][2];

    // Group 0 holds combs 0 to 3's filter states and group 1 combs 4 to 7's.
    for (size_t channel = 0; channel < numChannels; ++channel)
        for (int group = 0; group < 2; ++group)
            last[channel][group] = Quad::load (channelFilters[channel].combLast.data() + 4 * group);

    auto step = 0;

    for (; step + 4 <= runLength; step += 4)
    {
        // Before the transpose, lanes[channel][j] holds comb j's next four samples in time order.
        Quad lanes[numChannels][numCombs];

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            auto sum = Quad (0.0f);

            // The sum starts from zero and adds combs 0 to 7 in order, as runCombSample does, so
            // the two paths round alike.
            for (size_t j = 0; j < numCombs; ++j)
            {
                lanes[channel][j] = Quad::load (heads[channel][j] + step);
                sum = sum + lanes[channel][j];
            }

            sum.store (sums[channel] + start + step);

            for (int group = 0; group < 2; ++group)
            {
                auto* g = lanes[channel] + 4 * group;
                // Afterwards g[t] holds four combs' samples at time step t.
                Quad::transpose (g[0], g[1], g[2], g[3]);
            }
        }

        for (int t = 0; t < 4; ++t)
        {
            const auto i = start + step + t;
            const Quad input (stretch.input[i]), damp (stretch.damping[i]), undamped (stretch.undamped[i]), feedbackLevel (stretch.feedback[i]);

            for (size_t channel = 0; channel < numChannels; ++channel)
                for (int group = 0; group < 2; ++group)
                {
                    auto& state = last[channel][group];
                    auto& lane = lanes[channel][4 * group + t];
                    // The same damping filter and write-back as the wide path, for four combs per
                    // group.
                    state = undenormalised (lane * undamped + state * damp);
                    lane = undenormalised (input + state * feedbackLevel);
                }
        }

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            for (int group = 0; group < 2; ++group)
            {
                auto* g = lanes[channel] + 4 * group;
                // Transposed back so each comb's four new samples overwrite the ones just read.
                Quad::transpose (g[0], g[1], g[2], g[3]);
            }

            for (size_t j = 0; j < numCombs; ++j)
                lanes[channel][j].store (heads[channel][j] + step);
        }
    }

    // The states are saved so the next run, quad or single, carries on from them.
    for (size_t channel = 0; channel < numChannels; ++channel)
        for (int group = 0; group < 2; ++group)
            last[channel][group].store (channelFilters[channel].combLast.data() + 4 * group);

    return step;
}

template <size_t numChannels>
void VectorReverb::runCombSample (const std::array<CombHeads, numChannels>& heads, const Stretch& stretch,
                                  std::array<float*, numChannels> sums, int start, int step) noexcept
{
    const auto i = start + step;
    const Quad input (stretch.input[i]), damp (stretch.damping[i]), undamped (stretch.undamped[i]), feedbackLevel (stretch.feedback[i]);

    for (size_t channel = 0; channel < numChannels; ++channel)
    {
        float sum = 0.0f;

        for (int group = 0; group < 2; ++group)
        {
            auto* const* head = heads[channel].data() + 4 * group;
            // Gathers one sample of four combs so the filter runs with the Quad arithmetic of the
            // four-sample path.
            const Quad output (head[0][step], head[1][step], head[2][step], head[3][step]);

            alignas (16) float outputs[4], written[4];
            output.store (outputs);

            // Added as scalars in lane order, giving the same rounding as the quad sum.
            for (auto value : outputs)
                sum += value;

            auto* lastOfGroup = channelFilters[channel].combLast.data() + 4 * group;
            const auto state = undenormalised (output * undamped + Quad::load (lastOfGroup) * damp);
            state.store (lastOfGroup);
            undenormalised (input + state * feedbackLevel).store (written);

            // Each comb's new value goes back to the sample it was read from.
            for (int k = 0; k < 4; ++k)
                head[k][step] = written[k];
        }

        // The sum of all eight combs' outputs read before this sample's write.
        sums[channel][i] = sum;
    }
}

void VectorReverb::runAllPasses (Channel& channel, float* samples, int numSamples) noexcept
{
    for (auto& line : channel.allPasses)
    {
        for (int done = 0; done < numSamples;)
        {
            // Within a run no longer than the delay, every read is of a sample written before it.
            const auto runLength = juce::jmin (numSamples - done, line.size - line.position);
            auto* buffered = line.samples + line.position;
            auto* io = samples + done;

            forEachLane (runLength, [&] (auto lanes, int i)
            {
                using Lanes = decltype (lanes);
                const auto bufferedValue = load<Lanes> (buffered + i);
                const auto input = load<Lanes> (io + i);
                // The line keeps the input plus half its old sample; with a buffered 0.4 and an
                // input of 0.2 it keeps 0.4 and the output is 0.2.
                store (buffered + i, undenormalised (input + bufferedValue * Lanes (0.5f)));
                store (io + i, bufferedValue - input);
            });

            line.position += runLength;

            if (line.position == line.size)
                line.position = 0;

            done += runLength;
        }
    }
}
