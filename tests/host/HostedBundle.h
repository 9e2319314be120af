#pragma once

#include <HostedPlugin.h>

#include <gtest/gtest.h>

/** Helpers shared by the host-level tests: the bundles of this build, loaded as a DAW loads them. */
namespace hostTests
{
    constexpr double defaultSampleRate = 48000.0;
    constexpr int defaultBlockSize = 512;

    /** The two plug-in formats the product ships in. */
    enum class Format { vst3, lv2 };

    /** The format's name as JUCE's hosting reports it: "VST3" or "LV2". */
    juce::String nameOf (Format format);

    /** How a host sees the plug-in differently in each format, by the nature of the format or of
        JUCE's hosting of it. */
    struct FormatTraits
    {
        /** JUCE's LV2 hosting reads no version (lv2info shows it). */
        juce::String version;
        /** VST3: the plug-in's categories; LV2: its plug-in class. */
        juce::String category;
        /** LV2 has no notion of a tail. */
        double tailSeconds;
        /** LV2 ports are fixed: the bundle declares two in and two out, and a host cannot ask for one. */
        bool acceptsMono;
        /** LV2 parameters and presets form sets, which hosts order themselves. */
        bool keepsOrder;
        /** JUCE's LV2 hosting writes a continuous value and its unit without asking the plug-in. */
        bool showsPluginTexts;
        /** LV2 gives a plug-in no way to tell the host that its current preset changed. */
        bool reportsProgramChanges;
    };

    const FormatTraits& traitsOf (Format format);

    /** Both formats, for tests that run for each (INSTANTIATE_TEST_SUITE_P), named after the format. */
    inline const auto everyFormat = testing::Values (Format::vst3, Format::lv2);
    std::string formatTestName (const testing::TestParamInfo<Format>& info);

    /** The bundle under test: the one named by VORTELIN_VST3_BUNDLE or VORTELIN_LV2_BUNDLE in the
        environment (an installed copy), or else the one this build produced. */
    juce::File bundleOf (Format format);

    /** The names a host shows for the plug-in's own sixteen parameters, in order. */
    inline const juce::StringArray parameterNames {
        "Bread type", "Bread mode", "Filling type",
        "left1", "left2", "left3", "right1", "right2", "right3",
        "fill1", "fill2", "fill3", "fill4", "toast", "bite", "Output"
    };

    inline const juce::StringArray recipeNames {
        "soft centre", "toasted cloud", "inside out", "jam tomorrow",
        "crumbs in orbit", "midnight picnic", "bitten tape", "two crusts",
        "amber filling", "wrong lunch", "quiet deli", "chef's mistake",
        "alien cutlery", "folded napkin", "singing glass", "orbiting crumbs"
    };

    /** The output limiter's ceiling, -1 dBFS as a single-precision number. */
    constexpr float limiterCeiling = 0.89125097f;

    /** A change of level by 1 dB, about the smallest a listener notices, changes a signal by 12 % of
        its RMS (10^(1/20) - 1 = 0.122). Output that differs from its input by less than that share
        may not be heard as different at all. */
    constexpr float audibleDifference = 0.122f;

    /** The RMS of (processed - reference) over the longer of the two, the shorter one padded with
        silence, relative to the RMS of the reference. */
    float relativeDifference (const juce::AudioBuffer<float>& processed, const juce::AudioBuffer<float>& reference);

    /** Every sample is finite and at most `bound` in magnitude; fails the calling test otherwise. */
    void expectFiniteAndWithin (const juce::AudioBuffer<float>& audio, float bound, const juce::String& what);

    /** Loads the bundle of that format; a failure to load fails the calling test and returns null. */
    std::unique_ptr<juce::AudioPluginInstance> loadBundle (Format format = Format::vst3,
                                                           double sampleRate = defaultSampleRate,
                                                           int blockSize = defaultBlockSize);

    /** A fresh instance of the same format given the state of `instance`, as when a saved project
        is opened again. */
    std::unique_ptr<juce::AudioPluginInstance> reopen (juce::AudioPluginInstance& instance);

    /** The plug-in's own parameter of that host name; fails the test and returns null when absent. */
    juce::AudioProcessorParameter* findParameterNamed (juce::AudioProcessor& processor, const juce::String& name);

    /** Seeded white noise, different on each channel. */
    juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float amplitude, juce::int64 seed);

    /** Prepares the instance and runs one block of silence through it, as a host does when playback
        starts, then releases it. An LV2 plug-in reports its parameter values to the host while it
        runs, so only then do the host's parameters show them. */
    void runOneBlock (juce::AudioPluginInstance& instance);

    /** Lets the message loop deliver what the plug-in and JUCE's hosting posted to it. */
    void runMessageLoopFor (int milliseconds);

    /** A test of the plug-in's window, for each format: the bundle loaded, on an X display. */
    class WindowTest : public testing::TestWithParam<Format>
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
                << "the editor tests need an X display: run them under xvfb-run -a";

            instance = loadBundle (GetParam());
            ASSERT_NE (instance, nullptr);
        }

        std::unique_ptr<juce::AudioPluginInstance> instance;
    };

    /** The host's window around the plug-in's view, as a DAW shows it. */
    class HostWindow : public juce::DocumentWindow
    {
    public:
        explicit HostWindow (juce::AudioProcessorEditor& editor)
            : juce::DocumentWindow ("The Vortelin", juce::Colours::black, 0)
        {
            setUsingNativeTitleBar (true);
            setContentNonOwned (&editor, true);
            setVisible (true);
        }

        ~HostWindow() override
        {
            clearContentComponent();
        }
    };
}
