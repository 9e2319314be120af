#include "BreadStage.h"
#include "LineLengths.h"
#include "StageMix.h"
#include "WideLoops.h"

namespace
{
    constexpr int chunkLength = 64;
    using Chunk = float[2][chunkLength];

    /** Runs a recurrence, `state = step (state, input)`, over a chunk of each channel and writes
        every new state to `output`. The two channels' states stay in registers side by side, so
        their chains of dependent arithmetic overlap. */
    template <typename Step>
    forcedinline void runRecurrence (float* const* states, const float* const* input, Chunk& output, int numChannels, int length,
                        Step step) noexcept
    {
        if (numChannels == 2)
        {
            auto left = *states[0], right = *states[1];

            for (int i = 0; i < length; ++i)
            {
                left = step (left, input[0][i]);
                right = step (right, input[1][i]);
                output[0][i] = left;
                output[1][i] = right;
            }

            *states[0] = left;
            *states[1] = right;
        }
        else if (numChannels == 1)
        {
            auto state = *states[0];

            for (int i = 0; i < length; ++i)
            {
                state = step (state, input[0][i]);
                output[0][i] = state;
            }

            *states[0] = state;
        }
    }

    /** Filter: a one-pole low-pass; shape 0 keeps the low-pass, 0.5 half the input, 1 the high-pass.
        The low-pass runs as a recurrence; the mix of a chunk follows in vector instructions. */
    forcedinline void runFilter (float* const* data, int numChannels, int numSamples, BreadStage::Memory& memory,
                                 const BreadSettings& values) noexcept
    {
        float* const states[] { &memory.lowpassLeft, &memory.lowpassRight };
        const auto coefficient = 1.0f - values.lowpassPole;
        Chunk lowpassed;

        for (int start = 0; start < numSamples; start += chunkLength)
        {
            const auto length = juce::jmin (chunkLength, numSamples - start);
            const float* const input[] { data[0] + start, numChannels > 1 ? data[1] + start : nullptr };

            runRecurrence (states, input, lowpassed, numChannels, length,
                           [coefficient] (float lowpass, float x) { return lowpass + (x - lowpass) * coefficient; });

            for (int ch = 0; ch < numChannels; ++ch)
            {
                for (int i = 0; i < length; ++i)
                {
                    const auto x = data[ch][start + i];
                    const auto lowpass = lowpassed[ch][i];
                    data[ch][start + i] = mixStageOutput (x, lowpass + values.shape * (x - 2.0f * lowpass), values.amount);
                }
            }
        }
    }

    /** Drive: a biased tanh, smoothed. The shaping of a chunk is worked out first, sample by sample
        and free of any memory, so the compiler can use vector instructions; the smoothing follows. */
    template <typename Arithmetic>
    forcedinline void runDrive (float* const* data, int numChannels, int numSamples, BreadStage::Memory& memory,
                                const BreadSettings& values) noexcept
    {
        float* const states[] { &memory.driveLeft, &memory.driveRight };
        const auto smoothing = values.driveSmoothing;
        Chunk shaped;

        for (int start = 0; start < numSamples; start += chunkLength)
        {
            const auto length = juce::jmin (chunkLength, numSamples - start);

            // Removing the offset keeps silence silent whatever the bias.
            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < length; ++i)
                    shaped[ch][i] = Arithmetic::divide (Arithmetic::tanh (values.driveGain * (data[ch][start + i] + values.bias))
                                                            - values.driveOffset.of<Arithmetic>(),
                                                        values.driveGain, values.inverseDriveGain);

            const float* const input[] { shaped[0], shaped[1] };
            runRecurrence (states, input, shaped, numChannels, length,
                           [smoothing] (float drive, float target) { return drive + (target - drive) * smoothing; });

            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < length; ++i)
                    data[ch][start + i] = mixStageOutput (data[ch][start + i], shaped[ch][i], values.amount);
        }
    }

   #if VORTELIN_WIDE_LOOPS
    /** The filter and the fast drive with their vector loops eight samples a step. */
    VORTELIN_WIDE_LOOP_FUNCTION void runFilterWide (float* const* data, int numChannels, int numSamples, BreadStage::Memory& memory,
                                                    const BreadSettings& values) noexcept
    {
        runFilter (data, numChannels, numSamples, memory, values);
    }

    VORTELIN_WIDE_LOOP_FUNCTION void runFastDriveWide (float* const* data, int numChannels, int numSamples, BreadStage::Memory& memory,
                                                       const BreadSettings& values) noexcept
    {
        runDrive<FastArithmetic> (data, numChannels, numSamples, memory, values);
    }
   #endif

    /** Runs the filter or the drive, in AVX2 registers where the stage may and the arithmetic is the fast one. */
    template <typename Arithmetic>
    void runShaper (BreadType type, bool wide, float* const* data, int numChannels, int numSamples, BreadStage::Memory& memory,
                    const BreadSettings& values) noexcept
    {
       #if VORTELIN_WIDE_LOOPS
        if (std::is_same_v<Arithmetic, FastArithmetic> && wide)
        {
            if (type == BreadType::filter)
                runFilterWide (data, numChannels, numSamples, memory, values);
            else
                runFastDriveWide (data, numChannels, numSamples, memory, values);

            return;
        }
       #endif

        juce::ignoreUnused (wide);

        if (type == BreadType::filter)
            runFilter (data, numChannels, numSamples, memory, values);
        else
            runDrive<Arithmetic> (data, numChannels, numSamples, memory, values);
    }

    /** The chorus's delay in samples: 6 ms at depth 0; 23 to 33 ms at depth 1. */
    float chorusDelay (const BreadSettings& values, float lfo) noexcept
    {
        return (6.0f + 22.0f * values.chorusDepth + 5.0f * values.chorusDepth * lfo) * values.sampleRateFloat / 1000.0f;
    }

    /** One channel's chunk of a chorus or an echo: each sample is read from its line at its
        position, then written, in order. The channels share nothing but the positions, so each
        runs its chunk alone. */
    template <BreadType type>
    void runDelayLineChannel (float* samples, ClearableLine& line, const float* positions, juce::int32 firstWrite,
                              juce::int32 length, int numSamples, const BreadSettings& values) noexcept
    {
        auto w = firstWrite;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = samples[i];
            const auto delayed = readInterpolated (line, positions[i]);
            line.write ((size_t) w, type == BreadType::chorus ? x : x + values.echoFeedback * delayed);
            samples[i] = mixStageOutput (x, delayed, values.amount);
            w = w + 1 < length ? w + 1 : 0;
        }
    }

    /** Chorus and echo: one line per channel, read before the sample is written into it. A chunk's
        read positions are worked out first, the LFO's steps in a row and then the delays, which
        the compiler can put in vector instructions. */
    template <typename Arithmetic>
    void runDelayLine (float* const* data, int numChannels, int numSamples, BreadType type,
                       const BreadSettings& values, BreadStage::Memory& memory) noexcept
    {
        ClearableLine* const lines[] { &memory.delayLeft, &memory.delayRight };
        const auto length = (juce::int32) memory.delayLeft.size();
        typename Arithmetic::Sine lfo;

        if (type == BreadType::chorus)
            lfo.start (memory.lfoPhase, values.lfoIncrement);

        float lfoValues[chunkLength], positions[chunkLength];

        for (int start = 0; start < numSamples; start += chunkLength)
        {
            const auto chunk = juce::jmin (chunkLength, numSamples - start);
            const auto firstWrite = memory.writeIndex;

            for (int i = 0; i < chunk; ++i)
            {
                lfoValues[i] = type == BreadType::chorus ? (float) lfo.next (memory.lfoPhase) : 0.0f;
                advanceLfo (memory.lfoPhase, values.lfoIncrement);
            }

            for (int i = 0; i < chunk; ++i)
            {
                const auto w = firstWrite + i < length ? firstWrite + i : firstWrite + i - length;
                positions[i] = (float) w - (type == BreadType::chorus ? chorusDelay (values, lfoValues[i]) : values.echoDelay);
            }

            for (int ch = 0; ch < numChannels; ++ch)
            {
                if (type == BreadType::chorus)
                    runDelayLineChannel<BreadType::chorus> (data[ch] + start, *lines[ch], positions, firstWrite, length, chunk, values);
                else
                    runDelayLineChannel<BreadType::echo> (data[ch] + start, *lines[ch], positions, firstWrite, length, chunk, values);
            }

            memory.writeIndex = (juce::int32) (((juce::int64) firstWrite + chunk) % length);
        }
    }

    /** Moves the write position and the LFO on by a block, for the types that use neither. Nothing
        such a type plays depends on them (a change of type clears the stage), so the LFO moves on
        in one step rather than sample by sample. */
    void keepTime (BreadStage::Memory& memory, int numSamples, double lfoIncrement) noexcept
    {
        const auto length = (juce::int64) memory.delayLeft.size();
        memory.writeIndex = (juce::int32) (((juce::int64) memory.writeIndex + numSamples) % length);

        const auto phase = memory.lfoPhase + numSamples * lfoIncrement;
        memory.lfoPhase = phase - std::floor (phase);
    }
}

void BreadStage::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    cachedValid = false;
    runsWideLoops = wideLoops::available();
    const auto length = (size_t) longLineLength (sampleRate);
    memory.delayLeft.assign (length);
    memory.delayRight.assign (length);
    reset();
}

void BreadStage::reset() noexcept
{
    memory.lowpassLeft = memory.lowpassRight = 0.0f;
    memory.driveLeft = memory.driveRight = 0.0f;
    memory.writeIndex = 0;
    memory.lfoPhase = 0.0;
    memory.delayLeft.clear();
    memory.delayRight.clear();
}

const BreadSettings& BreadStage::settingsFor (const BreadControls& controls) noexcept
{
    if (! (cachedValid && controls == cachedControls))
    {
        cachedSettings = BreadSettings (controls, sampleRate);
        cachedControls = controls;
        cachedValid = true;
    }

    return cachedSettings;
}

template <typename Arithmetic>
void BreadStage::process (juce::AudioBuffer<float>& buffer, BreadType type, const BreadControls& controls) noexcept
{
    const auto numSamples = buffer.getNumSamples();

    if (memory.delayLeft.empty() || numSamples == 0)
        return;

    const auto& values = settingsFor (controls);

    // With no channels the stage still moves on, so it keeps time with the host.
    const auto numChannels = numStageChannels (buffer.getNumChannels());
    float* const* data = buffer.getArrayOfWritePointers();

    switch (type)
    {
        case BreadType::filter:
        case BreadType::drive:
            runShaper<Arithmetic> (type, runsWideLoops, data, numChannels, numSamples, memory, values);
            break;

        case BreadType::chorus:
        case BreadType::echo:
            runDelayLine<Arithmetic> (data, numChannels, numSamples, type, values, memory);
            return;

        case BreadType::granular: case BreadType::reverb: case BreadType::delay: case BreadType::lofi:
        case BreadType::smear: case BreadType::ringMod: case BreadType::wavefold: case BreadType::resonator:
        case BreadType::orbit:
            jassertfalse; // breads of the filling types run on a filling engine
            break;
    }

    keepTime (memory, numSamples, values.lfoIncrement);
}

template void BreadStage::process<PlainArithmetic> (juce::AudioBuffer<float>&, BreadType, const BreadControls&) noexcept;
template void BreadStage::process<FastArithmetic> (juce::AudioBuffer<float>&, BreadType, const BreadControls&) noexcept;
