// The plug-in's window opened by a host through JUCE's VST3 hosting (needs an X display: run the
// tests under xvfb-run).

#include "HostedBundle.h"

#include <malloc.h>

namespace
{
    using hostTests::HostWindow;

    class HostedEditor : public hostTests::WindowTest
    {
    protected:
        /** Opens the plug-in's window in a host window, lets it paint, and closes it again. */
        void openAndClose()
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);

            {
                HostWindow window (*editor);
                hostTests::runMessageLoopFor (100);
            }

            editor.reset();
            hostTests::runMessageLoopFor (50);
        }
    };

    size_t heapBytesInUse()
    {
        return mallinfo2().uordblks;
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedEditor, hostTests::everyFormat, hostTests::formatTestName);

TEST_P (HostedEditor, OpensClosesAndOpensAgain)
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

TEST_P (HostedEditor, ResizesWithinItsLimitsKeepingItsShape)
{
    if (GetParam() == hostTests::Format::lv2)
        GTEST_SKIP() << "JUCE's LV2 hosting gives the view any size the host asks for, without asking the plug-in";

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    HostWindow window (*editor);
    hostTests::runMessageLoopFor (200);

    EXPECT_EQ (editor->getWidth(), 1254);
    EXPECT_EQ (editor->getHeight(), 706);

    // What a host asks for when the user drags the window's corner; the plug-in answers with the
    // nearest size it takes: within 1170 x 658 to 1672 x 941, at the shape of 1672 x 941.
    struct Request { int width, height; };
    const Request requests[] {
        { 1400, 788 }, { 1500, 700 }, { 1300, 900 }, { 3000, 2000 }, { 400, 300 }, { 1672, 941 }, { 1170, 658 },
    };

    for (const auto& request : requests)
    {
        editor->setSize (request.width, request.height);
        hostTests::runMessageLoopFor (50);

        const auto width = editor->getWidth(), height = editor->getHeight();
        const auto what = juce::String (request.width) + " x " + juce::String (request.height) + " gave "
                        + juce::String (width) + " x " + juce::String (height);

        EXPECT_TRUE (width >= 1170 && width <= 1672 && height >= 658 && height <= 941) << what;
        // Whole pixels: the width is within one pixel of the height at the shape's ratio.
        EXPECT_NEAR ((double) width, height * 1672.0 / 941.0, 1.0) << what;
    }

    editor->setSize (3000, 2000);
    hostTests::runMessageLoopFor (50);
    EXPECT_EQ (editor->getWidth(), 1672);
    EXPECT_EQ (editor->getHeight(), 941);

    // 1170 / (1672 / 941) is 658.5: either whole pixel keeps the shape.
    editor->setSize (400, 300);
    hostTests::runMessageLoopFor (50);
    EXPECT_EQ (editor->getWidth(), 1170);
    EXPECT_NEAR (editor->getHeight(), 658, 1);
}

TEST_P (HostedEditor, ClosedWindowsGiveTheirMemoryBack)
{
    // The first window loads what lives as long as the module: the decoded pictures, fonts, caches.
    openAndClose();
    const auto before = heapBytesInUse();

    constexpr int rounds = 8;
    for (int round = 0; round < rounds; ++round)
        openAndClose();

    // Every window keeps its background as a picture of its own size, 1254 x 706 pixels of at least
    // three bytes (2.6 MB): one window left behind would leave at least that much in use.
    constexpr size_t oneWindowsPicture = 1254 * 706 * 3;
    const auto after = heapBytesInUse();
    EXPECT_LT (after, before + oneWindowsPicture / 2)
        << "heap in use grew from " << before << " to " << after << " bytes over " << rounds << " windows";
}
