/*
 * Checks the parameter layout a host sees and the processor's identity. expectedParameters lists
 * the sixteen parameters in host order with their IDs, names, ranges, defaults and labels, and
 * several tests index it by position. Other tests cover the bread, mode and filling name lists and
 * the knob IDs, the mapping from normalised to snapped plain values, and the factory recipe loaded
 * into a new instance. The last checks which bus layouts are accepted.
 */
#include <gtest/gtest.h>

#include "PluginProcessor.h"
#include "ProcessorTestHelpers.h"

using vortelinTests::plainValue;

namespace
{
    // Range fields mirror NormalisableRange. defaultValue is in plain units, not normalised.
    struct ExpectedParameter
    {
        const char* id;
        const char* name;
        bool isChoice;
        float start, end, interval, defaultValue;
        const char* label;
    };

    // Row order matters: row i is matched with the host's parameter i, and rows from 3 on are
    // matched with knobParameterIds.
    const ExpectedParameter expectedParameters[] {
        { "breadType",   "Bread type",   true,  0.0f,  12.0f, 1.0f,   0.0f, "" },
        { "breadMode",   "Bread mode",   true,  0.0f,  2.0f,  1.0f,   0.0f, "" },
        { "fillingType", "Filling type", true,  0.0f,  8.0f,  1.0f,   0.0f, "" },
        { "left1",       "left1",        false, 0.0f,  1.0f,  0.001f, 0.5f, "" },
        { "left2",       "left2",        false, 0.0f,  1.0f,  0.001f, 0.5f, "" },
        { "left3",       "left3",        false, 0.0f,  1.0f,  0.001f, 0.5f, "" },
        { "right1",      "right1",       false, 0.0f,  1.0f,  0.001f, 0.5f, "" },
        { "right2",      "right2",       false, 0.0f,  1.0f,  0.001f, 0.5f, "" },
        { "right3",      "right3",       false, 0.0f,  1.0f,  0.001f, 0.5f, "" },
        { "fill1",       "fill1",        false, 0.0f,  1.0f,  0.001f, 0.5f, "" },
        { "fill2",       "fill2",        false, 0.0f,  1.0f,  0.001f, 0.5f, "" },
        { "fill3",       "fill3",        false, 0.0f,  1.0f,  0.001f, 0.5f, "" },
        { "fill4",       "fill4",        false, 0.0f,  1.0f,  0.001f, 0.5f, "" },
        { "toast",       "toast",        false, 0.0f,  1.0f,  0.001f, 0.5f, "" },
        { "bite",        "bite",         false, 0.0f,  1.0f,  0.001f, 0.5f, "" },
        { "output",      "Output",       false, -18.0f, 6.0f, 0.1f,   0.0f, "dB" },
    };

    // Looks the ID up through the value-tree state and records a failure naming the ID when it is
    // missing.
    juce::RangedAudioParameter& parameter (VortelinAudioProcessor& processor, const char* id)
    {
        auto* found = processor.getValueTreeState().getParameter (id);
        EXPECT_NE (found, nullptr) << id;
        return *found;
    }
}

TEST (Parameters, TheHostSeesSixteenParametersInLayoutOrder)
{
    VortelinAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 16);

    for (int i = 0; i < 16; ++i)
    {
        const auto& expected = expectedParameters[i];
        auto* withId = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (withId, nullptr);
        SCOPED_TRACE (expected.id);

        EXPECT_EQ (withId->paramID, expected.id);
        // Every parameter must carry version hint 1, a linear range (skew 1), be automatable and
        // not a meta parameter. Exactly one of choice or float must apply.
        EXPECT_EQ (withId->getVersionHint(), 1);
        EXPECT_EQ (withId->getName (100), expected.name);
        EXPECT_EQ (withId->getLabel(), expected.label);
        EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice*> (withId) != nullptr, expected.isChoice);
        EXPECT_EQ (dynamic_cast<juce::AudioParameterFloat*> (withId) != nullptr, ! expected.isChoice);
        EXPECT_TRUE (withId->isAutomatable());
        EXPECT_FALSE (withId->isMetaParameter());

        const auto& range = withId->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, expected.start);
        EXPECT_FLOAT_EQ (range.end, expected.end);
        EXPECT_FLOAT_EQ (range.interval, expected.interval);
        EXPECT_FLOAT_EQ (range.skew, 1.0f);
        // getDefaultValue is normalised, so it is converted back before comparing: output's 0 dB
        // default is 18/24 = 0.75 normalised.
        EXPECT_FLOAT_EQ (range.convertFrom0to1 (withId->getDefaultValue()), expected.defaultValue);
    }
}

TEST (Parameters, NameListsAndKnobIds)
{
    const juce::StringArray breads { "filter", "drive", "chorus", "echo", "granular", "reverb", "delay",
                                     "lo-fi", "smear", "ring mod", "wavefold", "resonator", "orbit" };
    EXPECT_EQ (breadTypeNames(), breads);
    EXPECT_EQ (breadModeNames(), juce::StringArray ({ "link", "mirror", "free" }));

    // A bread of type t >= 4 runs the filling of the same name.
    ASSERT_EQ (fillingTypeNames().size(), 9);
    // There are 13 bread names and 9 filling names. Filling i must equal bread i + 4, from
    // "granular" to "orbit".
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (fillingTypeNames()[i], breads[i + 4]);

    // The knob IDs must follow the table from its fourth row on, in the same order.
    for (size_t i = 0; i < knobParameterIds.size(); ++i)
        EXPECT_STREQ (knobParameterIds[i], expectedParameters[i + 3].id);
}

TEST (Parameters, NormalisedValuesMapOntoRangesAndSnap)
{
    VortelinAudioProcessor processor;

    struct Case { const char* id; float normalised; float expectedPlain; };
    // Output spans 24 dB, so 0.5 gives −18 + 12 = −6 dB, and 0.501 gives −5.976, which snaps to
    // −6.0. The knobs snap to 0.001: 0.12345 → 0.123 and 0.1236 → 0.124. For choices, 1.0 picks
    // index 12 and 0.5 picks index 1 of three.
    const Case cases[] {
        { "output", 0.0f, -18.0f },
        { "output", 1.0f, 6.0f },
        { "output", 0.5f, -6.0f },
        { "output", 0.501f, -6.0f },    // -5.976 dB snaps to the 0.1 dB grid
        { "output", 0.504f, -5.9f },    // -5.904 dB
        { "left1", 0.12345f, 0.123f },
        { "left1", 0.1236f, 0.124f },
        { "bite", 1.0f, 1.0f },
        { "breadType", 1.0f, 12.0f },
        { "breadMode", 0.5f, 1.0f },
        { "fillingType", 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        parameter (processor, c.id).setValueNotifyingHost (c.normalised);
        EXPECT_NEAR (plainValue (processor, c.id), c.expectedPlain, 1.0e-5f) << c.id << " at " << c.normalised;
    }

    // Index 12 of the bread list is "orbit" and index 1 of the mode list is "mirror", so the text
    // follows the snapped index.
    EXPECT_EQ (parameter (processor, "breadType").getCurrentValueAsText(), "orbit");
    EXPECT_EQ (parameter (processor, "breadMode").getCurrentValueAsText(), "mirror");
}

TEST (Parameters, ANewInstanceHoldsRecipeZeroWhileItsDefaultsStay)
{
    VortelinAudioProcessor processor;
    const auto& soft = factoryPresets[0];

    // A new instance already holds recipe 0's values, with output at 0 dB. The declared defaults
    // checked below stay as in the layout, so loading a recipe does not change them.
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_FLOAT_EQ (plainValue (processor, "breadType"), (float) soft.breadType);
    EXPECT_FLOAT_EQ (plainValue (processor, "left1"), soft.left1);
    EXPECT_FLOAT_EQ (plainValue (processor, "output"), 0.0f);

    EXPECT_FLOAT_EQ (parameter (processor, "breadType").getDefaultValue(), 0.0f);
    EXPECT_FLOAT_EQ (parameter (processor, "left1").getDefaultValue(), 0.5f);
}

TEST (Identity, ProcessorAnswersTheHost)
{
    VortelinAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "The Vortelin");
    // The host gets a 4-second tail, no latency and no MIDI in or out. It also sees one stereo
    // input and one stereo output bus, named Input and Output.
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 4.0);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getBusCount (true), 1);
    EXPECT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
}

TEST (Identity, OnlyMatchingMonoOrStereoLayoutsAreAccepted)
{
    VortelinAudioProcessor processor;

    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto surround = juce::AudioChannelSet::create5point1();
    const auto disabled = juce::AudioChannelSet::disabled();

    struct Case { juce::AudioChannelSet in, out; bool accepted; };
    // Accepted only when input and output match and are mono or stereo. A disabled bus on either
    // side is rejected, and so is a matching 5.1 layout.
    const Case cases[] {
        { stereo, stereo, true },
        { mono, mono, true },
        { stereo, mono, false },
        { mono, stereo, false },
        { disabled, stereo, false },
        { stereo, disabled, false },
        { disabled, disabled, false },
        { surround, surround, false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}
