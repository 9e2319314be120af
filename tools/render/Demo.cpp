/*
 * Builds the demo folder in a fixed order. It checks the folder, synthesises the clip, loads the
 * plug-in at the clip's rate and creates the folder. Then, for the dry clip and each program in
 * turn, it renders, writes a 24-bit WAV and a PNG card, and records the levels. Last it writes
 * index.html and prints a table. DemoOutput records every file and any folder it makes. Until
 * commit is called, any early return makes its destructor delete them, so a failed run leaves
 * nothing behind.
 */
#include "Commands.h"
#include "AudioFiles.h"
#include "DemoCard.h"
#include "DemoClip.h"
#include "DemoPage.h"
#include "FileOutput.h"
#include "PluginControls.h"
#include "ProgressDisplay.h"
#include "Rendering.h"

#include <algorithm>
#include <iostream>

namespace
{
    // Shared by every card, the dry one included.
    const juce::String clipDescription =
        "Plucked chords over a bass line and a small drum kit, synthesised in code, ending in silence "
        "so that echoes and reverbs can be heard ringing out. Each card after this one shows the clip "
        "beside what one recipe makes of it.";

    /** The parameters a card shows, by the names the host gives them, under the part of the sound
        they shape. The first one or two of each part (its type and mode, or its level) make its
        headline. */
    struct SettingsLayout
    {
        // Shown as the group's heading on the card.
        const char* title;
        // Put in front of the joined headline values, e.g. "output " before the Output level.
        const char* headlinePrefix;
        // How many leading entries of `names` count toward the headline. It counts by position in
        // the list, not by how many were found.
        int headlineCount;
        std::vector<const char*> names;
    };

    // A name that findParameter cannot resolve is skipped, so its group just shows fewer rows.
    const SettingsLayout settingsLayout[] {
        { "bread",   "",        2, { "Bread type", "Bread mode", "left1", "left2", "left3", "right1", "right2", "right3" } },
        { "filling", "",        1, { "Filling type", "fill1", "fill2", "fill3", "fill4" } },
        { "finish",  "output ", 1, { "Output", "toast", "bite" } },
    };

    /** What the demo writes for one recipe, or for the dry clip. */
    struct DemoItem
    {
        // -1 marks the dry clip; any other value is the program index to select.
        int program = -1;
        juce::String stem, kicker, title;
    };

    /** "chef's mistake" as file 12 becomes "12-chefs-mistake": letters, digits and hyphens only. */
    juce::String makeStem (int number, const juce::String& name)
    {
        // "chef's mistake" with 12 loses its apostrophes ("chefs mistake"), then each run of other
        // characters becomes one hyphen, giving "12-chefs-mistake". Dropping apostrophes first
        // keeps "chef-s" from appearing. Leading separators are skipped because `safe` is still
        // empty. A name with no letters or digits becomes "recipe".
        juce::String safe;

        const auto apostrophes = "'" + juce::String::charToString ((juce::juce_wchar) 0x2019);

        for (auto character : name.toLowerCase().removeCharacters (apostrophes))
        {
            const auto isPlain = (character >= 'a' && character <= 'z') || (character >= '0' && character <= '9');

            if (isPlain)
                safe << juce::String::charToString (character);
            else if (safe.isNotEmpty() && ! safe.endsWithChar ('-'))
                safe << "-";
        }

        safe = safe.trimCharactersAtEnd ("-");
        return juce::String (number).paddedLeft ('0', 2) + "-" + (safe.isNotEmpty() ? safe : juce::String ("recipe"));
    }

    std::vector<DemoItem> listItems (juce::AudioProcessor& processor)
    {
        // The dry clip is numbered 0 and programs from 1, padded to two digits, so the files sort
        // in play order.
        std::vector<DemoItem> items { { -1, makeStem (0, "dry"), "the demo clip", "dry" } };
        const auto numPrograms = processor.getNumPrograms();

        for (int program = 0; program < numPrograms; ++program)
        {
            const auto name = processor.getProgramName (program).trim();
            // An unnamed program is titled by its one-based number so that its stem and card are
            // not blank.
            const auto title = name.isNotEmpty() ? name : "recipe " + juce::String (program + 1);
            items.push_back ({ program, makeStem (program + 1, title),
                               "recipe " + juce::String (program + 1) + " of " + juce::String (numPrograms), title });
        }

        return items;
    }

    juce::String withLabel (const juce::AudioProcessorParameter& parameter)
    {
        const auto text = parameter.getCurrentValueAsText();
        // Appends the unit only when the parameter has one.
        return parameter.getLabel().isEmpty() ? text : text + " " + parameter.getLabel();
    }

    std::vector<DemoCard::SettingsGroup> describeSettings (juce::AudioProcessor& processor)
    {
        // One group per layout entry, even when none of its parameters are found.
        std::vector<DemoCard::SettingsGroup> groups;

        for (const auto& layout : settingsLayout)
        {
            DemoCard::SettingsGroup group { layout.title, {}, {} };
            juce::StringArray headline;

            for (size_t i = 0; i < layout.names.size(); ++i)
            {
                auto* parameter = vortelin::findParameter (processor, layout.names[i]);

                if (parameter == nullptr)
                    continue;

                // Headline entries go into the title line; the rest become rows carrying the name,
                // the shown text and the normalised value.
                if ((int) i < layout.headlineCount)
                    headline.add (withLabel (*parameter));
                else
                    group.settings.push_back ({ parameter->getName (1024), withLabel (*parameter), parameter->getValue() });
            }

            // Headline values are joined by a middle dot with two spaces either side.
            group.headline = layout.headlinePrefix + headline.joinIntoString ("  " + juce::String::charToString ((juce::juce_wchar) 0x00b7) + "  ");
            groups.push_back (std::move (group));
        }

        return groups;
    }

    /** Refuses a folder that cannot be made or written to, before any work is done. */
    juce::Result checkDemoFolder (const juce::File& folder)
    {
        // Runs before the clip is made or the plug-in loaded, so a bad folder costs no work.
        const auto refuse = [&folder] (const juce::String& why)
        {
            return juce::Result::fail ("cannot write the demo into " + quoted (folder) + ": " + why);
        };

        if (folder.existsAsFile())
            return refuse ("it is a file, not a folder");

        auto existing = folder;

        // Walks up to the nearest ancestor that exists, since that is where createDirectory will
        // have to write.
        while (! existing.exists() && existing.getParentDirectory() != existing)
            existing = existing.getParentDirectory();

        if (existing.existsAsFile())
            return refuse (quoted (existing) + " is a file, not a folder");

        if (! existing.hasWriteAccess())
            return refuse (quoted (existing) + " is not writable");

        return juce::Result::ok();
    }

    /** Everything one run writes, so that a failure part-way can take it all back. */
    class DemoOutput
    {
    public:
        explicit DemoOutput (juce::File folderIn) : folder (std::move (folderIn)) {}

        // Without commit, deletes each file this run wrote, then the topmost folder it created,
        // with everything under it.
        ~DemoOutput()
        {
            if (committed)
                return;

            for (const auto& file : written)
                file.deleteFile();

            if (createdFolder != juce::File())
                createdFolder.deleteRecursively();
        }

        juce::Result createFolder()
        {
            // This must be found before createDirectory, since afterwards every level exists. If
            // only "out" exists, a target of "out/demo/a" records "out/demo". If the folder
            // already existed, nothing is recorded and no folder is removed.
            auto topmostMissing = juce::File();

            for (auto f = folder; ! f.exists() && f.getParentDirectory() != f; f = f.getParentDirectory())
                topmostMissing = f;

            if (auto created = folder.createDirectory(); created.failed())
                return juce::Result::fail ("cannot make the folder " + quoted (folder) + ": " + created.getErrorMessage());

            createdFolder = topmostMissing;
            return juce::Result::ok();
        }

        /** Writes one file of the demo through `write`, and remembers it once it is there. */
        juce::Result write (const juce::String& name, const std::function<juce::Result (const juce::File&)>& writeFile)
        {
            const auto target = folder.getChildFile (name);
            // Only a file that was written successfully is remembered; a failed write leaves
            // cleanup to `writeFile` itself.
            auto result = writeFile (target);

            if (result.wasOk())
                written.add (target);

            return result;
        }

        // Called only once every file is written, which turns off the destructor's cleanup.
        void commit()                       { committed = true; }
        int getNumFilesWritten() const      { return written.size(); }
        const juce::File& getFolder() const { return folder; }

    private:
        juce::File folder, createdFolder;
        juce::Array<juce::File> written;
        bool committed = false;
    };

    void printSummary (const DemoOutput& output, const std::vector<DemoPageEntry>& entries)
    {
        std::cout << "wrote " << output.getNumFilesWritten() << " files into " << output.getFolder().getFullPathName()
                  << ": a 24-bit WAV and a card for each, and index.html" << std::endl;

        // Stem length plus eight, so the ".wav" suffix and a gap fit. A 16-character stem gives a
        // column of 24. `entries` always holds at least the dry item here, so max_element has
        // something to find.
        const auto width = 4 + std::max_element (entries.begin(), entries.end(), [] (const auto& a, const auto& b)
                                                 { return a.stem.length() < b.stem.length(); })->stem.length() + 4;
        std::cout << "  " << juce::String ("file").paddedRight (' ', width) << juce::String ("peak").paddedLeft (' ', 11)
                  << juce::String ("RMS").paddedLeft (' ', 12) << std::endl;

        for (const auto& entry : entries)
            std::cout << "  " << (entry.stem + ".wav").paddedRight (' ', width)
                      << (juce::String (entry.levels.peakDecibels, 1) + " dBFS").paddedLeft (' ', 11)
                      << (juce::String (entry.levels.rmsDecibels, 1) + " dBFS").paddedLeft (' ', 12) << std::endl;

        std::cout << "open " << output.getFolder().getChildFile ("index.html").getFullPathName()
                  << " in a browser to see the cards and hear the recipes" << std::endl;
    }
}

juce::Result runDemo (const CommandLineOptions& options)
{
    if (auto checked = checkDemoFolder (options.demoFolder); checked.failed())
        return checked;

    // --seconds overrides the default clip length; the clip sets the rate for the whole demo.
    const auto clip = synthesiseDemoClip (demoSampleRate, options.seconds.value_or (demoClipSeconds));
    std::unique_ptr<juce::AudioPluginInstance> instance;

    if (auto loaded = loadPluginFor (options, clip.sampleRate, instance); loaded.failed())
        return loaded;

    // Created only after the plug-in loads, so a missing bundle leaves no empty folder.
    DemoOutput output (options.demoFolder);

    if (auto created = output.createFolder(); created.failed())
        return created;

    vortelin::RenderSettings settings;
    settings.sampleRate = clip.sampleRate;
    settings.blockSize = options.blockSize;
    // The tail is worked out once and used for every recipe.
    settings.tailSamples = getTailSamples (options, *instance, clip.sampleRate);

    const auto items = listItems (*instance);
    std::vector<DemoPageEntry> entries;

    {
        // Scoped so the progress display finishes before the summary is printed.
        ProgressDisplay progress ("demo");

        for (size_t i = 0; i < items.size(); ++i)
        {
            const auto& item = items[i];
            // Each item gets an equal share of the bar. With 17 items, item 2 half done reports
            // 2.5 / 17.
            const auto reportProgress = [&] (double fraction) { progress.update (((double) i + fraction) / (double) items.size(), item.stem); };
            reportProgress (0.0);

            // `processed` stays null for the dry card, which then shows the clip alone.
            DemoCard card { item.kicker, item.title, clipDescription, {}, &clip.samples, nullptr,
                            clip.sampleRate, clip.samples.getNumSamples() };
            // Starts as the dry clip, which is exactly what the dry item writes; a recipe's render
            // replaces the samples.
            AudioClip result { clip.samples, clip.sampleRate };

            if (item.program >= 0)
            {
                // The program is selected before reading the parameters, so the card shows this
                // recipe's values.
                vortelin::selectProgram (*instance, item.program);
                card.groups = describeSettings (*instance);

                // Most of the time goes into rendering; the card and the files take the last tenth.
                settings.onProgress = [&] (double fraction) { reportProgress (0.9 * fraction); };

                // Returning here lets DemoOutput's destructor remove everything written so far.
                if (auto rendered = vortelin::renderThroughPlugin (*instance, clip.samples, settings, result.samples); rendered.failed())
                    return rendered;

                // `result` lives until the end of this pass, after the card has been painted from
                // it.
                card.processed = &result.samples;
            }

            if (auto written = output.write (item.stem + ".wav", [&result] (const juce::File& file) { return writeAudioFile (file, result); });
                written.failed())
                return written;

            if (auto written = output.write (item.stem + ".png", [&card] (const juce::File& file) { return writePng (paintDemoCard (card), file); });
                written.failed())
                return written;

            // Levels come from the same samples that went into the WAV.
            entries.push_back ({ item.stem, item.kicker, item.title, measureLevels (result.samples) });
            reportProgress (1.0);
        }
    }

    // The page is built once, from the entries of every item, before anything is written.
    const auto written = output.write ("index.html", [page = makeDemoPage (instance->getName(), entries)] (const juce::File& file)
    {
        return writeFileSafely (file, [&page] (std::unique_ptr<juce::FileOutputStream> stream)
        {
            // The stream's status is checked as well as writeText's result. The text goes out as
            // UTF-8 with no byte-order mark and "\n" line endings.
            return stream->writeText (page, false, false, "\n") && stream->getStatus().wasOk()
                       ? juce::Result::ok() : juce::Result::fail ("the page could not be written");
        });
    });

    if (written.failed())
        return written;

    // Committing only after index.html succeeds means a failed page write also rolls back every
    // WAV and card.
    output.commit();
    printSummary (output, entries);
    return juce::Result::ok();
}
