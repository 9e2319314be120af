#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "../WindowManagerAtoms.h"

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    // Message boxes and file dialogs open real windows, under Xvfb in the tests.
    WindowManagerAtoms atoms;

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
