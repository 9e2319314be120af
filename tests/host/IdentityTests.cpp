// What a DAW sees when it scans the bundle and inserts the plug-in on a track.

#include "HostedBundle.h"

#include <PluginControls.h>

namespace
{
    using juce::AudioChannelSet;

    juce::AudioProcessor::BusesLayout layoutOf (const AudioChannelSet& input, const AudioChannelSet& output)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (input);
        layout.outputBuses.add (output);
        return layout;
    }

    class HostedIdentity : public testing::Test
    {
    protected:
        void SetUp() override
        {
            instance = hostTests::loadBundle();
            ASSERT_NE (instance, nullptr);
        }

        std::unique_ptr<juce::AudioPluginInstance> instance;
    };
}

TEST_F (HostedIdentity, DescribesItselfAsTheVortelinByDunmarrowAudio)
{
    const auto description = instance->getPluginDescription();

    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_EQ (description.name, "The Vortelin");
    EXPECT_EQ (instance->getName(), "The Vortelin");
    EXPECT_EQ (description.manufacturerName, "Dunmarrow Audio");
    EXPECT_EQ (description.version, "1.0.0");
    EXPECT_TRUE (description.category.contains ("Fx")) << description.category;
    EXPECT_FALSE (description.category.contains ("Instrument")) << description.category;
    EXPECT_FALSE (description.isInstrument);
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    EXPECT_FALSE (instance->isMidiEffect());
    EXPECT_TRUE (instance->hasEditor());
}

TEST_F (HostedIdentity, HasOneStereoInputAndOneStereoOutputByDefault)
{
    ASSERT_EQ (instance->getBusCount (true), 1);
    ASSERT_EQ (instance->getBusCount (false), 1);

    EXPECT_EQ (instance->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (instance->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (instance->getChannelLayoutOfBus (true, 0), AudioChannelSet::stereo());
    EXPECT_EQ (instance->getChannelLayoutOfBus (false, 0), AudioChannelSet::stereo());
}

TEST_F (HostedIdentity, AcceptsOnlyMatchingMonoOrStereoBuses)
{
    // The host's offers go to the plug-in as VST3 speaker arrangements. (Enabling or disabling a
    // whole bus is a separate VST3 call that JUCE's wrapper always grants, so it is not asked here.)
    struct Case { AudioChannelSet input, output; bool accepted; };
    const Case cases[] {
        { AudioChannelSet::stereo(),          AudioChannelSet::stereo(),          true  },
        { AudioChannelSet::mono(),            AudioChannelSet::mono(),            true  },
        { AudioChannelSet::stereo(),          AudioChannelSet::mono(),            false },
        { AudioChannelSet::mono(),            AudioChannelSet::stereo(),          false },
        { AudioChannelSet::create5point1(),   AudioChannelSet::create5point1(),   false },
        { AudioChannelSet::createLCR(),       AudioChannelSet::createLCR(),       false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (instance->checkBusesLayoutSupported (layoutOf (c.input, c.output)), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();

    ASSERT_TRUE (instance->setBusesLayout (layoutOf (AudioChannelSet::mono(), AudioChannelSet::mono())));
    EXPECT_EQ (instance->getTotalNumInputChannels(), 1);
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 1);
}

TEST_F (HostedIdentity, ReportsAFourSecondTailAndNoLatency)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        instance->prepareToPlay (sampleRate, hostTests::defaultBlockSize);
        EXPECT_DOUBLE_EQ (instance->getTailLengthSeconds(), 4.0) << sampleRate;
        EXPECT_EQ (instance->getLatencySamples(), 0) << sampleRate;
        instance->releaseResources();
    }
}

TEST_F (HostedIdentity, ListsItsSixteenParametersFirstInOrder)
{
    const auto& parameters = instance->getParameters();
    ASSERT_GE (parameters.size(), hostTests::parameterNames.size());

    for (int i = 0; i < hostTests::parameterNames.size(); ++i)
    {
        EXPECT_EQ (parameters[i]->getName (1024), hostTests::parameterNames[i]) << "parameter " << i;
        EXPECT_TRUE (parameters[i]->isAutomatable()) << hostTests::parameterNames[i];
    }

    // Only JUCE's own bypass and program-change parameters may follow.
    for (int i = hostTests::parameterNames.size(); i < parameters.size(); ++i)
        EXPECT_TRUE (juce::StringArray ({ "Bypass", "Program" }).contains (parameters[i]->getName (1024)))
            << parameters[i]->getName (1024);
}

TEST_F (HostedIdentity, ParametersShowTheirStepsDefaultsAndTheFirstRecipe)
{
    // Steps: the three type choices; knobs and output are continuous to the host.
    struct Expected { juce::String name; int numSteps; juce::String defaultText, currentText; };
    const Expected table[] {
        { "Bread type",   13, "filter",   "filter"   },
        { "Bread mode",   3,  "link",     "link"     },
        { "Filling type", 9,  "granular", "granular" },
        { "left1",  0, "0.500", "0.680" }, { "left2",  0, "0.500", "0.380" }, { "left3",  0, "0.500", "0.720" },
        { "right1", 0, "0.500", "0.680" }, { "right2", 0, "0.500", "0.380" }, { "right3", 0, "0.500", "0.720" },
        { "fill1",  0, "0.500", "0.580" }, { "fill2",  0, "0.500", "0.310" }, { "fill3",  0, "0.500", "0.640" },
        { "fill4",  0, "0.500", "0.560" }, { "toast",  0, "0.500", "0.180" }, { "bite",   0, "0.500", "0.450" },
        { "Output", 0, "0.0",   "0.0"   },
    };

    for (const auto& expected : table)
    {
        auto* parameter = hostTests::findParameterNamed (*instance, expected.name);
        ASSERT_NE (parameter, nullptr);

        if (expected.numSteps > 0)
            EXPECT_EQ (parameter->getNumSteps(), expected.numSteps) << expected.name;
        else
            EXPECT_FALSE (parameter->isDiscrete()) << expected.name;

        EXPECT_EQ (parameter->getText (parameter->getDefaultValue(), 1024), expected.defaultText) << expected.name;
        EXPECT_EQ (parameter->getCurrentValueAsText(), expected.currentText) << expected.name;
    }

    EXPECT_EQ (hostTests::findParameterNamed (*instance, "Output")->getLabel(), "dB");
}

TEST_F (HostedIdentity, OffersTheSixteenRecipesAsItsProgramsStartingAtTheFirst)
{
    ASSERT_EQ (instance->getNumPrograms(), hostTests::recipeNames.size());

    for (int i = 0; i < hostTests::recipeNames.size(); ++i)
        EXPECT_EQ (instance->getProgramName (i), hostTests::recipeNames[i]) << "program " << i;

    EXPECT_EQ (instance->getCurrentProgram(), 0);
}

TEST_F (HostedIdentity, ChoosingAProgramInTheHostAppliesThatRecipe)
{
    // The first, a middle and the last entry: an error in how the host's program value maps to an
    // index shows at one of them.
    struct Expected { int program; juce::String bread, mode, filling, left1, fill4; };
    const Expected table[] {
        { 10, "filter", "link",   "reverb", "0.790", "0.450" },
        { 15, "chorus", "link",   "orbit",  "0.150", "1.000" },
        { 5,  "filter", "free",   "reverb", "0.380", "0.690" },
        { 0,  "filter", "link",   "granular", "0.680", "0.560" },
    };

    auto* output = hostTests::findParameterNamed (*instance, "Output");
    ASSERT_NE (output, nullptr);
    ASSERT_TRUE (vortelin::setParameterFromText (*output, "-6").wasOk());

    for (const auto& expected : table)
    {
        instance->setCurrentProgram (expected.program);
        EXPECT_EQ (instance->getCurrentProgram(), expected.program);

        // JUCE 7's hosting does not copy the values that the plug-in writes while it is away from
        // its own message thread into its parameter objects; what the host stores in a project, and
        // so finds in the project reopened, shows them.
        auto reopened = hostTests::reopen (*instance);
        ASSERT_NE (reopened, nullptr);

        const auto textOf = [&reopened] (const char* name) { return hostTests::findParameterNamed (*reopened, name)->getCurrentValueAsText(); };
        EXPECT_EQ (textOf ("Bread type"), expected.bread) << expected.program;
        EXPECT_EQ (textOf ("Bread mode"), expected.mode) << expected.program;
        EXPECT_EQ (textOf ("Filling type"), expected.filling) << expected.program;
        EXPECT_EQ (textOf ("left1"), expected.left1) << expected.program;
        EXPECT_EQ (textOf ("fill4"), expected.fill4) << expected.program;
        EXPECT_EQ (textOf ("Output"), "-6.0") << "a recipe leaves the output level alone";
    }
}
