// The plug-in's window opened by a host through JUCE's VST3 hosting (needs an X display: run the
// tests under xvfb-run).

#include "HostedBundle.h"

namespace
{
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

    class HostedEditor : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
                << "the editor tests need an X display: run them under xvfb-run -a";

            instance = hostTests::loadBundle();
            ASSERT_NE (instance, nullptr);
        }

        std::unique_ptr<juce::AudioPluginInstance> instance;
    };
}

TEST_F (HostedEditor, OpensClosesAndOpensAgain)
{
    for (int round = 0; round < 2; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr) << "round " << round;

        {
            HostWindow window (*editor);
            hostTests::runMessageLoopFor (200);

            EXPECT_TRUE (editor->isShowing()) << "round " << round;
            EXPECT_GT (editor->getWidth(), 10) << "round " << round;
            EXPECT_GT (editor->getHeight(), 10) << "round " << round;
        }

        editor.reset();
        hostTests::runMessageLoopFor (50);
        EXPECT_EQ (instance->getActiveEditor(), nullptr) << "round " << round;
    }
}
