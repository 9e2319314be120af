#pragma once

#include "LongLineFilling.h"
#include "OscillatorFilling.h"
#include "ReverbFilling.h"

/** One filling engine: any of the nine filling types, each run by its family. The filling slot
    has one, and so does each bread, for the bread types that are fillings. */
class FillingState
{
public:
    /** Sizes every family's memory for the sample rate; may allocate. */
    void prepare (double sampleRate, int maximumBlockSize);
    /** Silences every family in constant time. */
    void reset() noexcept;
    /** Runs type in place on the first two channels. An unprepared engine leaves the block alone. */
    template <typename Arithmetic = FastArithmetic>
    void process (juce::AudioBuffer<float>& buffer, FillingType type, const FillingControls& controls) noexcept;

    const LongLineFilling& getLongLine() const noexcept       { return longLine; }
    const ReverbFilling& getReverb() const noexcept           { return reverb; }
    const OscillatorFilling& getOscillator() const noexcept   { return oscillator; }

private:
    LongLineFilling longLine;
    ReverbFilling reverb;
    OscillatorFilling oscillator;
};
