/*
 * Prints render progress to stderr and stays silent until a render has run past a short quiet
 * period. After that, update decides when to redraw, and draw writes either a bar rewritten in
 * place with a carriage return or one log line.
 */
#include "ProgressDisplay.h"

#include <iostream>
#include <unistd.h>

namespace
{
    /** How long a render may run before its progress is shown. */
    constexpr juce::uint32 quietMilliseconds = 400;
    constexpr juce::uint32 redrawMilliseconds = 100;
    constexpr int barWidth = 30;
}

ProgressDisplay::ProgressDisplay (juce::String labelIn)
    : label (std::move (labelIn)),
      toTerminal (isatty (STDERR_FILENO) != 0),
      startTime (juce::Time::getMillisecondCounter())
{
}

ProgressDisplay::~ProgressDisplay()
{
    if (shown && toTerminal)
        std::cerr << std::endl;
}

void ProgressDisplay::update (double fraction)
{
    const auto now = juce::Time::getMillisecondCounter();

    // Once anything has been shown, the quiet check no longer applies.
    if (! shown && now - startTime < quietMilliseconds)
        return;

    if (toTerminal)
    {
        // A terminal is redrawn at most every 100 ms, but always on completion, so the bar ends at
        // 100%.
        if (! shown || now - lastDrawTime >= redrawMilliseconds || fraction >= 1.0)
        {
            lastDrawTime = now;
            draw (fraction);
        }
    }
    else if (const auto quarter = (int) (fraction * 4.0); quarter > lastQuarter)
    {
        // Log mode prints only when the fraction enters a new quarter: 0.3 prints 30%, while 0.45
        // stays silent. Nothing prints below 25%, since lastQuarter starts at 0.
        lastQuarter = quarter;
        draw (fraction);
    }

    shown = true;
}

void ProgressDisplay::draw (double fraction)
{
    const auto percent = juce::String (juce::roundToInt (fraction * 100.0)) + "%";

    if (toTerminal)
    {
        // E.g. 0.5 fills 15 of 30 cells; the clamp keeps out-of-range fractions inside the bar.
        const auto filled = juce::jlimit (0, barWidth, juce::roundToInt (fraction * barWidth));
        // The percent is padded to four characters, so each redraw has the same width and fully
        // covers the previous one.
        std::cerr << "\r" << label << " [" << juce::String::repeatedString ("#", filled)
                  << juce::String::repeatedString (".", barWidth - filled) << "] "
                  << percent.paddedLeft (' ', 4) << std::flush;
    }
    else
    {
        std::cerr << label << ": " << percent << std::endl;
    }
}
