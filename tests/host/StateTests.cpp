// A project saved with the plug-in in it and opened again: the host stores the state block of
// one instance and hands it to a fresh one.

#include "HostedBundle.h"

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

    // The current recipe is not part of the state: a fresh instance stays at the first.
    EXPECT_EQ (restored->getCurrentProgram(), 0);
}
