/*
 * Loads a plug-in bundle through JUCE's VST3 or LV2 hosting, choosing by the bundle's extension
 * and reporting any failure as one line in error. For LV2 it points the search at the bundle's
 * folder and looks the plug-in up by URI. It then lists the shared objects the process has loaded,
 * to confirm that the running code came from that bundle and not from another installed copy.
 * getDefaultBundle picks the bundle used when none is named.
 */
#include "HostedPlugin.h"

#include <link.h>

namespace vortelin
{
    namespace
    {
        juce::File getBuiltBundle()
        {
            // The path comes from the VORTELIN_DEFAULT_BUNDLE macro, fixed when this file is
            // compiled.
            return juce::File { VORTELIN_DEFAULT_BUNDLE };
        }

        /** The shared objects this process has loaded, by path. */
        juce::StringArray getLoadedObjects()
        {
            juce::StringArray paths;

            // Called once per loaded object, with the array passed as the last argument of
            // dl_iterate_phdr. Returning 0 keeps the walk going, and entries with no name are
            // skipped.
            dl_iterate_phdr ([] (dl_phdr_info* info, size_t, void* result)
            {
                if (info->dlpi_name != nullptr && info->dlpi_name[0] != 0)
                    static_cast<juce::StringArray*> (result)->add (juce::String::fromUTF8 (info->dlpi_name));

                return 0;
            }, &paths);

            return paths;
        }

        juce::String quoted (const juce::File& file)   { return "\"" + file.getFullPathName() + "\""; }

        /** JUCE's LV2 hosting reads the user's and the system's LV2 folders before the one it is
            given, and of two bundles with the same plug-in URI keeps the first it read. Which copy
            runs shows in the shared objects the process has loaded. */
        juce::Result checkLoadedFrom (const juce::File& bundle)
        {
            juce::StringArray otherBundles;

            // Succeeds as soon as any loaded object sits inside the bundle. Until then, the
            // folders of loaded objects that end in .lv2 are gathered to name the copy that was
            // taken instead.
            for (const auto& path : getLoadedObjects())
            {
                const juce::File object { path };

                if (object.isAChildOf (bundle))
                    return juce::Result::ok();

                if (object.getParentDirectory().hasFileExtension ("lv2"))
                    otherBundles.add (quoted (object.getParentDirectory()));
            }

            return juce::Result::fail ("the host took " VORTELIN_LV2_URI " from " + otherBundles.joinIntoString (", ")
                                       + " instead of " + quoted (bundle) + ": another copy is installed where LV2 hosts look first");
        }

        std::unique_ptr<juce::AudioPluginInstance> instantiate (juce::AudioPluginFormat& format,
                                                                const juce::String& identifier,
                                                                const juce::File& bundle,
                                                                double sampleRate,
                                                                int blockSize,
                                                                juce::String& error)
        {
            juce::OwnedArray<juce::PluginDescription> descriptions;
            // For VST3 the identifier is the bundle path, for LV2 the plug-in URI; only the first
            // description found is instantiated.
            format.findAllTypesForFile (descriptions, identifier);

            if (descriptions.isEmpty())
            {
                error = quoted (bundle) + " does not load as a " + format.getName() + " plug-in";
                return {};
            }

            juce::String formatError;
            auto instance = format.createInstanceFromDescription (*descriptions.getFirst(), sampleRate, blockSize, formatError);

            if (instance == nullptr)
                error = "the plug-in in " + quoted (bundle) + " failed to start"
                      + (formatError.isNotEmpty() ? ": " + formatError : juce::String());

            return instance;
        }

        std::unique_ptr<juce::AudioPluginInstance> loadLv2 (const juce::File& bundle, double sampleRate, int blockSize, juce::String& error)
        {
            // An LV2 host finds plug-ins by URI in the folders it searches, not by bundle path.
            juce::LV2PluginFormat format;
            // Searches only the bundle's parent folder, not recursively, and leaves out plug-ins
            // that need asynchronous creation.
            format.searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);

            auto instance = instantiate (format, VORTELIN_LV2_URI, bundle, sampleRate, blockSize, error);

            if (instance == nullptr)
                return instance;

            // Checked after instantiation, because only then are the plug-in's shared objects
            // loaded into the process.
            if (const auto loadedFrom = checkLoadedFrom (bundle); loadedFrom.failed())
            {
                error = loadedFrom.getErrorMessage();
                return {};
            }

            return instance;
        }
    }

    juce::File getDefaultBundle()
    {
        const auto programFolder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
        // E.g. a program in /usr/bin looks for /usr/lib/vst3/<bundle name>; if that folder is
        // missing, the build's own bundle is used.
        const auto installed = programFolder.getSiblingFile ("lib/vst3").getChildFile (getBuiltBundle().getFileName());
        return installed.isDirectory() ? installed : getBuiltBundle();
    }

    std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& bundle,
                                                           double sampleRate,
                                                           int blockSize,
                                                           juce::String& error)
    {
        // Checked first, so a missing bundle gets its own message instead of a format's lookup
        // failure.
        if (! bundle.exists())
        {
            error = "no plug-in bundle at " + quoted (bundle);
            return {};
        }

        // Anything not ending in .lv2 is treated as VST3.
        if (bundle.hasFileExtension ("lv2"))
            return loadLv2 (bundle, sampleRate, blockSize, error);

        juce::VST3PluginFormat format;
        return instantiate (format, bundle.getFullPathName(), bundle, sampleRate, blockSize, error);
    }

    juce::AudioProcessor::BusesLayout makeSymmetricLayout (const juce::AudioChannelSet& channels)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (channels);
        layout.outputBuses.add (channels);
        return layout;
    }
}
