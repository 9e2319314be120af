#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "WindowManagerAtoms.h"

// The one main of both test programs.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    // Editors, message boxes and file dialogs open real windows, under Xvfb in the tests.
    WindowManagerAtoms atoms;

    // The test thread is the message thread, as a DAW's main thread is for the plug-ins it hosts.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
