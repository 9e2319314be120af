/*
 * Turns the argument list into a CommandLineOptions in three stages. A loop reads each option
 * through ArgumentReader, stores its value and records its name in `given`. chooseAction then
 * picks the action from which names appear. checkCombination then refuses options the action does
 * not take, and render setups that do not add up. Each failure returns a juce::Result with one
 * line naming the fault, and `options` may be partly filled when that happens.
 */
#include "CommandLine.h"

namespace
{
    const char* const usage =
        "usage:\n"
        "  vortelin-render --list [--plugin PATH]\n"
        "  vortelin-render --in A.wav --out B.wav [--recipe NAME|INDEX] [--set ID=VALUE ...]\n"
        "                  [--sample-rate R] [--block N] [--tail SECONDS] [--plugin PATH]\n"
        "  vortelin-render --test-signal --out B.wav [the same options]\n"
        "  vortelin-render --demo DIR [--seconds S] [--tail S] [--block N] [--plugin PATH]\n"
        "\n"
        "  --list           print what a host sees of the plug-in: identity, buses, parameters, recipes\n"
        "  --in A           a WAV, AIFF or FLAC file, mono or stereo, rendered at its own sample rate\n"
        "  --test-signal    render a short built-in clip in place of an input file\n"
        "  --out B          where the result goes (.wav, .aif, .aiff or .flac; 24-bit)\n"
        "  --recipe R       a recipe by name (\"quiet deli\") or number (0 to 15)\n"
        "  --set ID=VALUE   a parameter by the name --list shows, in any case and with or without\n"
        "                   spaces (left1=0.3, output=-6, breadType=chorus); applied after --recipe\n"
        "  --sample-rate R  render at R Hz (a file at another rate is resampled)\n"
        "  --block N        host block size in samples (default 512)\n"
        "  --tail S         seconds of silence rendered after the input (default: the plug-in's tail)\n"
        "  --demo DIR       render the built-in demo clip dry and through every recipe into DIR:\n"
        "                   a 24-bit WAV and a PNG card for each, and index.html to see and hear them\n"
        "  --seconds S      length of the demo clip or test signal\n"
        "  --plugin PATH    the .vst3 or .lv2 bundle to load (default: the .vst3 installed beside\n"
        "                   this program, or else the one this build produced)\n";

    /** Takes the next argument as the value of `option`, or fails. */
    class ArgumentReader
    {
    public:
        // The reader keeps a reference to the array, so the array must outlive it;
        // parseCommandLine's own argument does.
        explicit ArgumentReader (const juce::StringArray& argumentsIn) : arguments (argumentsIn) {}

        bool hasMore() const               { return position < arguments.size(); }

        /** The next option; an "--option=value" argument leaves its value for takeValue. */
        juce::String takeOption()
        {
            // Splits at the first '=' only, so "--set=left1=0.3" gives the option "--set" and
            // leaves "left1=0.3" pending. An argument that does not start with "--" is returned
            // whole, even if it holds '='.
            auto argument = arguments[position++];

            if (argument.startsWith ("--") && argument.containsChar ('='))
            {
                pendingValue = argument.fromFirstOccurrenceOf ("=", false, false);
                return argument.upToFirstOccurrenceOf ("=", false, false);
            }

            return argument;
        }

        // A pending "=value" is used first. Otherwise the next argument is taken whatever it looks
        // like, so the caller must check for a following option itself. Returns nullopt only at
        // the end of the list.
        std::optional<juce::String> takeValue()
        {
            if (pendingValue.has_value())
                return std::exchange (pendingValue, std::nullopt);

            if (position < arguments.size())
                return arguments[position++];

            return std::nullopt;
        }

        // Lets the caller refuse "--list=yes": a flag taken by takeOption with a value still
        // pending.
        bool hasUnusedValue() const        { return pendingValue.has_value(); }

    private:
        const juce::StringArray& arguments;
        int position = 0;
        std::optional<juce::String> pendingValue;
    };

    juce::Result fail (const juce::String& message)
    {
        return juce::Result::fail (message);
    }

    // Digits with at most one dot and at least one digit: "0.5", "5." and ".5" pass, while "",
    // ".", "1e3" and any sign fail. No negative number can reach readNumber.
    bool isPlainNumber (const juce::String& text)
    {
        return text.isNotEmpty()
            && text.containsOnly ("0123456789.")
            && text.containsAnyOf ("0123456789")
            && text.indexOfChar ('.') == text.lastIndexOfChar ('.');
    }

    // The form is checked before getDoubleValue, so only text that is wholly a number gets
    // converted. Both ends of the range are inclusive, and `result` holds the number even when the
    // range check then fails.
    juce::Result readNumber (const juce::String& option, const juce::String& text,
                             double lowest, double highest, double& result)
    {
        if (! isPlainNumber (text))
            return fail (option + " takes a number, not \"" + text + "\"");

        result = text.getDoubleValue();

        if (result < lowest || result > highest)
            return fail (option + " " + text + " is out of range (" + juce::String (lowest) + " to "
                         + juce::String (highest) + ")");

        return juce::Result::ok();
    }

    // Runs after chooseAction has set a real action, because parseCommandLine returns before this
    // for --help. The first entry of `allowed` names the action in the message, e.g. "--seconds
    // does not go with --list".
    juce::Result checkCombination (const CommandLineOptions& options, const juce::StringArray& given)
    {
        using Action = CommandLineOptions::Action;

        const auto allowed = [&options]() -> juce::StringArray
        {
            switch (options.action)
            {
                case Action::list:     return { "--list", "--plugin" };
                case Action::demo:     return { "--demo", "--seconds", "--plugin", "--block", "--tail" };
                case Action::render:   return { "--in", "--test-signal", "--out", "--recipe", "--set", "--sample-rate",
                                                "--block", "--tail", "--seconds", "--plugin" };
                case Action::showHelp: break;
            }

            return {};
        }();

        for (const auto& option : given)
            if (! allowed.contains (option))
                return fail (option + " does not go with " + allowed[0] + " (see --help)");

        if (options.action == Action::render)
        {
            // A non-default input File means --in was given.
            if (options.useTestSignal && options.input != juce::File())
                return fail ("give either --in or --test-signal, not both");

            if (options.output == juce::File())
                return fail ("nowhere to write: give --out FILE");

            // --seconds only makes sense with the built-in test signal, because a file brings its
            // own length.
            if (options.seconds.has_value() && ! options.useTestSignal)
                return fail ("--seconds sets the length of the test signal or demo clip, not of an input file");
        }

        return juce::Result::ok();
    }

    // Priority decides mixed requests: "--list --demo D" becomes a list, and checkCombination then
    // refuses --demo.
    juce::Result chooseAction (CommandLineOptions& options, const juce::StringArray& given)
    {
        using Action = CommandLineOptions::Action;

        if (given.contains ("--list"))
            options.action = Action::list;
        else if (given.contains ("--demo"))
            options.action = Action::demo;
        else if (given.contains ("--in") || given.contains ("--test-signal") || given.contains ("--out"))
            options.action = Action::render;
        else
            return fail ("nothing to do: give --list, --in and --out, --test-signal or --demo (see --help)");

        // Checked here so that --in alone reports the missing --out before anything else.
        if (given.contains ("--in") && ! given.contains ("--out") && ! given.contains ("--test-signal"))
            return fail ("nowhere to write: give --out FILE");

        // The action test lets "--list --out B" fall through, so checkCombination can report that
        // --out does not go with --list.
        if (given.contains ("--out") && ! given.contains ("--in") && ! given.contains ("--test-signal")
             && options.action == Action::render)
            return fail ("nothing to render: give --in FILE or --test-signal");

        return juce::Result::ok();
    }
}

juce::String getUsage()
{
    return usage;
}

// Options may come in any order. A value can follow as the next argument or after '=', and the two
// forms count as the same option for duplicates.
juce::Result parseCommandLine (const juce::StringArray& arguments, CommandLineOptions& options)
{
    ArgumentReader reader (arguments);
    juce::StringArray given;

    while (reader.hasMore())
    {
        const auto option = reader.takeOption();
        // Any name in neither list is refused at once, including positional words.
        const auto takesValue = juce::StringArray { "--plugin", "--in", "--out", "--recipe", "--set", "--sample-rate",
                                                    "--block", "--tail", "--demo", "--seconds" }.contains (option);
        const auto isFlag = juce::StringArray { "--list", "--test-signal", "--help", "-h" }.contains (option);

        if (! takesValue && ! isFlag)
            return fail (option.startsWith ("-") ? "unknown option " + option + " (see --help)"
                                                 : "unexpected argument \"" + option + "\" (see --help)");

        // Only --set may repeat; each one adds another setting, in the order given.
        if (given.contains (option) && option != "--set")
            return fail (option + " is given twice");

        given.add (option);

        if (isFlag)
        {
            if (reader.hasUnusedValue())
                return fail (option + " takes no value");

            // Flags other than --test-signal act only through their presence in `given`.
            options.useTestSignal = options.useTestSignal || option == "--test-signal";
            continue;
        }

        const auto value = reader.takeValue();

        // A value that starts with "--" is treated as a missing value, as in "--out --list". A
        // single dash passes here, so "--tail -1" fails later in readNumber as not a number.
        if (! value.has_value() || (value->startsWith ("--") && option != "--set"))
            return fail (option + " needs a value (see --help)");

        const auto result = [&]() -> juce::Result
        {
            double number = 0.0;

            // Relative paths are resolved against the working directory, and getChildFile keeps an
            // absolute path as it is.
            if (option == "--plugin")   { options.plugin = juce::File::getCurrentWorkingDirectory().getChildFile (*value); }
            else if (option == "--in")  { options.input = juce::File::getCurrentWorkingDirectory().getChildFile (*value); }
            else if (option == "--out") { options.output = juce::File::getCurrentWorkingDirectory().getChildFile (*value); }
            else if (option == "--demo") { options.demoFolder = juce::File::getCurrentWorkingDirectory().getChildFile (*value); }
            else if (option == "--recipe") { options.recipe = *value; }
            else if (option == "--set")
            {
                // "left1 = 0.3" gives id "left1" and value "0.3". "=0.3" fails for its empty id,
                // while "left1=" is kept with an empty value.
                const auto id = value->upToFirstOccurrenceOf ("=", false, false).trim();

                if (! value->containsChar ('=') || id.isEmpty())
                    return fail ("--set takes ID=VALUE, not \"" + *value + "\"");

                options.settings.emplace_back (id, value->fromFirstOccurrenceOf ("=", false, false).trim());
            }
            else if (option == "--sample-rate")
            {
                if (auto r = readNumber (option, *value, 8000.0, 384000.0, number); r.failed())
                    return r;
                options.sampleRate = number;
            }
            else if (option == "--block")
            {
                if (auto r = readNumber (option, *value, 1.0, 16384.0, number); r.failed())
                    return r;
                // "512.0" passes as 512 but "512.5" does not.
                if (number != std::floor (number))
                    return fail ("--block takes a whole number of samples, not \"" + *value + "\"");
                options.blockSize = (int) number;
            }
            else if (option == "--tail")
            {
                if (auto r = readNumber (option, *value, 0.0, 60.0, number); r.failed())
                    return r;
                options.tailSeconds = number;
            }
            else if (option == "--seconds")
            {
                if (auto r = readNumber (option, *value, 0.1, 60.0, number); r.failed())
                    return r;
                options.seconds = number;
            }

            return juce::Result::ok();
        }();

        if (result.failed())
            return result;
    }

    // --help wins over every other option, but only if the whole loop succeeded: "--help --bogus"
    // still fails.
    if (given.contains ("--help") || given.contains ("-h"))
    {
        options.action = CommandLineOptions::Action::showHelp;
        return juce::Result::ok();
    }

    // The action must be known before checkCombination can tell which options belong to it.
    if (auto chosen = chooseAction (options, given); chosen.failed())
        return chosen;

    return checkCombination (options, given);
}
