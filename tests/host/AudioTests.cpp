// Audio through the hosted bundle, block by block as a DAW's audio callback drives it.

#include "HostedBundle.h"

#include <PluginControls.h>

namespace
{
    using namespace hostTests;

    /** Runs samples [start, end) of `audio` through the instance in place, in host blocks of the
        given sizes, cycling through them. */
    void processInBlocks (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& audio,
                          int start, int end, std::initializer_list<int> blockSizes)
    {
        juce::MidiBuffer midi;
        auto size = blockSizes.begin();

        while (start < end)
        {
            const auto length = juce::jmin (*size, end - start);
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, length);
            instance.processBlock (block, midi);
            start += length;

            if (++size == blockSizes.end())
                size = blockSizes.begin();
        }
    }

    juce::AudioBuffer<float> processed (juce::AudioPluginInstance& instance, const juce::AudioBuffer<float>& input,
                                        std::initializer_list<int> blockSizes)
    {
        juce::AudioBuffer<float> output (input);
        processInBlocks (instance, output, 0, output.getNumSamples(), blockSizes);
        return output;
    }

    juce::AudioBuffer<float> makeSine (int numSamples, double frequency, float amplitude)
    {
        juce::AudioBuffer<float> sine (2, numSamples);

        for (int i = 0; i < numSamples; ++i)
            for (int channel = 0; channel < 2; ++channel)
                sine.setSample (channel, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / defaultSampleRate));

        return sine;
    }

    /** `numChannels` of `source`, followed by `silence` samples, as the host's track would play it. */
    juce::AudioBuffer<float> withSilenceAfter (const juce::AudioBuffer<float>& source, int numChannels, int silence)
    {
        juce::AudioBuffer<float> result (numChannels, source.getNumSamples() + silence);
        result.clear();

        for (int channel = 0; channel < numChannels; ++channel)
            result.copyFrom (channel, 0, source, channel, 0, source.getNumSamples());

        return result;
    }

    /** The bundle on a bus layout of `numChannels`, playing `program`, prepared as a host prepares it. */
    std::unique_ptr<juce::AudioPluginInstance> loadPlaying (int program, int numChannels, int blockSize = defaultBlockSize)
    {
        auto instance = loadBundle (Format::vst3, defaultSampleRate, blockSize);

        if (instance == nullptr)
            return instance;

        EXPECT_TRUE (instance->setBusesLayout (vortelin::makeSymmetricLayout (juce::AudioChannelSet::canonicalChannelSet (numChannels))));
        instance->setCurrentProgram (program);
        instance->prepareToPlay (defaultSampleRate, blockSize);
        return instance;
    }

    void processSilentBlock (juce::AudioPluginInstance& instance, int blockSize)
    {
        juce::AudioBuffer<float> silence (instance.getTotalNumInputChannels(), blockSize);
        silence.clear();
        processInBlocks (instance, silence, 0, blockSize, { blockSize });
    }

    /** Holds toast at 0 and bite at 1 through the host, as an automation lane would. The plug-in
        reports the values a recipe wrote back to the host at the end of the next block, and the host
        then passes them on again; so a recipe's own toast and bite return once a block has run after
        the recipe was chosen, and the finish is held only after that. */
    void holdFinish (juce::AudioPluginInstance& instance)
    {
        findParameterNamed (instance, "toast")->setValueNotifyingHost (0.0f);
        findParameterNamed (instance, "bite")->setValueNotifyingHost (1.0f);
    }

    /** The bundle playing `program` with the finish held, prepared again so that its smoothers
        start settled on the held values. */
    std::unique_ptr<juce::AudioPluginInstance> loadWithFinishHeld (int program, int blockSize)
    {
        auto instance = loadPlaying (program, 2, blockSize);

        if (instance != nullptr)
        {
            processSilentBlock (*instance, blockSize);
            holdFinish (*instance);
            processSilentBlock (*instance, blockSize);
            instance->releaseResources();
            instance->prepareToPlay (defaultSampleRate, blockSize);
        }

        return instance;
    }

    /** The gain that best maps `reference` onto `measured` over samples [start, start + length) of
        every channel, in the least-squares sense. */
    float gainBetween (const juce::AudioBuffer<float>& measured, int measuredStart,
                       const juce::AudioBuffer<float>& reference, int referenceStart, int length)
    {
        double crossed = 0.0, referenceEnergy = 0.0;

        for (int channel = 0; channel < measured.getNumChannels(); ++channel)
        {
            for (int i = 0; i < length; ++i)
            {
                const auto r = (double) reference.getSample (channel, referenceStart + i);
                crossed += (double) measured.getSample (channel, measuredStart + i) * r;
                referenceEnergy += r * r;
            }
        }

        return referenceEnergy > 0.0 ? (float) (crossed / referenceEnergy) : 0.0f;
    }

    /** What the plug-in added to the input: output minus input, sample by sample. */
    juce::AudioBuffer<float> processedPart (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& input, int inputStart)
    {
        juce::AudioBuffer<float> part (output);

        for (int channel = 0; channel < part.getNumChannels(); ++channel)
            part.addFrom (channel, 0, input, channel, inputStart, part.getNumSamples(), -1.0f);

        return part;
    }
}

TEST (HostedAudio, EveryRecipeStaysFiniteAndWithinTheCeilingOnFullScaleInputInMonoAndStereo)
{
    // Full-scale noise, then a full-scale square wave, then silence for what rings on.
    constexpr int partLength = 12000;
    juce::AudioBuffer<float> loud (2, 3 * partLength);
    loud.clear();
    loud.copyFrom (0, 0, makeNoise (2, partLength, 1.0f, 17), 0, 0, partLength);
    loud.copyFrom (1, 0, makeNoise (2, partLength, 1.0f, 17), 1, 0, partLength);

    for (int i = 0; i < partLength; ++i)
        for (int channel = 0; channel < 2; ++channel)
            loud.setSample (channel, partLength + i, (i / 240) % 2 == 0 ? 1.0f : -1.0f);

    // The limiter holds its ceiling within one single-precision step.
    const auto ceiling = std::nextafter (limiterCeiling, 1.0f);

    for (const auto numChannels : { 2, 1 })
    {
        for (int program = 0; program < recipeNames.size(); ++program)
        {
            auto instance = loadPlaying (program, numChannels);
            ASSERT_NE (instance, nullptr);

            const auto input = withSilenceAfter (loud, numChannels, 0);
            const auto output = processed (*instance, input, { 512, 100, 1, 512 });
            const auto what = recipeNames[program] + ", " + juce::String (numChannels) + " channels";

            expectFiniteAndWithin (output, ceiling, what);
            EXPECT_GT (relativeDifference (output, input), audibleDifference) << what;
        }
    }
}

TEST (HostedAudio, EveryRecipeDiffersAudiblyFromItsInput)
{
    // A second of steady noise at -18 dBFS, and half a second of silence for the tails.
    const auto input = withSilenceAfter (makeNoise (2, 48000, 0.125f, 23), 2, 24000);

    for (int program = 0; program < recipeNames.size(); ++program)
    {
        auto instance = loadPlaying (program, 2);
        ASSERT_NE (instance, nullptr);

        const auto output = processed (*instance, input, { defaultBlockSize });
        expectFiniteAndWithin (output, limiterCeiling, recipeNames[program]);
        EXPECT_GT (relativeDifference (output, input), audibleDifference) << recipeNames[program];
    }
}

TEST (HostedAudio, ARecipeChosenFromTheProgramListFadesTheProcessedPartOutAndBackIn)
{
    // Bite held at 1 and toast at 0 make the output typeFade x tanh(chain) + (1 - typeFade) x input,
    // so the processed part (output - input) is the chain's contribution scaled by the fade. A steady
    // 1 kHz sine at -20 dBFS keeps the limiter idle. Two references without a change give the
    // unfaded processed part: the old recipe running on, and the new one from a fresh start, which
    // is what the clear gives it.
    constexpr int blockSize = 64;
    constexpr int changeAt = 24000;                  // half a second of the old recipe, on a block boundary
    constexpr int fadeOutLength = 720;               // 15 ms
    constexpr int fadeInLength = 5760;               // 120 ms
    // The fade reaches 0 within the block that holds sample changeAt + 720; the next block clears
    // the effect and starts fading in.
    constexpr int resetAt = changeAt + (fadeOutLength + blockSize - 1) / blockSize * blockSize;
    constexpr int totalLength = resetAt + fadeInLength + 2400;

    const auto oldRecipe = recipeNames.indexOf ("quiet deli");      // filter and reverb
    const auto newRecipe = recipeNames.indexOf ("alien cutlery");   // filter and ring mod
    const auto input = makeSine (totalLength, 1000.0, 0.1f);

    auto changed = loadWithFinishHeld (oldRecipe, blockSize);
    auto oldReference = loadWithFinishHeld (oldRecipe, blockSize);
    auto newReference = loadWithFinishHeld (newRecipe, blockSize);
    ASSERT_TRUE (changed != nullptr && oldReference != nullptr && newReference != nullptr);

    // The new recipe's values are taken over only at the clear, well after the first block of the
    // fade has run and the finish has been held again.
    auto output = input;
    processInBlocks (*changed, output, 0, changeAt, { blockSize });
    changed->setCurrentProgram (newRecipe);
    processInBlocks (*changed, output, changeAt, changeAt + blockSize, { blockSize });
    holdFinish (*changed);
    processInBlocks (*changed, output, changeAt + blockSize, totalLength, { blockSize });

    juce::AudioBuffer<float> newInput (2, totalLength - resetAt);
    for (int channel = 0; channel < 2; ++channel)
        newInput.copyFrom (channel, 0, input, channel, resetAt, newInput.getNumSamples());

    const auto changedPart = processedPart (output, input, 0);
    const auto oldPart = processedPart (processed (*oldReference, input, { blockSize }), input, 0);
    const auto newPart = processedPart (processed (*newReference, newInput, { blockSize }), newInput, 0);

    // The fade in 1 ms windows, against its mean over each window from the block rate's arithmetic.
    // 0.02 is under a third of what the fade-out moves in 1 ms (48 / 720 = 0.067), so a fade that
    // starts, ends or clears 0.3 ms away from its place fails.
    constexpr int window = 48;
    constexpr float tolerance = 0.02f;

    const auto meanOver = [] (auto&& fade, int first)
    {
        double sum = 0.0;
        for (int n = first; n < first + window; ++n)
            sum += fade (n);
        return (float) (sum / window);
    };

    const auto fadeOut = [] (int n) { return juce::jmax (0.0, 1.0 - (n + 1) / (double) fadeOutLength); };
    const auto fadeIn = [] (int n) { return juce::jmin (1.0, (n + 1) / (double) fadeInLength); };

    for (int start = changeAt - 10 * window; start < changeAt; start += window)
        EXPECT_NEAR (gainBetween (changedPart, start, oldPart, start, window), 1.0f, tolerance) << "before the change, at " << start;

    for (int start = changeAt; start < resetAt; start += window)
        EXPECT_NEAR (gainBetween (changedPart, start, oldPart, start, window), meanOver (fadeOut, start - changeAt), tolerance)
            << "fading out, " << (start - changeAt) << " samples after the change";

    for (int n = 0; n + window <= newPart.getNumSamples(); n += window)
        EXPECT_NEAR (gainBetween (changedPart, resetAt + n, newPart, n, window), meanOver (fadeIn, n), tolerance)
            << "fading in, " << n << " samples after the clear";
}
