/*
 * Exercises the editor's saving and loading of recipe files in a fresh temporary folder per test.
 * Saves and loads are called directly with a chosen file. Message boxes and file dialogs run
 * modally and close asynchronously, so pending messages are dispatched before a box is checked and
 * after it is answered. ScopedFileSizeLimit makes writes fail as on a full disk, and
 * folderContents snapshots the folder so a failed or refused operation can be shown to leave it as
 * it was. TearDown cancels leftover modal windows before removing the folder.
 */
#include "EditorFixture.h"
#include "HostileTexts.h"
#include "PendingMessages.h"
#include "Watchdog.h"

#include <csignal>
#include <map>
#include <sys/resource.h>

namespace
{
    using Processor = VortelinAudioProcessor;

    // The text a failed save's warning must contain.
    const juce::String saveFailedMessage { "The recipe could not be saved. Please choose a writable folder." };

    /** The message box now waiting for an answer, if there is one. */
    juce::AlertWindow* openMessageBox()
    {
        // Null when nothing is modal or when the modal component is not a message box, such as a
        // file dialog.
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    }

    juce::StringArray buttonTextsOf (juce::AlertWindow& box)
    {
        juce::StringArray texts;

        // Only text buttons count, in child order.
        for (auto* child : box.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                texts.add (button->getButtonText());

        return texts;
    }

    /** Presses a button of the box, as the user would, and lets the box close. */
    void answer (juce::AlertWindow& box, const juce::String& buttonText)
    {
        // Clicks every text button with that text; dispatching afterwards lets the box close and
        // run its callback before the caller checks.
        for (auto* child : box.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == buttonText)
                button->triggerClick();

        dispatchPendingMessages();
    }

    /** Lowers this process's file size limit while it lives, so writes fail as on a full disk. */
    class ScopedFileSizeLimit
    {
    public:
        explicit ScopedFileSizeLimit (rlim_t bytes)
        {
            // Keeps the old limits for the destructor.
            getrlimit (RLIMIT_FSIZE, &previous);
            // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending
            // the process.
            previousHandler = std::signal (SIGXFSZ, SIG_IGN);
            // Only the soft limit drops; keeping the hard limit lets the destructor raise it
            // again.
            rlimit lowered { bytes, previous.rlim_max };
            setrlimit (RLIMIT_FSIZE, &lowered);
        }

        ~ScopedFileSizeLimit()
        {
            setrlimit (RLIMIT_FSIZE, &previous);
            std::signal (SIGXFSZ, previousHandler);
        }

    private:
        rlimit previous {};
        void (*previousHandler) (int) = nullptr;
    };

    class RecipeFileTest : public EditorFixture
    {
    protected:
        void SetUp() override
        {
            // Stops the test at once if the temporary folder can't be made.
            ASSERT_TRUE (folder.createDirectory());
        }

        void TearDown() override
        {
            // A box left open by a failed check would still be modal in the next test; cancelling
            // and dispatching closes it before the folder is removed.
            juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
            dispatchPendingMessages();
            folder.deleteRecursively();
        }

        /** Settings that differ from every recipe and from the defaults. */
        void moveAwayFromRecipes()
        {
            // Program 6 stays current afterwards, which the save tests check is kept.
            processor.applyPreset (6);
            setPlainValue ("output", -6.5f);
            setPlainValue ("left1", 0.123f);
        }

        juce::File writeFile (const juce::String& name, const juce::String& text)
        {
            auto file = folder.getChildFile (name);
            // FileOutputStream appends to an existing file, so the old file is removed first.
            file.deleteFile();
            juce::FileOutputStream out (file);
            // No UTF-16, no byte-order mark and line ends left as given, so the file holds exactly
            // text.
            out.writeText (text, false, false, nullptr);
            return file;
        }

        /** Every file and folder in the test folder, hidden ones included, with its contents. */
        std::map<juce::String, juce::String> folderContents() const
        {
            std::map<juce::String, juce::String> contents;

            // Recursive and keyed by path relative to the folder; folders map to empty text, so
            // any extra file a save leaves changes the map.
            for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
                contents[entry.getFile().getRelativePathFrom (folder)] = entry.getFile().loadFileAsString();

            return contents;
        }

        /** The file holds the default XML text layout of the tree: sixteen PARAMs with the given
            values and the root named `name`. */
        static void expectRecipe (const juce::File& file, const juce::String& name, const std::vector<float>& values)
        {
            const auto text = file.loadFileAsString();
            // The default XML text layout: declaration, blank line, CRLF line ends and two-space
            // indent.
            EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VORTELIN_STATE")) << text;
            EXPECT_TRUE (text.contains ("\r\n  <PARAM ")) << text;
            // Once every CRLF pair is removed, no lone CR or LF may remain.
            EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n")) << "bare line ends";

            const auto xml = juce::parseXML (text);
            ASSERT_NE (xml, nullptr);
            EXPECT_TRUE (xml->hasTagName ("VORTELIN_STATE"));
            EXPECT_EQ (xml->getStringAttribute ("presetName"), name);
            // Exactly one PARAM per parameter, each found by id rather than by position.
            ASSERT_EQ (xml->getNumChildElements(), (int) numParameters);

            for (size_t i = 0; i < parameterIds.size(); ++i)
            {
                const auto* param = xml->getChildByAttribute ("id", parameterIds[i]);
                ASSERT_NE (param, nullptr) << parameterIds[i];
                EXPECT_TRUE (param->hasTagName ("PARAM"));
                EXPECT_FLOAT_EQ ((float) param->getDoubleAttribute ("value"), values[i]) << parameterIds[i];
            }
        }

        void expectNoModalWindow()
        {
            // Dispatches first so a box that closes asynchronously has gone.
            dispatchPendingMessages();
            EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
        }

        // A fresh Uuid per fixture keeps test programs running side by side out of each other's
        // folders.
        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("vortelin-recipes-" + juce::Uuid().toString()); // test programs run side by side
    };
}

//==============================================================================
TEST_F (RecipeFileTest, SaveWritesTheTreeUnderTheRecipeExtensionNamedAfterTheFile)
{
    // The recipe extension is kept in any letter case, and other text after the last dot is
    // replaced, so "a.b.c" becomes "a.b.vortelinpreset". The recipe name is the file name without
    // extension.
    const struct { const char* chosen; const char* written; const char* name; } cases[] {
        { "lunch", "lunch.vortelinpreset", "lunch" },
        { "Lunch.VORTELINPRESET", "Lunch.VORTELINPRESET", "Lunch" },
        { "a.b.c", "a.b.vortelinpreset", "a.b" },
        { "chef.txt", "chef.vortelinpreset", "chef" },
        { "my vortelin.vortelinpreset", "my vortelin.vortelinpreset", "my vortelin" },
    };

    moveAwayFromRecipes();
    const auto values = allPlainValues();

    for (const auto& c : cases)
    {
        // The box shows "bitten tape" beforehand, so the change of text can be seen.
        editor->presetBox.setText ("bitten tape", juce::dontSendNotification);
        editor->saveRecipeTo (folder.getChildFile (c.chosen));
        expectNoModalWindow();

        const auto written = folder.getChildFile (c.written);
        // One file per case: a save leaves nothing else in the folder.
        EXPECT_EQ (folderContents().size(), 1u) << c.chosen;
        ASSERT_TRUE (written.existsAsFile()) << c.chosen;
        EXPECT_EQ (written.getFileName(), c.written);
        expectRecipe (written, c.name, values);

        // The box shows the saved name as free text with no list item selected. Values, the
        // current program and the state tree stay untouched, so presetName goes only into the
        // file.
        EXPECT_EQ (editor->presetBox.getText(), c.name);
        EXPECT_EQ (editor->presetBox.getSelectedId(), 0);
        EXPECT_EQ (allPlainValues(), values);
        EXPECT_EQ (processor.getCurrentProgram(), 6);
        EXPECT_FALSE (processor.getValueTreeState().state.hasProperty ("presetName"));

        // Deleted so the next case again expects a single file.
        written.deleteFile();
    }

    // A cancelled dialog hands over the empty file: nothing happens.
    editor->presetBox.setText ("bitten tape", juce::dontSendNotification);
    editor->saveRecipeTo ({});
    expectNoModalWindow();
    EXPECT_EQ (editor->presetBox.getText(), "bitten tape");
}

TEST_F (RecipeFileTest, AFailedSaveWarnsAndLeavesTheFolderAsItWas)
{
    // "kitchen" is a regular file, so a path inside it cannot be created.
    const auto blocker = writeFile ("kitchen", "not a folder");
    const auto existing = writeFile ("lunch.vortelinpreset", "the old recipe");

    // Limits of 0 and 100 bytes make the write fail at the first byte and part way through.
    const struct { const char* situation; juce::File chosen; rlim_t fileSizeLimit; } cases[] {
        { "parent is a regular file", blocker.getChildFile ("lunch"), RLIM_INFINITY },
        { "no room for a byte", existing, 0 },
        { "no room for the whole recipe", existing, 100 },
    };

    moveAwayFromRecipes();
    const auto values = allPlainValues();
    const auto before = folderContents();

    for (const auto& c : cases)
    {
        editor->presetBox.setText ("bitten tape", juce::dontSendNotification);

        {
            // The limit covers only the save and is lifted before the folder is read.
            ScopedFileSizeLimit limit (c.fileSizeLimit);
            editor->saveRecipeTo (c.chosen);
        }

        // Unchanged contents mean the existing file still holds "the old recipe" and no partial or
        // extra file remains.
        EXPECT_EQ (folderContents(), before) << c.situation;
        EXPECT_EQ (editor->presetBox.getText(), "bitten tape") << c.situation;
        EXPECT_EQ (allPlainValues(), values) << c.situation;

        auto* box = openMessageBox();
        ASSERT_NE (box, nullptr) << c.situation;
        EXPECT_EQ (box->getName(), "Save failed");
        EXPECT_TRUE (box->getDescription().contains (saveFailedMessage)) << box->getDescription();
        EXPECT_EQ (box->getAlertType(), juce::MessageBoxIconType::WarningIcon);
        // A warning with a single OK button.
        EXPECT_EQ (buttonTextsOf (*box), juce::StringArray { "OK" });

        answer (*box, "OK");
        expectNoModalWindow();
    }
}

TEST_F (RecipeFileTest, ASaveThatHadToRenameAsksBeforeReplacingARecipe)
{
    moveAwayFromRecipes();
    const auto values = allPlainValues();
    const auto existing = writeFile ("chef.vortelinpreset", "the old recipe");

    // Cancel first, then OK, against the same existing file.
    for (const auto* reply : { "Cancel", "OK" })
    {
        editor->presetBox.setText ("bitten tape", juce::dontSendNotification);
        // "chef" gets the extension added, which lands on the existing "chef.vortelinpreset", so
        // the editor asks first.
        editor->saveRecipeTo (folder.getChildFile ("chef"));

        auto* box = openMessageBox();
        ASSERT_NE (box, nullptr) << reply;
        EXPECT_EQ (box->getName(), "Replace recipe?");
        EXPECT_TRUE (box->getDescription().contains ("\"chef.vortelinpreset\"")) << box->getDescription();
        EXPECT_EQ (buttonTextsOf (*box), (juce::StringArray { "OK", "Cancel" }));
        // Nothing is written while the question is open.
        EXPECT_EQ (existing.loadFileAsString(), "the old recipe");

        answer (*box, reply);
        expectNoModalWindow();
        // Either answer leaves a single file, with no copy beside it.
        EXPECT_EQ (folderContents().size(), 1u);

        if (juce::String (reply) == "OK")
        {
            expectRecipe (existing, "chef", values);
            EXPECT_EQ (editor->presetBox.getText(), "chef");
        }
        else
        {
            EXPECT_EQ (existing.loadFileAsString(), "the old recipe");
            EXPECT_EQ (editor->presetBox.getText(), "bitten tape");
        }
    }

    // The name the user typed was already asked about by the file dialog.
    writeFile ("chef.vortelinpreset", "the old recipe");
    // The full existing name, as the file dialog hands it over, is replaced without asking.
    editor->saveRecipeTo (existing);
    expectNoModalWindow();
    expectRecipe (existing, "chef", values);
}

TEST_F (RecipeFileTest, TheReplaceQuestionStillSavesWhatWasChosenAfterTheEditorCloses)
{
    moveAwayFromRecipes();
    const auto values = allPlainValues();
    const auto existing = writeFile ("chef.vortelinpreset", "the old recipe");

    // "chef.txt" becomes "chef.vortelinpreset" and raises the question; the editor is destroyed
    // and the values change before the answer.
    editor->saveRecipeTo (folder.getChildFile ("chef.txt"));
    editor.reset();
    processor.applyPreset (2);

    auto* box = openMessageBox();
    ASSERT_NE (box, nullptr);
    answer (*box, "OK");
    expectNoModalWindow();
    // The file holds the values from when the save was asked for, not recipe 2's.
    expectRecipe (existing, "chef", values);
}

//==============================================================================
TEST_F (RecipeFileTest, LoadTakesOnlyAWellFormedTreeWithTheExactRootName)
{
    moveAwayFromRecipes();
    const auto saved = allPlainValues();
    editor->saveRecipeTo (folder.getChildFile ("quiet"));
    const auto recipeText = folder.getChildFile ("quiet.vortelinpreset").loadFileAsString();

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    // The state block is cut to its XML text by skipping the first eight bytes and dropping the
    // final byte.
    const auto hostStateText = juce::String::fromUTF8 (static_cast<const char*> (state.getData()) + 8,
                                                       (int) state.getSize() - 9);

    std::vector<float> partial;

    // Defaults in plain units for every parameter, then the two values the sparse file names: a
    // load sets the parameters it doesn't name to their default, not to their current value.
    for (auto* id : parameterIds)
    {
        auto* parameter = processor.getValueTreeState().getParameter (id);
        partial.push_back (parameter->convertFrom0to1 (parameter->getDefaultValue()));
    }

    partial[left1Index] = 0.3f;
    partial[outputIndex] = -3.0f;

    // Accepted cases list the values they must leave; an empty vector marks a file that must be
    // refused. The renamed recipe keeps "quiet" stored in its text, while the box shows "loud".
    const struct { const char* situation; juce::File file; std::vector<float> loaded; const char* presetName; } cases[] {
        { "a saved recipe", folder.getChildFile ("quiet.vortelinpreset"), saved, "quiet" },
        { "a renamed recipe", writeFile ("loud.vortelinpreset", recipeText), saved, "quiet" },
        { "a host state on its own", writeFile ("host state.xml", hostStateText), saved, "" },
        { "some PARAMs missing",
          writeFile ("sparse.vortelinpreset",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VORTELIN_STATE presetName=\"sparse\">"
                     "<PARAM id=\"left1\" value=\"0.3\"/><PARAM id=\"output\" value=\"-3\"/></VORTELIN_STATE>"),
          partial, "sparse" },
        { "a lower-case root", writeFile ("lower.vortelinpreset", recipeText.replace ("VORTELIN_STATE", "vortelin_state")), {}, "" },
        { "not XML", writeFile ("prose.vortelinpreset", "a slice of bread"), {}, "" },
        { "an empty file", writeFile ("empty.vortelinpreset", ""), {}, "" },
        { "a missing file", folder.getChildFile ("missing.vortelinpreset"), {}, "" },
        { "the cancelled dialog's empty file", juce::File(), {}, "" },
    };

    for (const auto& c : cases)
    {
        // Id 3 selects "inside out", program index 2; the synchronous notification applies it
        // before the load.
        editor->presetBox.setSelectedId (3, juce::sendNotificationSync);
        const auto before = allPlainValues();
        const auto accepted = ! c.loaded.empty();

        editor->loadRecipeFrom (c.file);

        EXPECT_EQ (allPlainValues(), accepted ? c.loaded : before) << c.situation;
        // If the file is accepted, the box shows the file's name without extension; if refused, it
        // keeps "inside out".
        EXPECT_EQ (editor->presetBox.getText(), accepted ? c.file.getFileNameWithoutExtension() : "inside out") << c.situation;
        // Neither outcome changes the current program or the editor's presetIndex.
        EXPECT_EQ (processor.getCurrentProgram(), 2) << c.situation;
        EXPECT_EQ (editor->presetIndex, 2) << c.situation;
        expectNoModalWindow();

        if (accepted)
        {
            // The stored name travels with the tree; the box shows the file's own name.
            EXPECT_EQ (processor.getValueTreeState().state.getProperty ("presetName").toString(), c.presetName) << c.situation;

            // Stepping back from a loaded file starts from program 2 and lands on 1.
            click (editor->previousPresetButton);
            EXPECT_EQ (processor.getCurrentProgram(), 1) << c.situation;
            EXPECT_EQ (editor->presetBox.getText(), "toasted cloud") << c.situation;
        }
    }
}

TEST_F (RecipeFileTest, HostileFilesAreRefusedPromptlyAndReadNothingElse)
{
    folder.getChildFile ("other.txt").replaceWithText ("the neighbour's secret");
    // A link to /dev/zero gives a file that never ends.
    folder.getChildFile ("zeros.vortelinpreset").createSymbolicLink (juce::File ("/dev/zero"), true);

    auto cases = hostileTexts::refused();
    // More than 64 KiB of spaces ahead of a valid state: refused although the state follows.
    cases.push_back ({ "a file bigger than any recipe", std::string (64 * 1024 + 1, ' ') + hostileTexts::state ({}) });

    for (const auto& c : cases)
    {
        moveAwayFromRecipes();
        const auto before = allPlainValues();
        const auto shown = editor->presetBox.getText();
        const auto file = folder.getChildFile ("hostile.vortelinpreset");
        // replaceWithData writes the bytes as they are, including bytes that are not valid text.
        file.replaceWithData (c.text.data(), c.text.size());

        // Each load runs inside Watchdog::guard under the case's name; values and the shown name
        // must not change.
        Watchdog::guard (c.what, [&] { editor->loadRecipeFrom (file); });
        EXPECT_EQ (allPlainValues(), before) << c.what;
        EXPECT_EQ (editor->presetBox.getText(), shown) << c.what;
    }

    const auto shown = editor->presetBox.getText();
    Watchdog::guard ("an endless file", [&] { editor->loadRecipeFrom (folder.getChildFile ("zeros.vortelinpreset")); });
    EXPECT_EQ (editor->presetBox.getText(), shown);
}

TEST_F (RecipeFileTest, ValuesThatAreNotFiniteNumbersGiveTheDefault)
{
    // Each odd value is tried on a knob, on the dB output and on a type index. The file is still
    // taken, so the box shows "odd", but that parameter gets its default rather than the leading
    // digits of "0.5abc".
    for (auto* value : { "nan", "inf", "-inf", "abc", "", "0.5abc" })
    {
        for (auto* id : { "left1", "output", "breadType" })
        {
            moveAwayFromRecipes();
            editor->loadRecipeFrom (writeFile ("odd.vortelinpreset",
                                               juce::String (hostileTexts::declaration) + "<VORTELIN_STATE><PARAM id=\""
                                                   + id + "\" value=\"" + value + "\"/></VORTELIN_STATE>"));

            auto* parameter = processor.getValueTreeState().getParameter (id);
            EXPECT_FLOAT_EQ (plainValue (id), parameter->convertFrom0to1 (parameter->getDefaultValue())) << id << "=" << value;
            EXPECT_EQ (editor->presetBox.getText(), "odd");
        }
    }
}

//==============================================================================
TEST_F (RecipeFileTest, DialogsOpenOneAtATimeAndCloseWithTheEditor)
{
    // The save dialog becomes the modal component, and the editor keeps the chooser in
    // fileChooser.
    editor->openSaveDialog();
    auto* saveDialog = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE (saveDialog, nullptr);
    EXPECT_EQ (saveDialog->getName(), "Save Vortelin recipe");
    ASSERT_NE (editor->fileChooser, nullptr);

    // Cancelling hands the empty file to the save handler: nothing is written, nothing shown.
    saveDialog->exitModalState (0);
    expectNoModalWindow();
    // The box still shows the first program's name.
    EXPECT_EQ (editor->presetBox.getText(), "soft centre");

    editor->openSaveDialog();
    // Opening the load dialog while the save dialog is open leaves a single modal dialog, the load
    // one.
    editor->openLoadDialog();
    dispatchPendingMessages();
    ASSERT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent()->getName(), "Load Vortelin recipe");

    // Destroying the editor closes the dialog still open.
    editor.reset();
    expectNoModalWindow();
}
