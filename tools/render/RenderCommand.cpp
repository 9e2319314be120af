/*
 * Implements the list and render commands on top of the hosting helpers. A render reads or
 * synthesises the input and checks the output path. It then loads the plug-in at the input's
 * sample rate, applies the chosen recipe and then single settings, and works out the tail. Finally
 * it renders with a progress display, writes the result and prints a one-line summary. Each step
 * returns a Result, and the first failure ends the command.
 */
#include "Commands.h"
#include "AudioFiles.h"
#include "DemoClip.h"
#include "HostedPlugin.h"
#include "PluginControls.h"
#include "PluginReport.h"
#include "ProgressDisplay.h"
#include "Rendering.h"

#include <iostream>

namespace
{
    constexpr double testSignalSeconds = 3.0;

    /** The longest tail rendered when the plug-in reports an endless one. */
    constexpr double longestTailSeconds = 60.0;

    juce::Result applyRecipeAndSettings (juce::AudioPluginInstance& instance, const CommandLineOptions& options)
    {
        // The recipe is applied before the settings, so values given by parameter name override
        // whatever the chosen program sets.
        if (options.recipe.isNotEmpty())
        {
            const auto program = vortelin::findProgram (instance, options.recipe);

            if (program < 0)
                return juce::Result::fail ("unknown recipe \"" + options.recipe + "\" (see --list)");

            instance.setCurrentProgram (program);
        }

        // Settings are applied in order, and the first unknown name or bad value stops the loop;
        // earlier ones stay set on the instance.
        for (const auto& [id, value] : options.settings)
        {
            auto* parameter = vortelin::findParameter (instance, id);

            if (parameter == nullptr)
                return juce::Result::fail ("unknown parameter \"" + id + "\" (see --list)");

            if (auto set = vortelin::setParameterFromText (*parameter, value); set.failed())
                return set;
        }

        return juce::Result::ok();
    }

    juce::Result readInput (const CommandLineOptions& options, AudioClip& input)
    {
        // The test signal is made at the requested rate (or the demo rate) and length (or 3 s) and
        // needs no resampling.
        if (options.useTestSignal)
        {
            input = synthesiseDemoClip (options.sampleRate.value_or (demoSampleRate),
                                        options.seconds.value_or (testSignalSeconds));
            return juce::Result::ok();
        }

        if (auto read = readAudioFile (options.input, input); read.failed())
            return read;

        // A file is resampled only when a rate was asked for; otherwise its own rate drives the
        // render.
        if (options.sampleRate.has_value())
            input = resampled (input, *options.sampleRate);

        return juce::Result::ok();
    }

    juce::String describeClip (const AudioClip& clip)
    {
        const auto levels = measureLevels (clip.samples);
        // Any channel count other than one is called stereo. The duration is samples over rate,
        // e.g. 144000 samples at 48000 Hz gives 3.00 s.
        return juce::String (clip.samples.getNumChannels() == 1 ? "mono" : "stereo") + ", "
             + juce::String (clip.sampleRate, 0) + " Hz, "
             + juce::String (clip.samples.getNumSamples() / clip.sampleRate, 2) + " s, peak "
             + juce::String (levels.peakDecibels, 1) + " dBFS, RMS "
             + juce::String (levels.rmsDecibels, 1) + " dBFS";
    }
}

juce::Result loadPluginFor (const CommandLineOptions& options, double sampleRate,
                            std::unique_ptr<juce::AudioPluginInstance>& instance)
{
    // A default-constructed File means no plug-in was named, so the installed or built bundle is
    // used.
    const auto bundle = options.plugin == juce::File() ? vortelin::getDefaultBundle() : options.plugin;
    juce::String error;
    instance = vortelin::loadPlugin (bundle, sampleRate, options.blockSize, error);

    return instance != nullptr ? juce::Result::ok() : juce::Result::fail (error);
}

int getTailSamples (const CommandLineOptions& options, juce::AudioPluginInstance& instance, double sampleRate)
{
    // An explicit tail wins. Otherwise the plug-in's own tail is clamped to 0..60 s, so an endless
    // tail at 48000 Hz becomes 2880000 samples.
    const auto seconds = options.tailSeconds.value_or (juce::jlimit (0.0, longestTailSeconds, instance.getTailLengthSeconds()));
    return (int) std::lround (seconds * sampleRate);
}

juce::Result runList (const CommandLineOptions& options)
{
    std::unique_ptr<juce::AudioPluginInstance> instance;

    // Listing needs no audio, so the plug-in is prepared at the demo rate.
    if (auto loaded = loadPluginFor (options, demoSampleRate, instance); loaded.failed())
        return loaded;

    std::cout << vortelin::formatReport (vortelin::describePlugin (*instance)) << std::flush;
    return juce::Result::ok();
}

juce::Result runRender (const CommandLineOptions& options)
{
    AudioClip input;

    if (auto read = readInput (options, input); read.failed())
        return read;

    // Checked before the plug-in is loaded, so a bad output path fails before any loading or
    // rendering.
    if (auto checked = checkOutputFile (options.output); checked.failed())
        return checked;

    std::unique_ptr<juce::AudioPluginInstance> instance;

    if (auto loaded = loadPluginFor (options, input.sampleRate, instance); loaded.failed())
        return loaded;

    if (auto applied = applyRecipeAndSettings (*instance, options); applied.failed())
        return applied;

    vortelin::RenderSettings settings;
    settings.sampleRate = input.sampleRate;
    settings.blockSize = options.blockSize;
    settings.tailSamples = getTailSamples (options, *instance, input.sampleRate);

    AudioClip output;
    output.sampleRate = input.sampleRate;

    {
        // The block scope ends the progress display, and with it the bar's line, before the
        // summary prints or an early failure returns.
        ProgressDisplay progress ("rendering " + options.output.getFileName());
        settings.onProgress = [&progress] (double fraction) { progress.update (fraction); };

        if (auto rendered = vortelin::renderThroughPlugin (*instance, input.samples, settings, output.samples); rendered.failed())
            return rendered;
    }

    if (auto written = writeAudioFile (options.output, output); written.failed())
        return written;

    std::cout << "wrote " << options.output.getFullPathName() << " (" << describeClip (output) << ")" << std::endl;
    return juce::Result::ok();
}
