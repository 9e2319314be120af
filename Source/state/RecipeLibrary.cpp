/*
 * Lists the recipe files of one folder and loads them, remembering which ones failed. list
 * resolves the folder once and walks its entries. It keeps names that end in the recipe extension
 * and are strict UTF-8, and only when the entry is a plain file or a link to a file in that same
 * folder. The kept entries are then sorted and capped. load passes to RecipeFiles::load and
 * records or clears a refusal in refusedFiles, which list reads through isMarkedUnreadable to set
 * each Entry's flag.
 */
#include "RecipeLibrary.h"
#include "PlainXml.h"
#include "RecipeFiles.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{
    bool hasRecipeExtension (const std::string& fileName)
    {
        static const auto suffix = "." + RecipeFiles::extension.toStdString();

        // A name no longer than the suffix, such as ".vortelinpreset" alone, has no stem and is
        // passed over.
        if (fileName.size() <= suffix.size())
            return false;

        // Compares the tail with ASCII case folded, so "Warm.VORTELINPRESET" matches; the cast
        // keeps bytes above 127 from reaching tolower as negative values.
        return std::equal (suffix.begin(), suffix.end(), fileName.end() - (std::ptrdiff_t) suffix.size(),
                           [] (char a, char b) { return std::tolower ((unsigned char) a) == std::tolower ((unsigned char) b); });
    }

    /** The folder's own path with every link resolved; empty when it cannot be reached. */
    fs::path resolvedFolder (const juce::File& folder)
    {
        std::error_code error;
        auto path = fs::canonical (fs::path (folder.getFullPathName().toStdString()), error);
        return error ? fs::path() : path;
    }

    /** A plain file of the folder, or a link that leads to one; never a link out of it. */
    bool isFileInFolder (const fs::directory_entry& entry, const fs::path& folder)
    {
        std::error_code error;

        if (! entry.is_symlink (error))
            return ! error && entry.is_regular_file (error) && ! error;

        const auto target = fs::canonical (entry.path(), error);
        // The target's parent must equal the canonical folder, so a link into a subfolder or
        // outside the folder is refused even when its file exists.
        return ! error && target.parent_path() == folder && fs::is_regular_file (target, error) && ! error;
    }
}

juce::File RecipeLibrary::defaultFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

RecipeLibrary::RecipeLibrary (juce::File folderToList)
    : folder (std::move (folderToList))
{
}

std::vector<RecipeLibrary::Entry> RecipeLibrary::list() const
{
    std::vector<Entry> entries;
    const auto resolved = resolvedFolder (folder);

    if (resolved.empty())
        return entries;

    std::error_code error;
    fs::directory_iterator files (resolved, fs::directory_options::skip_permission_denied, error);

    // An iteration error ends the walk quietly, keeping what was gathered so far.
    for (const auto end = fs::directory_iterator(); ! error && files != end; files.increment (error))
    {
        const auto fileName = files->path().filename().string();

        if (! hasRecipeExtension (fileName) || ! PlainXml::isStrictUtf8 (fileName.data(), fileName.size())
            || ! isFileInFolder (*files, resolved))
            continue;

        // Built on the folder as given rather than the resolved path, so listed files keep the
        // path the caller knows.
        const auto file = folder.getChildFile (juce::String::fromUTF8 (fileName.data(), (int) fileName.size()));
        entries.push_back ({ file, file.getFileNameWithoutExtension(), isMarkedUnreadable (file) });
    }

    const auto byName = [] (const Entry& a, const Entry& b)
    {
        const auto order = a.name.compareNatural (b.name, false);
        // Names that compare equal in natural order, such as "Pad" and "pad", fall back to the
        // file names' byte order, which keeps the order fixed.
        return order != 0 ? order < 0 : a.file.getFileName() < b.file.getFileName();
    };

    const auto numKept = std::min (entries.size(), maximumEntries);
    // Only the first maximumEntries positions are sorted: with 800 files, the first 500 by name
    // are kept and the rest dropped.
    std::partial_sort (entries.begin(), entries.begin() + (std::ptrdiff_t) numKept, entries.end(), byName);
    entries.resize (numKept);
    return entries;
}

bool RecipeLibrary::load (juce::AudioProcessorValueTreeState& parameters, const juce::File& file)
{
    if (RecipeFiles::load (parameters, file))
    {
        refusedFiles.erase (file.getFullPathName());
        return true;
    }

    // The time is stored so that a refusal lapses once the file is saved again.
    refusedFiles[file.getFullPathName()] = file.getLastModificationTime();
    return false;
}

bool RecipeLibrary::isMarkedUnreadable (const juce::File& file) const
{
    const auto refused = refusedFiles.find (file.getFullPathName());
    return refused != refusedFiles.end() && refused->second == file.getLastModificationTime();
}
