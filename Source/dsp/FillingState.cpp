/*
 * Sends each filling type to one of three families (oscillator, reverb or long line), chosen by
 * the type's family in typeInfo. prepare and reset always act on all three families together, so
 * one engine can switch types from block to block.
 */
#include "FillingState.h"

void FillingState::prepare (double sampleRate, int maximumBlockSize)
{
    longLine.prepare (sampleRate);
    reverb.prepare (sampleRate, maximumBlockSize);
    oscillator.prepare (sampleRate);
}

void FillingState::reset() noexcept
{
    longLine.reset();
    reverb.reset();
    oscillator.reset();
}

template <typename Arithmetic>
void FillingState::process (juce::AudioBuffer<float>& buffer, FillingType type, const FillingControls& controls) noexcept
{
    // prepare sets up all three families at once, so the long line's state stands for the whole
    // engine.
    if (! longLine.isPrepared())
        return;

    const auto family = typeInfo (type).family;

    if (family == StageFamily::oscillator)
    {
        oscillator.process<Arithmetic> (buffer, type, controls);
        return;
    }

    // The oscillator is told through handOver whenever another family takes the block.
    oscillator.handOver();

    if (family == StageFamily::reverb)
        reverb.process<Arithmetic> (buffer, controls);
    else
        longLine.process<Arithmetic> (buffer, type, controls);
}

template void FillingState::process<PlainArithmetic> (juce::AudioBuffer<float>&, FillingType, const FillingControls&) noexcept;
template void FillingState::process<FastArithmetic> (juce::AudioBuffer<float>&, FillingType, const FillingControls&) noexcept;
