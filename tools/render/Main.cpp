/*
 * Parses the arguments after the program name, runs the chosen command and turns its result into
 * the exit code: 0 on success, 1 with a stderr line on any failure. A parse error is reported
 * before JUCE is initialised.
 */
#include "CommandLine.h"
#include "Commands.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
    /** Every failure is one line on stderr, so scripts and people read it alike. */
    int reportFailure (const juce::String& message)
    {
        // Line breaks become two spaces, so a multi-line message still prints as one line.
        std::cerr << "vortelin-render: " << message.replaceCharacters ("\r\n", "  ") << std::endl;
        return 1;
    }

    juce::Result run (const CommandLineOptions& options)
    {
        switch (options.action)
        {
            case CommandLineOptions::Action::list:     return runList (options);
            case CommandLineOptions::Action::render:   return runRender (options);
            case CommandLineOptions::Action::demo:     return runDemo (options);
            // Help falls through to printing the usage text.
            case CommandLineOptions::Action::showHelp: break;
        }

        std::cout << getUsage();
        return juce::Result::ok();
    }
}

int main (int argc, char* argv[])
{
    CommandLineOptions options;
    const auto parsed = parseCommandLine (juce::StringArray (argv + 1, argc - 1), options);

    if (parsed.failed())
        return reportFailure (parsed.getErrorMessage());

    // Hosting needs JUCE's message thread: this one.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto result = run (options);

    return result.wasOk() ? 0 : reportFailure (result.getErrorMessage());
}
