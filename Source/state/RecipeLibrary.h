#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <vector>

/** The user's recipe files: the recipe files in one folder, listed by name.

    Listing reads names only, never a file, and keeps to the folder: a link is listed only when
    it leads to a file in the folder itself, so nothing outside it is ever read through the list.
    A name that is not strict UTF-8 is passed over, since JUCE's strings trust their bytes. A file
    that was refused on loading is marked until it changes.
*/
class RecipeLibrary
{
public:
    /** At most this many files are listed, the first ones by name. */
    static constexpr size_t maximumEntries = 500;

    struct Entry
    {
        juce::File file;
        juce::String name;
        bool unreadable = false;
    };

    /** The folder where the save dialog starts: the user's documents folder. */
    static juce::File defaultFolder();

    explicit RecipeLibrary (juce::File folderToList = defaultFolder());

    const juce::File& getFolder() const noexcept   { return folder; }

    /** The recipe files of the folder, sorted by name, case-insensitively and in natural order;
        empty when the folder is missing or cannot be read. */
    std::vector<Entry> list() const;

    /** Loads a listed file as the load dialog does. A file that is refused changes nothing and is
        marked unreadable. */
    bool load (juce::AudioProcessorValueTreeState& parameters, const juce::File& file);

private:
    bool isMarkedUnreadable (const juce::File& file) const;

    juce::File folder;
    // Each refused file with its modification time then: a file changed since is tried afresh.
    std::map<juce::String, juce::Time> refusedFiles;
};
