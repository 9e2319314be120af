#pragma once

#include <juce_core/juce_core.h>

/** Shows how far a render has got on stderr: a bar redrawn in place when stderr is a terminal,
    plain lines otherwise (so logs stay readable): one for each new step, or one every quarter
    when there are no steps. Renders that finish within a moment show nothing. */
class ProgressDisplay
{
public:
    explicit ProgressDisplay (juce::String label);
    ~ProgressDisplay();

    /** `fraction` of the whole work is done; `step` names the part under way, such as a file. */
    void update (double fraction, const juce::String& step = {});

private:
    void draw (double fraction, const juce::String& step);

    juce::String label, lastStep;
    const bool toTerminal;
    const juce::uint32 startTime;
    juce::uint32 lastDrawTime = 0;
    int lastQuarter = 0;
    bool shown = false;
};
