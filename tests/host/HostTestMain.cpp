#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "../WindowManagerAtoms.h"

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    WindowManagerAtoms atoms;

    // The test thread is the message thread, as a DAW's main thread is for the plug-ins it hosts.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
