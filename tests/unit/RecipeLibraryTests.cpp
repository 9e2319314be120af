/*
 * Tests the recipe library, which lists preset files from one folder, and the editor's recipe box,
 * which offers them below the factory recipes. SetUp gives each test a fresh temporary folder and
 * installs it as the processor's library. TearDown deletes that folder and a second temporary path
 * that serves as a target outside it. The helpers write recipe files through RecipeFiles, read the
 * library's listing by name, refill the editor's box and select items synchronously. With them the
 * tests check the listing rules (extension, order, limit, links, encoding) and what picking an
 * item does to the parameters and to the box text.
 */
#include "EditorFixture.h"
#include "state/RecipeFiles.h"

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <unistd.h>

namespace
{
    /** A recipe folder of its own for each test, removed afterwards. */
    class RecipeLibraryTest : public EditorFixture
    {
    protected:
        void SetUp() override
        {
            // The member holds only a temporary path; the directory exists from here on, before
            // the library is pointed at it.
            folder.createDirectory();
            // Assigning a new library points the processor at this folder before any test lists or
            // picks recipes.
            processor.getRecipeLibrary() = RecipeLibrary (folder);
        }

        // Not with JUCE's directory iterator, which misreads the badly encoded names made below.
        void TearDown() override
        {
            // Both paths are removed even if the test never created them; `outside` is only made
            // by the link test, and remove_all removes nothing for a path that does not exist.
            for (const auto& made : { outside, folder })
                std::filesystem::remove_all (made.getFullPathName().toStdString());
        }

        /** Saves the current settings as a recipe file of the folder, as the save dialog does. */
        juce::File saveRecipe (const juce::String& name, const juce::File& where)
        {
            // The extension is added here, so `where` alone decides whether the file lands in the
            // listed folder or in `outside`.
            const auto file = where.getChildFile (name + ".vortelinpreset");
            // recipeFor builds the recipe from the current parameter tree; a failed write is a
            // non-fatal failure, and the file is still returned.
            EXPECT_TRUE (RecipeFiles::write (RecipeFiles::recipeFor (processor.getValueTreeState(), file), file));
            return file;
        }

        // Keeps the order that list() returns, because the tests compare against exact expected
        // arrays.
        juce::StringArray listedNames()
        {
            juce::StringArray names;

            for (const auto& entry : processor.getRecipeLibrary().list())
                names.add (entry.name);

            return names;
        }

        /** The recipe box's items after it was opened, by text, with their IDs. */
        std::vector<std::pair<juce::String, int>> boxItems()
        {
            // Refilling first makes the box show the folder as it is at this moment, as opening
            // the box would.
            editor->refillRecipeBox();
            std::vector<std::pair<juce::String, int>> items;

            for (int i = 0; i < editor->presetBox.getNumItems(); ++i)
                items.emplace_back (editor->presetBox.getItemText (i), editor->presetBox.getItemId (i));

            return items;
        }

        // Returns 0 when no item has exactly this text; factory items start at ID 1, so the tests
        // read 0 as "not offered".
        int idOfItem (const juce::String& text)
        {
            for (const auto& [itemText, id] : boxItems())
                if (itemText == text)
                    return id;

            return 0;
        }

        void pickItem (int id)
        {
            // With sendNotificationSync the editor's selection handler runs before setSelectedId
            // returns, so effects can be checked on the next line.
            editor->presetBox.setSelectedId (id, juce::sendNotificationSync);
        }

        // Both are only paths until created; `folder` is made in SetUp and `outside` only by the
        // link test.
        const juce::File folder = juce::File::createTempFile ("recipes");
        const juce::File outside = juce::File::createTempFile ("elsewhere");
    };
}

// The expected order shows two rules: "lunch 1" < "Lunch 2" < "lunch 10" compares the numbers by
// value, and "Zest" coming last shows that letter case is ignored.
TEST_F (RecipeLibraryTest, ListsRecipeFilesByNameInNaturalOrderIgnoringCase)
{
    for (const auto* name : { "lunch 10", "Lunch 2", "apple", "lunch 1", "Zest", "brunch" })
        folder.getChildFile (juce::String (name) + ".vortelinpreset").create();

    // Only the recipe extension, in any letter case, counts; folders never do.
    folder.getChildFile ("shout.VORTELINPRESET").create();
    // None of these three is listed: a wrong extension, a name that is only the extension word,
    // and a directory that has the extension.
    folder.getChildFile ("notes.txt").create();
    folder.getChildFile ("vortelinpreset").create();
    folder.getChildFile ("inner.vortelinpreset").createDirectory();

    EXPECT_EQ (listedNames(), juce::StringArray ({ "apple", "brunch", "lunch 1", "Lunch 2", "lunch 10", "shout", "Zest" }));
}

// 520 files against a limit of RecipeLibrary::maximumEntries.
TEST_F (RecipeLibraryTest, ListsAtMostFiveHundredFilesTheFirstByName)
{
    for (int i = 0; i < 520; ++i)
        folder.getChildFile ("r" + juce::String (i) + ".vortelinpreset").create();

    const auto entries = processor.getRecipeLibrary().list();

    ASSERT_EQ (entries.size(), RecipeLibrary::maximumEntries);
    // The limit is applied after sorting, so the kept entries are the first by name and not
    // whichever ones the file system returned first.
    EXPECT_EQ (entries.front().name, "r0");
    // In natural order r0 .. r499 come first, r500 .. r519 are left out.
    EXPECT_EQ (entries.back().name, "r499");
}

// Three folders that cannot be listed: a missing path, a path that is a regular file, and a folder
// without search permission.
TEST_F (RecipeLibraryTest, AMissingOrUnreadableFolderListsNothing)
{
    processor.getRecipeLibrary() = RecipeLibrary (folder.getChildFile ("missing"));
    EXPECT_TRUE (listedNames().isEmpty());

    // The library is built before the file exists, which shows the path is examined when list()
    // runs and not at construction.
    processor.getRecipeLibrary() = RecipeLibrary (folder.getChildFile ("plain.vortelinpreset"));
    folder.getChildFile ("plain.vortelinpreset").create();
    EXPECT_TRUE (listedNames().isEmpty());

    if (geteuid() != 0)   // root reads any folder
    {
        processor.getRecipeLibrary() = RecipeLibrary (folder);
        saveRecipe ("hidden", folder);
        // Without execute permission the directory's entries cannot be reached, and the listing
        // must then come back empty rather than show names it cannot check.
        folder.setExecutePermission (false);
        EXPECT_TRUE (listedNames().isEmpty());
        // Permission is restored so that TearDown can delete the folder.
        folder.setExecutePermission (true);
    }
}

// Four links: to a recipe outside, to a recipe inside, to a directory outside, and to a missing
// target; only the link that resolves to a file inside the folder is listed, next to its target.
TEST_F (RecipeLibraryTest, FollowsNoLinkOutOfTheFolder)
{
    outside.createDirectory();
    const auto secret = saveRecipe ("secret", outside);
    const auto inside = saveRecipe ("inside", folder);

    // In createSymbolicLink the File it is called on is the target; the argument is the link to
    // create, and true overwrites any existing link.
    ASSERT_TRUE (secret.createSymbolicLink (folder.getChildFile ("leak.vortelinpreset"), true));
    ASSERT_TRUE (inside.createSymbolicLink (folder.getChildFile ("alias.vortelinpreset"), true));
    ASSERT_TRUE (outside.createSymbolicLink (folder.getChildFile ("away.vortelinpreset"), true));
    ASSERT_TRUE (folder.getChildFile ("nowhere").createSymbolicLink (folder.getChildFile ("dangling.vortelinpreset"), true));

    EXPECT_EQ (listedNames(), juce::StringArray ({ "alias", "inside" }));
}

TEST_F (RecipeLibraryTest, PassesOverNamesThatAreNotStrictUtf8)
{
    // An overlong NUL and a lone continuation byte: names JUCE's strings would misread.
    for (const auto* badName : { "over\xc0\x80long.vortelinpreset", "lone\x80.vortelinpreset" })
    {
        // The files are made with fopen on a byte path, because holding these names in
        // juce::String would already misread them.
        const auto path = folder.getFullPathName().toStdString() + "/" + badName;
        auto* file = std::fopen (path.c_str(), "w");
        ASSERT_NE (file, nullptr);
        std::fclose (file);
    }

    // A valid multi-byte UTF-8 name must still be listed, so the filter drops only malformed
    // names.
    saveRecipe (juce::String (juce::CharPointer_UTF8 ("cr\xc3\xa8me")), folder);

    EXPECT_EQ (listedNames(), juce::StringArray ({ juce::String (juce::CharPointer_UTF8 ("cr\xc3\xa8me")) }));
}

// Expected layout: factory recipes with IDs 1 to numFactoryPresets, then the folder's files, then
// the open-folder entry.
TEST_F (RecipeLibraryTest, TheBoxListsTheFolderBelowTheFactoryRecipesAndReadsItAfreshEachTime)
{
    saveRecipe ("lunch", folder);
    const auto items = boxItems();

    // One saved file plus the open-folder entry gives the two extra items.
    ASSERT_EQ (items.size(), (size_t) numFactoryPresets + 2);

    for (int i = 0; i < numFactoryPresets; ++i)
        EXPECT_EQ (items[(size_t) i], std::make_pair (juce::String (factoryPresets[(size_t) i].name), i + 1));

    EXPECT_EQ (items[(size_t) numFactoryPresets].first, "lunch");
    EXPECT_EQ (items.back(), std::make_pair (juce::String (juce::CharPointer_UTF8 ("Open recipe folder\xe2\x80\xa6")),
                                             (int) VortelinAudioProcessorEditor::openFolderItemId));

    // Each idOfItem call below refills the box, so the renamed and added files must appear with no
    // other call, which shows nothing is cached between openings.
    folder.getChildFile ("lunch.vortelinpreset").moveFileTo (folder.getChildFile ("dinner.vortelinpreset"));
    saveRecipe ("breakfast", folder);

    EXPECT_NE (idOfItem ("breakfast"), 0);
    EXPECT_NE (idOfItem ("dinner"), 0);
    EXPECT_EQ (idOfItem ("lunch"), 0);
}

// The file is saved from recipe 10 with "bite" changed, then recipe 3 is applied. Loading the file
// brings back both the change and recipe 10's left1, yet the current program stays 3.
TEST_F (RecipeLibraryTest, ChoosingAFileLoadsItAndShowsItsName)
{
    processor.applyPreset (10);
    setPlainValue ("bite", 0.9f);
    saveRecipe ("tweaked deli", folder);
    processor.applyPreset (3);
    const auto id = idOfItem ("tweaked deli");

    pickItem (id);

    EXPECT_FLOAT_EQ (plainValue ("bite"), 0.9f);
    EXPECT_FLOAT_EQ (plainValue ("left1"), factoryPresets[10].left1);
    EXPECT_EQ (editor->presetBox.getText(), "tweaked deli");
    EXPECT_EQ (processor.getCurrentProgram(), 3);
}

TEST_F (RecipeLibraryTest, ARefusedFileChangesNothingAndIsMarkedUntilItChanges)
{
    const auto broken = folder.getChildFile ("broken.vortelinpreset");
    broken.replaceWithText ("<NOT_A_RECIPE/>");
    // Stepping to the next recipe first gives a known box text, "toasted cloud", to compare
    // against after the refusal.
    editor->choosePreset (+1);
    const auto before = allPlainValues();

    pickItem (idOfItem ("broken"));

    EXPECT_EQ (allPlainValues(), before);
    EXPECT_EQ (editor->presetBox.getText(), "toasted cloud");
    // After the refusal the item is no longer offered under its plain name.
    EXPECT_EQ (idOfItem ("broken"), 0);

    const auto marked = idOfItem ("broken (unreadable)");
    ASSERT_NE (marked, 0);
    // The box is refilled again to check that the mark survives a refill and that the item stays
    // disabled.
    editor->refillRecipeBox();
    EXPECT_FALSE (editor->presetBox.isItemEnabled (marked));

    // Mended, the file is offered again.
    saveRecipe ("broken", folder);
    // The modification time is pushed 10 s ahead so that the rewritten file's time surely differs
    // from the one it had when it was refused.
    broken.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (10.0));
    EXPECT_NE (idOfItem ("broken"), 0);
}

// Picking the open-folder entry must change neither the parameters nor the box text.
TEST_F (RecipeLibraryTest, TheFolderEntryLeavesTheBoxAndTheRecipeAsTheyWere)
{
    editor->choosePreset (+1);
    const auto before = allPlainValues();

    // As on a server: no file manager to be found.
    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    // Setting PATH to the recipe folder, which holds no programs, leaves no file manager to
    // launch.
    setenv ("PATH", folder.getFullPathName().toRawUTF8(), 1);
    pickItem (VortelinAudioProcessorEditor::openFolderItemId);
    // PATH is restored right after the pick so that later tests see the original value.
    setenv ("PATH", path.toRawUTF8(), 1);

    EXPECT_EQ (allPlainValues(), before);
    EXPECT_EQ (editor->presetBox.getText(), "toasted cloud");
}
