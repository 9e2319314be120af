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

    class HostedIdentity : public testing::TestWithParam<hostTests::Format>
    {
    protected:
        void SetUp() override
        {
            instance = hostTests::loadBundle (GetParam());
            ASSERT_NE (instance, nullptr);
        }

        const hostTests::FormatTraits& traits() const   { return hostTests::traitsOf (GetParam()); }

        /** The host shows `wanted`, the plug-in's own text for the value: exactly where the host asks
            the plug-in, and otherwise as a number within half a unit of the text's last digit. */
        void expectShows (const juce::AudioProcessorParameter& parameter, const juce::String& shown, const juce::String& wanted) const
        {
            if (traits().showsPluginTexts || parameter.isDiscrete())
            {
                EXPECT_EQ (shown, wanted) << parameter.getName (1024);
                return;
            }

            const auto decimals = wanted.length() - wanted.indexOfChar ('.') - 1;
            EXPECT_NEAR (shown.getDoubleValue(), wanted.getDoubleValue(), 0.5 * std::pow (10.0, -decimals))
                << parameter.getName (1024) << " shows " << shown;
        }

        /** Names in the format's order, or sorted where the format's entries form a set. */
        juce::StringArray inFormatsOrder (juce::StringArray names) const
        {
            if (! traits().keepsOrder)
                names.sort (false);

            return names;
        }

        std::unique_ptr<juce::AudioPluginInstance> instance;
    };
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedIdentity, hostTests::everyFormat, hostTests::formatTestName);

TEST_P (HostedIdentity, DescribesItselfAsTheVortelinByDunmarrowAudio)
{
    const auto description = instance->getPluginDescription();

    EXPECT_EQ (description.pluginFormatName, hostTests::nameOf (GetParam()));
    EXPECT_EQ (description.name, "The Vortelin");
    EXPECT_EQ (instance->getName(), "The Vortelin");
    EXPECT_EQ (description.manufacturerName, "Dunmarrow Audio");
    EXPECT_EQ (description.version, traits().version);
    EXPECT_TRUE (description.category.contains (traits().category)) << description.category;
    EXPECT_FALSE (description.category.contains ("Instrument")) << description.category;
    EXPECT_FALSE (description.isInstrument);
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    EXPECT_FALSE (instance->isMidiEffect());
    EXPECT_TRUE (instance->hasEditor());
}

TEST_P (HostedIdentity, HasOneStereoInputAndOneStereoOutputByDefault)
{
    ASSERT_EQ (instance->getBusCount (true), 1);
    ASSERT_EQ (instance->getBusCount (false), 1);

    EXPECT_EQ (instance->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (instance->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (instance->getChannelLayoutOfBus (true, 0), AudioChannelSet::stereo());
    EXPECT_EQ (instance->getChannelLayoutOfBus (false, 0), AudioChannelSet::stereo());
}

TEST_P (HostedIdentity, AcceptsOnlyMatchingMonoOrStereoBuses)
{
    // The host's offers go to a VST3 plug-in as speaker arrangements; an LV2 plug-in's ports are
    // fixed by its bundle. (Enabling or disabling a whole bus is a separate VST3 call that JUCE's
    // wrapper always grants, so it is not asked here.)
    struct Case { AudioChannelSet input, output; bool accepted; };
    const Case cases[] {
        { AudioChannelSet::stereo(),          AudioChannelSet::stereo(),          true  },
        { AudioChannelSet::mono(),            AudioChannelSet::mono(),            traits().acceptsMono },
        { AudioChannelSet::stereo(),          AudioChannelSet::mono(),            false },
        { AudioChannelSet::mono(),            AudioChannelSet::stereo(),          false },
        { AudioChannelSet::create5point1(),   AudioChannelSet::create5point1(),   false },
        { AudioChannelSet::createLCR(),       AudioChannelSet::createLCR(),       false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (instance->checkBusesLayoutSupported (layoutOf (c.input, c.output)), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();

    const auto channels = traits().acceptsMono ? 1 : 2;
    EXPECT_EQ (instance->setBusesLayout (layoutOf (AudioChannelSet::mono(), AudioChannelSet::mono())), traits().acceptsMono);
    EXPECT_EQ (instance->getTotalNumInputChannels(), channels);
    EXPECT_EQ (instance->getTotalNumOutputChannels(), channels);
}

TEST_P (HostedIdentity, ReportsItsTailAndNoLatency)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        instance->prepareToPlay (sampleRate, hostTests::defaultBlockSize);
        EXPECT_DOUBLE_EQ (instance->getTailLengthSeconds(), traits().tailSeconds) << sampleRate;
        EXPECT_EQ (instance->getLatencySamples(), 0) << sampleRate;
        instance->releaseResources();
    }
}

TEST_P (HostedIdentity, ListsItsSixteenParametersFirstInOrder)
{
    // Besides its own, only the bypass and program-change parameters that JUCE adds, which follow
    // them where the format keeps an order.
    const juce::StringArray addedByJuce { "Bypass", "Program" };
    juce::StringArray own, all;

    for (auto* parameter : instance->getParameters())
    {
        const auto name = parameter->getName (1024);
        all.add (name);

        if (! addedByJuce.contains (name))
        {
            own.add (name);
            EXPECT_TRUE (parameter->isAutomatable()) << name;
        }
    }

    EXPECT_EQ (inFormatsOrder (own), inFormatsOrder (hostTests::parameterNames));

    if (traits().keepsOrder)
        for (int i = 0; i < hostTests::parameterNames.size(); ++i)
            EXPECT_EQ (all[i], hostTests::parameterNames[i]) << "parameter " << i;
}

TEST_P (HostedIdentity, ParametersShowTheirStepsDefaultsAndTheFirstRecipe)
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

    // What the host shows once the plug-in has run.
    hostTests::runOneBlock (*instance);

    for (const auto& expected : table)
    {
        auto* parameter = hostTests::findParameterNamed (*instance, expected.name);
        ASSERT_NE (parameter, nullptr);

        if (expected.numSteps > 0)
            EXPECT_EQ (parameter->getNumSteps(), expected.numSteps) << expected.name;
        else
            EXPECT_FALSE (parameter->isDiscrete()) << expected.name;

        expectShows (*parameter, parameter->getText (parameter->getDefaultValue(), 1024), expected.defaultText);
        expectShows (*parameter, parameter->getCurrentValueAsText(), expected.currentText);
    }

    if (traits().showsPluginTexts)
        EXPECT_EQ (hostTests::findParameterNamed (*instance, "Output")->getLabel(), "dB");
}

TEST_P (HostedIdentity, OffersTheSixteenRecipesAsItsProgramsStartingAtTheFirst)
{
    juce::StringArray programs;

    for (int i = 0; i < instance->getNumPrograms(); ++i)
        programs.add (instance->getProgramName (i));

    EXPECT_EQ (inFormatsOrder (programs), inFormatsOrder (hostTests::recipeNames));

    EXPECT_EQ (instance->getCurrentProgram(), 0);
}

TEST_P (HostedIdentity, ChoosingAProgramInTheHostAppliesThatRecipe)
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
    hostTests::runOneBlock (*instance);   // an LV2 host passes values to the plug-in while it runs

    for (const auto& expected : table)
    {
        // Where the format keeps no order, the host finds the recipe by its name.
        const auto program = vortelin::findProgram (*instance, hostTests::recipeNames[expected.program]);
        ASSERT_TRUE (! traits().keepsOrder || program == expected.program) << program;

        instance->setCurrentProgram (program);
        EXPECT_EQ (instance->getCurrentProgram(), program);

        // JUCE 7's hosting does not copy the values that the plug-in writes while it is away from
        // its own message thread into its parameter objects; what the host stores in a project, and
        // so finds in the project reopened, shows them.
        auto reopened = hostTests::reopen (*instance);
        ASSERT_NE (reopened, nullptr);
        hostTests::runOneBlock (*reopened);

        const auto expectText = [&] (const char* name, const juce::String& wanted)
        {
            SCOPED_TRACE (hostTests::recipeNames[expected.program]);
            auto* parameter = hostTests::findParameterNamed (*reopened, name);
            expectShows (*parameter, parameter->getCurrentValueAsText(), wanted);
        };

        expectText ("Bread type", expected.bread);
        expectText ("Bread mode", expected.mode);
        expectText ("Filling type", expected.filling);
        expectText ("left1", expected.left1);
        expectText ("fill4", expected.fill4);
        expectText ("Output", "-6.0");   // a recipe leaves the output level alone
    }
}
