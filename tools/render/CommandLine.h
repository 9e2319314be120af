#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

/** What the user asked vortelin-render to do, checked for sense but not yet against files or the plug-in. */
struct CommandLineOptions
{
    enum class Action { showHelp, list, render, demo };

    Action action = Action::showHelp;
    juce::File plugin;
    juce::File input, output;
    bool useTestSignal = false;
    juce::String recipe;
    std::vector<std::pair<juce::String, juce::String>> settings;
    std::optional<double> sampleRate;
    int blockSize = 512;
    std::optional<double> tailSeconds;
    juce::File demoFolder;
    std::optional<double> seconds;
};

/** Reads the arguments (without the program's name). Fails with one line that names the fault. */
juce::Result parseCommandLine (const juce::StringArray& arguments, CommandLineOptions& options);

/** The help text that --help prints. */
juce::String getUsage();
