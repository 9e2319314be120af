#pragma once

#include "AudioFiles.h"

#include <vector>

/** One file of the demo as the page lists it: its card and its audio share the stem. */
struct DemoPageEntry
{
    juce::String stem, kicker, title;
    Levels levels;
};

/** The demo's index.html: every card beside a player for its audio, in the cards' palette. */
juce::String makeDemoPage (const juce::String& pluginName, const std::vector<DemoPageEntry>& entries);
