#pragma once

#include <juce_core/juce_core.h>

/** Shows how far a render has got on stderr: a bar redrawn in place when stderr is a terminal,
    a plain line every quarter otherwise (so logs stay readable). Renders that finish within a
    moment show nothing. */
class ProgressDisplay
{
public:
    explicit ProgressDisplay (juce::String label);
    ~ProgressDisplay();

    void update (double fraction);

private:
    void draw (double fraction);

    juce::String label;
    const bool toTerminal;
    const juce::uint32 startTime;
    juce::uint32 lastDrawTime = 0;
    int lastQuarter = 0;
    bool shown = false;
};
