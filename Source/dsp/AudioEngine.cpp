/*
 * Runs one block of the effect: copies the dry input, brings the snapshot of parameter values up
 * to date, runs the chain on the buffer in place, then the finish, which also gets the dry copy. A
 * large jump in the parameters sets changePending, and the snapshot then keeps the old values
 * until the finish's type fade reaches zero; at that point every memory is reset and the new
 * values are taken. prepare must come before process, because the dry buffer's size limits the
 * channels copied.
 */
#include "AudioEngine.h"

void AudioEngine::prepare (double sampleRate, int maximumBlockSize, int numChannels, const ParameterValues& current)
{
    chain.prepare (sampleRate, maximumBlockSize);
    finish.prepare (sampleRate, finishSettingsOf (current));
    // jmax keeps the buffer at least one sample long even for a block size of 0, so isPrepared
    // reads true after prepare.
    dryBuffer.setSize (numChannels, juce::jmax (1, maximumBlockSize));
    // Forgetting the snapshot makes the next block adopt the current values instead of comparing
    // them with stale ones.
    snapshotValid = false;
    changePending = false;
    resetDsp();
}

void AudioEngine::unprepare()
{
    dryBuffer.setSize (0, 0);
}

void AudioEngine::resetDsp() noexcept
{
    chain.reset();
}

template <typename Arithmetic>
bool AudioEngine::process (juce::AudioBuffer<float>& buffer, const ParameterValues& current) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    // Only the channels the dry buffer was prepared for are copied and handed to the finish.
    const auto numChannels = juce::jmin (buffer.getNumChannels(), dryBuffer.getNumChannels());

    for (int channel = 0; channel < numChannels; ++channel)
        dryBuffer.copyFrom (channel, 0, buffer, channel, 0, numSamples);

    // The snapshot is updated before the chain runs, so a reset in this block takes effect before
    // this block's audio.
    const auto cleared = updateSnapshot (current);
    chain.process<Arithmetic> (buffer, chainSettings());
    finish.setTargets (finishSettings());

    // Whatever made a stage's output non-finite may live on in its memory: clear it all.
    if (! finish.process<Arithmetic> (buffer, dryBuffer, numChannels, changePending))
        changePending = true;

    return cleared;
}

template bool AudioEngine::process<PlainArithmetic> (juce::AudioBuffer<float>&, const ParameterValues&) noexcept;
template bool AudioEngine::process<FastArithmetic> (juce::AudioBuffer<float>&, const ParameterValues&) noexcept;

bool AudioEngine::isLargeChange (const ParameterValues& current) const noexcept
{
    // The choices move in whole steps, so any change of them counts; knobs may glide a little
    // between blocks without a restart. output is left to its smoother.
    constexpr float choiceThreshold = 0.1f;
    constexpr float knobThreshold = 0.12f;

    for (size_t i = 0; i < outputIndex; ++i)
    {
        // The indices up to fillingTypeIndex are the choices. A choice moving from 1.0 to 1.2
        // differs by 0.2 > 0.1 and counts as large; a knob moving 0.1 does not.
        const auto threshold = i <= fillingTypeIndex ? choiceThreshold : knobThreshold;

        if (std::abs (current[i] - snapshot[i]) > threshold)
            return true;
    }

    return false;
}

bool AudioEngine::updateSnapshot (const ParameterValues& current) noexcept
{
    auto cleared = false;

    // On the first block the snapshot equals current, so nothing counts as a large change.
    if (! snapshotValid)
    {
        snapshot = current;
        snapshotValid = true;
    }

    if (isLargeChange (current))
        changePending = true;

    if (! changePending)
    {
        snapshot = current;
    }
    else if (finish.getTypeFade() <= 0.0f)
    {
        // The processed signal has faded out: start the new settings from silence.
        resetDsp();
        snapshot = current;
        changePending = false;
        cleared = true;
    }

    // output always follows the parameter, even while a change is pending, since isLargeChange
    // skips it.
    snapshot[outputIndex] = current[outputIndex];
    return cleared;
}

Chain::Settings AudioEngine::chainSettings() const noexcept
{
    const auto choice = [this] (ParameterIndex index, int numChoices)
    {
        // The value is rounded and then clamped: 2.6 with 3 choices rounds to 3 and is limited to
        // 2.
        return juce::jlimit (0, numChoices - 1, juce::roundToInt (snapshot[index]));
    };

    Chain::Settings settings;
    settings.breadType = (BreadType) choice (breadTypeIndex, numBreadTypes);
    settings.breadMode = (BreadMode) choice (breadModeIndex, numBreadModes);
    settings.fillingType = (FillingType) choice (fillingTypeIndex, numFillingTypes);
    settings.breadOne = { snapshot[left1Index], snapshot[left2Index], snapshot[left3Index] };
    settings.breadTwo = { snapshot[right1Index], snapshot[right2Index], snapshot[right3Index] };
    settings.filling = { snapshot[fill1Index], snapshot[fill2Index], snapshot[fill3Index], snapshot[fill4Index] };
    return settings;
}

Finish::Settings AudioEngine::finishSettings() const noexcept
{
    return finishSettingsOf (snapshot);
}

Finish::Settings AudioEngine::finishSettingsOf (const ParameterValues& values) noexcept
{
    return { values[toastIndex], values[biteIndex], values[outputIndex] };
}
