// Settings and audio as a host may send them: any parameter values, any block sizes, and samples
// that are NaN, infinite, subnormal or at full scale.

#include "FuzzSupport.h"

#include <limits>

namespace
{
    constexpr float limiterCeiling = 0.89125097f; // -1 dBFS
    constexpr double sampleRates[] { 8000.0, 44100.0, 48000.0, 96000.0 };
    constexpr int maxBlockSize = 512;

    /** Reads the input front to back; past its end every read gives 0. */
    class InputReader
    {
    public:
        InputReader (const uint8_t* data, size_t size) : position (data), end (data + size) {}

        bool isExhausted() const   { return position == end; }
        uint8_t nextByte()         { return position == end ? 0 : *position++; }

        float nextFloat()
        {
            uint32_t bits = 0;

            for (int i = 0; i < 4; ++i)
                bits = (bits << 8) | nextByte();

            float value;
            std::memcpy (&value, &bits, sizeof (value));
            return value;
        }

        /** Mostly ordinary audio, often the values that break DSP, sometimes any float at all. */
        float nextSample()
        {
            const auto selector = nextByte();

            switch (selector)
            {
                case 248: return std::numeric_limits<float>::quiet_NaN();
                case 249: return std::numeric_limits<float>::infinity();
                case 250: return -std::numeric_limits<float>::infinity();
                case 251: return std::numeric_limits<float>::denorm_min();
                case 252: return 1.0f;
                case 253: return -1.0f;
                case 254:
                case 255: return nextFloat();
                default:  return ((float) selector - 124.0f) / 124.0f;
            }
        }

    private:
        const uint8_t* position;
        const uint8_t* const end;
    };

    void requireOutputFiniteAndLimited (const juce::AudioBuffer<float>& buffer)
    {
        const auto ceilingAndOneStep = std::nextafter (limiterCeiling, 1.0f);

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                fuzzSupport::require (std::abs (buffer.getSample (channel, i)) <= ceilingAndOneStep,
                                      "every output sample finite and within -1 dBFS");
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = fuzzSupport::processor();
    InputReader input (data, size);

    // Each input starts from the same settings, so that a failing input fails again on its own.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());

    const auto numChannels = 1 + (input.nextByte() & 1);
    processor.setPlayConfigDetails (numChannels, numChannels, sampleRates[input.nextByte() % std::size (sampleRates)], maxBlockSize);
    processor.prepareToPlay (processor.getSampleRate(), maxBlockSize);

    juce::AudioBuffer<float> buffer (numChannels, 2 * maxBlockSize);
    juce::MidiBuffer midi;

    while (! input.isExhausted())
    {
        // Any parameter may move between blocks, as host automation does.
        const auto parameterIndex = (size_t) input.nextByte() % parameterIds.size();
        auto* parameter = processor.getValueTreeState().getParameter (parameterIds[parameterIndex]);
        parameter->setValueNotifyingHost ((float) (input.nextByte() * 256 + input.nextByte()) / 65535.0f);

        // Blocks longer than prepared are split by the processor itself.
        const auto numSamples = 1 + input.nextByte() * 4;
        buffer.setSize (numChannels, numSamples, false, false, true);

        for (int i = 0; i < numSamples; ++i)
            for (int channel = 0; channel < numChannels; ++channel)
                buffer.setSample (channel, i, input.nextSample());

        processor.processBlock (buffer, midi);
        requireOutputFiniteAndLimited (buffer);
    }

    fuzzSupport::requireParametersFinite (processor);
    return 0;
}
