/*
 * Collects what a host learns about a loaded plug-in into a PluginReport and formats it as aligned
 * text. describePlugin fills the fields from the plug-in description and from queries on the
 * instance. formatReport writes the identity fields, the buses and accepted layouts, a parameter
 * table and the program list. It uses padded columns and adds each parameter's unit label where it
 * has one.
 */
#include "PluginReport.h"

namespace vortelin
{
    namespace
    {
        std::vector<PluginReport::Bus> describeBuses (juce::AudioProcessor& processor)
        {
            std::vector<PluginReport::Bus> buses;

            // Input buses are listed first, then output buses, each in bus index order; buses that
            // come back null are skipped.
            for (const auto isInput : { true, false })
                for (int i = 0; i < processor.getBusCount (isInput); ++i)
                    if (auto* bus = processor.getBus (isInput, i))
                        buses.push_back ({ isInput, bus->getName(), bus->getDefaultLayout(), bus->isEnabledByDefault() });

            return buses;
        }

        /** Tries the pairings a host offers an effect on a mono or stereo track. */
        juce::StringArray findAcceptedLayouts (juce::AudioProcessor& processor)
        {
            const juce::AudioChannelSet candidates[] { juce::AudioChannelSet::disabled(),
                                                       juce::AudioChannelSet::mono(),
                                                       juce::AudioChannelSet::stereo() };
            juce::StringArray accepted;

            for (const auto& input : candidates)
            {
                for (const auto& output : candidates)
                {
                    // Each input candidate is paired with mono and stereo output, six checks in
                    // all; a disabled output is never tried.
                    if (output.isDisabled())
                        continue;

                    juce::AudioProcessor::BusesLayout layout;
                    layout.inputBuses.add (input);
                    layout.outputBuses.add (output);

                    if (processor.checkBusesLayoutSupported (layout))
                        accepted.add (describeChannelSet (input) + " -> " + describeChannelSet (output));
                }
            }

            return accepted;
        }

        std::vector<PluginReport::Parameter> describeParameters (juce::AudioProcessor& processor)
        {
            std::vector<PluginReport::Parameter> parameters;

            // The default's text comes from passing the normalised default through the parameter's
            // own text conversion.
            for (auto* parameter : processor.getParameters())
                parameters.push_back ({ parameter->getParameterIndex(),
                                        parameter->getName (1024),
                                        parameter->getLabel(),
                                        parameter->getCurrentValueAsText(),
                                        parameter->getText (parameter->getDefaultValue(), 1024) });

            return parameters;
        }

        juce::String withLabel (const juce::String& text, const juce::String& label)
        {
            // The unit label follows the value after a space, e.g. "-6" and "dB" give "-6 dB"; an
            // empty label adds nothing.
            return label.isEmpty() ? text : text + " " + label;
        }

        juce::String padded (const juce::String& text, int width)
        {
            // Pads to the column width but always leaves at least one space: "latency" at width 12
            // gets 5, and a 20-character name at width 16 gets 1.
            return text + juce::String::repeatedString (" ", juce::jmax (1, width - text.length()));
        }

        juce::String yesNo (bool value)   { return value ? "yes" : "no"; }
    }

    juce::String describeChannelSet (const juce::AudioChannelSet& channels)
    {
        // A disabled set is named explicitly rather than by its description.
        if (channels.isDisabled())
            return "disabled";

        return channels.getDescription().toLowerCase();
    }

    PluginReport describePlugin (juce::AudioPluginInstance& instance)
    {
        const auto description = instance.getPluginDescription();

        PluginReport report;
        report.name = description.name;
        report.vendor = description.manufacturerName;
        report.version = description.version;
        report.category = description.category;
        report.format = description.pluginFormatName;
        report.isInstrument = description.isInstrument;
        report.acceptsMidi = instance.acceptsMidi();
        report.producesMidi = instance.producesMidi();
        report.buses = describeBuses (instance);
        report.acceptedLayouts = findAcceptedLayouts (instance);
        // Tail and latency are reported as the plug-in gives them; only the render command clamps
        // the tail.
        report.tailSeconds = instance.getTailLengthSeconds();
        report.latencySamples = instance.getLatencySamples();
        report.parameters = describeParameters (instance);

        // Program names are listed by index, so a name's position is the number findProgram
        // accepts for it.
        for (int i = 0; i < instance.getNumPrograms(); ++i)
            report.programs.add (instance.getProgramName (i));

        report.currentProgram = instance.getCurrentProgram();
        return report;
    }

    juce::String formatReport (const PluginReport& report)
    {
        juce::String text;
        // line appends one line to text. field indents by two and pads the key to 12 columns, so
        // the values line up.
        const auto line = [&text] (const juce::String& s) { text << s << juce::newLine; };
        const auto field = [&line] (const juce::String& key, const juce::String& value) { line ("  " + padded (key, 12) + value); };

        line (report.name);
        field ("vendor", report.vendor);
        field ("version", report.version);
        field ("format", report.format);
        field ("category", report.category);
        field ("instrument", yesNo (report.isInstrument));
        field ("MIDI in", yesNo (report.acceptsMidi));
        field ("MIDI out", yesNo (report.producesMidi));
        field ("tail", juce::String (report.tailSeconds, 3) + " s");
        field ("latency", juce::String (report.latencySamples) + " samples");

        line ("buses");
        for (const auto& bus : report.buses)
            field (bus.isInput ? "input" : "output",
                   "\"" + bus.name + "\", " + describeChannelSet (bus.defaultLayout) + " by default"
                   + (bus.enabledByDefault ? "" : ", disabled by default"));
        field ("accepts", report.acceptedLayouts.joinIntoString (", "));

        line ("parameters (" + juce::String ((int) report.parameters.size()) + ")");
        // The header uses the same widths as the rows below (5, 16 and 14), so the columns line
        // up.
        line ("  " + padded ("#", 5) + padded ("name", 16) + padded ("value", 14) + "default");
        for (const auto& parameter : report.parameters)
            line ("  " + padded (juce::String (parameter.index), 5)
                  + padded (parameter.name, 16)
                  + padded (withLabel (parameter.valueText, parameter.label), 14)
                  + withLabel (parameter.defaultText, parameter.label));

        line ("programs (" + juce::String (report.programs.size()) + ", current "
              + juce::String (report.currentProgram) + ")");
        // The current program is marked in the list as well as in the heading.
        for (int i = 0; i < report.programs.size(); ++i)
            line ("  " + padded (juce::String (i), 5) + report.programs[i]
                  + (i == report.currentProgram ? "  (current)" : ""));

        return text;
    }
}
