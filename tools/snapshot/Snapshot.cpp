// vortelin-snapshot: paints the editor into a PNG without a host.
//
//   vortelin-snapshot editor.png [--size 1254x706] [--recipe NAME|INDEX]
//                                [--signal sine|noise|silence] [--level DBFS]
//
// The processor is prepared, the chosen recipe applied, and the signal run through processBlock
// for a few meter ticks, so the meters show it as they would in a host.

#include "gui/PluginEditor.h"

#include <iostream>

namespace
{
    constexpr double sampleRate = 48000.0;
    // Three of these blocks make 1584 samples, which is one meter tick.
    constexpr int blockSize = 528;          // 33 ms at 48 kHz is three of these
    constexpr int blocksPerTick = 3;
    // Twelve ticks run about 396 ms of signal through the processor before the picture is taken.
    constexpr int meterTicks = 12;

    struct Options
    {
        juce::File output;
        int width = 1254, height = 706;
        // A negative value means no recipe was asked for, so main leaves the processor's own
        // settings alone.
        int recipe = -1;
        juce::String signal = "silence";
        float levelDecibels = -12.0f;
    };

    int usage (const juce::String& problem)
    {
        std::cerr << problem << "\n"
                  << "usage: vortelin-snapshot editor.png [--size WxH] [--recipe NAME|INDEX]"
                     " [--signal sine|noise|silence] [--level DBFS]\n";
        // Exit code 2 marks a command-line mistake, while 1 is kept for a failed write.
        return 2;
    }

    int findRecipe (const juce::String& nameOrIndex)
    {
        const auto& recipes = factoryPresets;

        // Names are checked before indices and ignore case, so a recipe named with digits wins
        // over the same index.
        for (size_t i = 0; i < recipes.size(); ++i)
            if (nameOrIndex.equalsIgnoreCase (recipes[i].name))
                return (int) i;

        // Only plain digits count as an index, so "-1" or "+2" is rejected; with five recipes, "5"
        // is out of range and also gives -1.
        if (nameOrIndex.containsOnly ("0123456789") && nameOrIndex.isNotEmpty())
        {
            const auto index = nameOrIndex.getIntValue();
            return juce::isPositiveAndBelow (index, (int) recipes.size()) ? index : -1;
        }

        return -1;
    }

    /** Parses the command line into options; returns an error text, or an empty one on success. */
    juce::String parse (const juce::StringArray& args, Options& options)
    {
        // The output path is the one positional argument and must come first.
        if (args.isEmpty() || args[0].startsWith ("--"))
            return "no output file given";

        options.output = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);

        // Flags are read in flag-value pairs; a repeated flag overrides the earlier one.
        for (int i = 1; i < args.size(); i += 2)
        {
            const auto& flag = args[i];

            if (i + 1 >= args.size())
                return flag + " needs a value";

            const auto& value = args[i + 1];

            if (flag == "--size")
            {
                options.width = value.upToFirstOccurrenceOf ("x", false, true).getIntValue();
                // For "1254x706" this gives 1254 and 706; without an "x" the height part is empty,
                // reads as 0, and the size is refused.
                options.height = value.fromFirstOccurrenceOf ("x", false, true).getIntValue();

                if (options.width <= 0 || options.height <= 0)
                    return "bad size " + value;
            }
            else if (flag == "--recipe")
            {
                options.recipe = findRecipe (value);

                if (options.recipe < 0)
                    return "no recipe " + value;
            }
            else if (flag == "--signal")
            {
                if (! juce::StringArray { "sine", "noise", "silence" }.contains (value))
                    return "unknown signal " + value;

                options.signal = value;
            }
            else if (flag == "--level")
            {
                // The level is not checked: text that is not a number reads as 0 dBFS, a gain of
                // 1.
                options.levelDecibels = value.getFloatValue();
            }
            else
            {
                return "unknown option " + flag;
            }
        }

        return {};
    }

    /** Fills the block with the test signal, continuing its phase from block to block. */
    void generate (juce::AudioBuffer<float>& block, const Options& options, double& phase, juce::Random& random)
    {
        // The default of -12 dB gives a gain of about 0.251.
        const auto gain = juce::Decibels::decibelsToGain (options.levelDecibels);
        // Phase counts in cycles, so this makes a 1 kHz tone, 48 samples per cycle.
        const auto increment = 1000.0 / sampleRate;

        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            float left = 0.0f, right = 0.0f;

            if (options.signal == "sine")
            {
                left = right = gain * (float) std::sin (juce::MathConstants<double>::twoPi * phase);
                // Wrapping into [0, 1) keeps the phase small, so precision does not drift over
                // many blocks.
                phase = std::fmod (phase + increment, 1.0);
            }
            else if (options.signal == "noise")
            {
                // Each channel draws its own value, uniform between -gain and +gain.
                left = gain * (2.0f * random.nextFloat() - 1.0f);
                right = gain * (2.0f * random.nextFloat() - 1.0f);
            }

            block.setSample (0, i, left);
            block.setSample (1, i, right);
        }
    }
}

int main (int argc, char** argv)
{
    // JUCE must be initialised before any component or image is made.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray args;
    // argv[0] is the program name and is skipped.
    for (int i = 1; i < argc; ++i)
        args.add (juce::CharPointer_UTF8 (argv[i]));

    Options options;
    if (const auto problem = parse (args, options); problem.isNotEmpty())
        return usage (problem);

    VortelinAudioProcessor processor;
    // Preparing comes before the recipe and any processing.
    processor.prepareToPlay (sampleRate, blockSize);

    if (options.recipe >= 0)
        processor.applyPreset (options.recipe);

    VortelinAudioProcessorEditor editor (processor);
    editor.setSize (options.width, options.height);

    // The one stereo block is reused: generate overwrites it before each processBlock call.
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    // A fixed seed of 1 makes the noise, and so the picture, the same on every run.
    juce::Random random (1);
    double phase = 0.0;

    for (int tick = 0; tick < meterTicks; ++tick)
    {
        for (int b = 0; b < blocksPerTick; ++b)
        {
            generate (block, options, phase, random);
            processor.processBlock (block, midi);
        }

        // With no message loop running, the timer is called by hand once per three blocks.
        editor.timerCallback();
    }

    // A scale of 1 makes the image exactly the editor's width by height in pixels.
    const auto picture = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    // The old file is deleted first because FileOutputStream appends to an existing file.
    options.output.deleteFile();
    juce::FileOutputStream stream (options.output);
    juce::PNGImageFormat png;

    if (! stream.openedOk() || ! png.writeImageToStream (picture, stream))
    {
        std::cerr << "could not write " << options.output.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
