#pragma once

#include "CommandLine.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** Prints what a host sees of the plug-in. */
juce::Result runList (const CommandLineOptions& options);

/** Renders a file or the test signal through the plug-in into --out. */
juce::Result runRender (const CommandLineOptions& options);

/** Renders the demo clip through every recipe into a folder, with cards and a page. */
juce::Result runDemo (const CommandLineOptions& options);

/** Loads --plugin, or the bundle this build produced. */
juce::Result loadPluginFor (const CommandLineOptions& options, double sampleRate,
                            std::unique_ptr<juce::AudioPluginInstance>& instance);

/** The tail to render after the input: --tail, or what the plug-in reports. */
int getTailSamples (const CommandLineOptions& options, juce::AudioPluginInstance& instance, double sampleRate);
