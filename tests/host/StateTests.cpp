// A project saved with the plug-in in it and opened again: the host stores the state block of
// one instance and hands it to a fresh one.

#include "HostedBundle.h"

#include <atomic>
#include <thread>

#include <PluginControls.h>

#include <functional>

namespace
{
    /** A value on each parameter's own step grid, unlike its default and unlike the first recipe. */
    float distinctValueFor (const juce::AudioProcessorParameter& parameter, int index)
    {
        if (parameter.isDiscrete())
            return (float) (1 + index % (parameter.getNumSteps() - 1)) / (float) (parameter.getNumSteps() - 1);

        if (parameter.getName (1024) == "Output")
            return 10.5f / 24.0f;   // -7.5 dB on the range -18 to 6

        return (float) (101 + 53 * index) / 1000.0f;
    }

    class HostedState : public testing::TestWithParam<hostTests::Format> {};
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedState, hostTests::everyFormat, hostTests::formatTestName);

TEST_P (HostedState, ASavedStateRestoresEveryValueIntoAFreshInstance)
{
    auto original = hostTests::loadBundle (GetParam());
    ASSERT_NE (original, nullptr);

    juce::StringArray savedTexts;
    std::vector<float> savedValues;

    for (int i = 0; i < hostTests::parameterNames.size(); ++i)
    {
        auto* parameter = hostTests::findParameterNamed (*original, hostTests::parameterNames[i]);
        ASSERT_NE (parameter, nullptr);
        parameter->setValueNotifyingHost (distinctValueFor (*parameter, i));
        savedTexts.add (parameter->getCurrentValueAsText());
        savedValues.push_back (parameter->getValue());
    }

    // An LV2 host passes values to the plug-in while it runs.
    hostTests::runOneBlock (*original);

    auto restored = hostTests::reopen (*original);
    ASSERT_NE (restored, nullptr);
    hostTests::runOneBlock (*restored);

    for (int i = 0; i < hostTests::parameterNames.size(); ++i)
    {
        auto* parameter = hostTests::findParameterNamed (*restored, hostTests::parameterNames[i]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getCurrentValueAsText(), savedTexts[i]) << hostTests::parameterNames[i];
        EXPECT_NEAR (parameter->getValue(), savedValues[(size_t) i], 1.0e-6f) << hostTests::parameterNames[i];
    }
}

namespace
{
    /** The parameters' values as the host stores them in the project: those of the project
        reopened, where JUCE's hosting shows the values that the plug-in wrote itself. */
    std::vector<float> storedValues (juce::AudioPluginInstance& instance)
    {
        std::vector<float> values;
        auto reopened = hostTests::reopen (instance);

        if (reopened == nullptr)
            return values;

        hostTests::runOneBlock (*reopened);

        for (const auto& name : hostTests::parameterNames)
            if (auto* parameter = hostTests::findParameterNamed (*reopened, name))
                values.push_back (parameter->getValue());

        return values;
    }

    void expectSameValues (const std::vector<float>& actual, const std::vector<float>& expected, const juce::String& what)
    {
        ASSERT_EQ (actual.size(), expected.size()) << what;

        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR (actual[i], expected[i], 1.0e-6f) << what << ": " << hostTests::parameterNames[(int) i];
    }

    /** A user's session: "quiet deli" chosen from the host's program list, then two knobs turned
        away from it, as a project holds it. */
    class TweakedSession
    {
    public:
        static constexpr const char* recipe = "quiet deli";
        static constexpr float bite = 0.9f, fill1 = 0.2f;

        explicit TweakedSession (hostTests::Format format)
            : instance (hostTests::loadBundle (format))
        {
            if (instance == nullptr)
                return;

            program = vortelin::findProgram (*instance, recipe);
            vortelin::selectProgram (*instance, program);

            for (const auto& [name, value] : { std::pair { "bite", bite }, std::pair { "fill1", fill1 } })
                if (auto* parameter = hostTests::findParameterNamed (*instance, name))
                    parameter->setValueNotifyingHost (value);

            hostTests::runOneBlock (*instance);
            instance->getStateInformation (state);
            values = storedValues (*instance);
        }

        std::unique_ptr<juce::AudioPluginInstance> instance;
        int program = -1;
        juce::MemoryBlock state;
        std::vector<float> values;
    };

    /** The same session as this format's host stored it before the plug-in kept its program in
        its state. */
    juce::MemoryBlock stateSavedBeforeTheProgramWasKept (hostTests::Format format)
    {
        const auto file = juce::File (VORTELIN_HOST_STATES).getChildFile (format == hostTests::Format::lv2 ? "quiet deli tweaked.lv2.ttl"
                                                                                                               : "quiet deli tweaked.vst3.xml");
        juce::MemoryBlock block;

        if (format == hostTests::Format::lv2)
            file.loadFileAsData (block);
        else if (const auto xml = juce::parseXML (file))
            juce::AudioProcessor::copyXmlToBinary (*xml, block);

        EXPECT_GT (block.getSize(), 0u) << file.getFullPathName();
        return block;
    }
}

TEST_P (HostedState, TweaksSurviveTheHostSelectingTheSameProgramBeforeOrAfterTheState)
{
    const TweakedSession session (GetParam());
    ASSERT_NE (session.instance, nullptr);
    ASSERT_GE (session.program, 0);

    // The session itself holds the tweaks.
    ASSERT_EQ (session.values.size(), (size_t) hostTests::parameterNames.size());
    EXPECT_NEAR (session.values[(size_t) hostTests::parameterNames.indexOf ("bite")], TweakedSession::bite, 1.0e-6f);
    EXPECT_NEAR (session.values[(size_t) hostTests::parameterNames.indexOf ("fill1")], TweakedSession::fill1, 1.0e-6f);

    const auto oldState = stateSavedBeforeTheProgramWasKept (GetParam());
    const auto restore = [] (juce::MemoryBlock block)
    {
        return [block] (juce::AudioPluginInstance& instance) { instance.setStateInformation (block.getData(), (int) block.getSize()); };
    };
    // By name: an LV2 plug-in's presets form a set, which JUCE's hosting may order differently in
    // each instance.
    const auto selectSameProgram = [] (juce::AudioPluginInstance& instance)
    {
        instance.setCurrentProgram (vortelin::findProgram (instance, TweakedSession::recipe));
    };

    using Step = std::function<void (juce::AudioPluginInstance&)>;
    const struct { const char* order; std::vector<Step> steps; } cases[] {
        { "state, then the same program",           { restore (session.state), selectSameProgram } },
        { "the same program, then the state",       { selectSameProgram, restore (session.state) } },
        { "a state from before, alone",             { restore (oldState) } },
        { "the same program, then a state from before", { selectSameProgram, restore (oldState) } },
    };

    for (const auto& c : cases)
    {
        auto reopened = hostTests::loadBundle (GetParam());
        ASSERT_NE (reopened, nullptr);

        for (const auto& step : c.steps)
            step (*reopened);

        expectSameValues (storedValues (*reopened), session.values, c.order);
    }
}

TEST_P (HostedState, TweaksSurviveAHostThatSelectsTheProgramOnItsOwnThreadBeforeTheState)
{
    // As a DAW reopens a project from a thread of its own: the program it remembers first, then
    // the state. What the host then shows is what it plays and saves next.
    const TweakedSession session (GetParam());
    ASSERT_NE (session.instance, nullptr);

    auto reopened = hostTests::loadBundle (GetParam());
    ASSERT_NE (reopened, nullptr);

    std::atomic<bool> done { false };
    std::thread hostThread ([&]
    {
        reopened->setCurrentProgram (vortelin::findProgram (*reopened, TweakedSession::recipe));
        reopened->setStateInformation (session.state.getData(), (int) session.state.getSize());
        done = true;
    });

    // The message thread goes on meanwhile, as in a host.
    while (! done)
        hostTests::runMessageLoopFor (5);

    hostThread.join();

    hostTests::runMessageLoopFor (100);
    hostTests::runOneBlock (*reopened);
    hostTests::runMessageLoopFor (100);

    std::vector<float> shown;

    for (const auto& name : hostTests::parameterNames)
        if (auto* parameter = hostTests::findParameterNamed (*reopened, name))
            shown.push_back (parameter->getValue());

    expectSameValues (shown, session.values, "what the host shows");
    expectSameValues (storedValues (*reopened), session.values, "what the host saves");
}

TEST_P (HostedState, TheRestoredProgramIsTheHostsWhereTheFormatLetsThePluginSayIt)
{
    const TweakedSession session (GetParam());
    ASSERT_NE (session.instance, nullptr);

    auto reopened = hostTests::loadBundle (GetParam());
    ASSERT_NE (reopened, nullptr);
    reopened->setStateInformation (session.state.getData(), (int) session.state.getSize());

    // LV2 gives a plug-in no way to tell the host its current preset: there the host keeps its own.
    EXPECT_EQ (reopened->getCurrentProgram(), hostTests::traitsOf (GetParam()).reportsProgramChanges ? session.program : 0);

    // A state saved before the program was kept restores as it always did.
    const auto oldState = stateSavedBeforeTheProgramWasKept (GetParam());
    auto old = hostTests::loadBundle (GetParam());
    ASSERT_NE (old, nullptr);
    old->setStateInformation (oldState.getData(), (int) oldState.getSize());
    EXPECT_EQ (old->getCurrentProgram(), 0);
}
