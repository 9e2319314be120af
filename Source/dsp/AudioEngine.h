#pragma once

#include "Chain.h"
#include "Finish.h"

#include <array>

/**
    The whole effect for one block: a copy of the dry input, the chain, then the finish.

    It also runs the fade-and-clear cycle. A large jump in the settings is not heard as a click
    or a burst of stale echoes: the processed signal fades out on the old settings, every memory
    is cleared while it is silent, and it fades back in on the new ones.
*/
class AudioEngine
{
public:
    /** The sixteen parameter values of a block, in parameter order, as the parameters hold them. */
    using ParameterValues = std::array<float, numParameters>;

    /** Sizes everything for the rate, the largest block and the channels; may allocate. The
        smoothers start resting at the current values. */
    void prepare (double sampleRate, int maximumBlockSize, int numChannels, const ParameterValues& current);
    /** Leaves the engine unprepared: it then processes nothing. */
    void unprepare();
    bool isPrepared() const noexcept           { return dryBuffer.getNumSamples() > 0; }
    int getMaximumBlockSize() const noexcept   { return dryBuffer.getNumSamples(); }

    /** Processes a block of at most the prepared length in place. Returns true when the block
        went through resetDsp. The plug-in runs on FastArithmetic; PlainArithmetic is the
        reference it is measured against. */
    template <typename Arithmetic = FastArithmetic>
    bool process (juce::AudioBuffer<float>& buffer, const ParameterValues& current) noexcept;

    /** Silences every line, filter and reverb memory, in constant time. */
    void resetDsp() noexcept;

    bool isChangePending() const noexcept                { return changePending; }
    float getTypeFade() const noexcept                   { return finish.getTypeFade(); }
    /** The values the stages run on; they lag the parameters while a change is pending. */
    const ParameterValues& getSnapshot() const noexcept  { return snapshot; }
    const Chain& getChain() const noexcept               { return chain; }

private:
    bool isLargeChange (const ParameterValues& current) const noexcept;
    /** Takes over the current values unless a change is pending; returns true when it cleared. */
    bool updateSnapshot (const ParameterValues& current) noexcept;
    Chain::Settings chainSettings() const noexcept;
    Finish::Settings finishSettings() const noexcept;
    static Finish::Settings finishSettingsOf (const ParameterValues& values) noexcept;

    Chain chain;
    Finish finish;
    juce::AudioBuffer<float> dryBuffer;
    ParameterValues snapshot {};
    bool snapshotValid = false;
    bool changePending = false;
};
