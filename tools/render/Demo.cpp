#include "Commands.h"

juce::Result runDemo (const CommandLineOptions&)
{
    return juce::Result::fail ("the demo is not built yet");
}
