// vortelin-render --demo: the dry clip and every recipe rendered through the bundle, with a card
// for each and a page to hear them on.

#include "HostedBundle.h"
#include "RenderToolRunner.h"

namespace
{
    using namespace hostTests;

    constexpr double demoSampleRate = 48000.0;
    constexpr int clipSeconds = 1;
    constexpr int tailSeconds = 4;   // the plug-in's own tail, the demo's default
    constexpr int clipLength = clipSeconds * (int) demoSampleRate;

    /** The dry clip, then the recipes in the host's program order, named so that any file system takes them. */
    const juce::StringArray expectedStems {
        "00-dry",
        "01-soft-centre", "02-toasted-cloud", "03-inside-out", "04-jam-tomorrow",
        "05-crumbs-in-orbit", "06-midnight-picnic", "07-bitten-tape", "08-two-crusts",
        "09-amber-filling", "10-wrong-lunch", "11-quiet-deli", "12-chefs-mistake",
        "13-alien-cutlery", "14-folded-napkin", "15-singing-glass", "16-orbiting-crumbs"
    };

    /** The limiter holds each sample within one single-precision step of its ceiling. Dropping to
        24 bits for the file then rounds towards minus infinity, so a negative sample can read back
        one 24-bit step (2^-23) further out; the ceiling itself lies on the 24-bit grid. */
    const float fileCeiling = limiterCeiling + 1.0f / 8388608.0f;

    /** One short demo, rendered once for all the tests that look at it. */
    class Demo : public testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            folder = std::make_unique<juce::TemporaryFile>();
            summary = runRenderTool ({ "--demo", demoFolder().getFullPathName(), "--seconds", juce::String (clipSeconds) }, false);
        }

        static void TearDownTestSuite()
        {
            demoFolder().deleteRecursively();
            folder.reset();
        }

        static juce::File demoFolder()                              { return folder->getFile(); }
        static juce::File fileOf (const juce::String& stem, const char* extension)   { return demoFolder().getChildFile (stem + extension); }

        static inline std::unique_ptr<juce::TemporaryFile> folder;
        static inline ProcessResult summary;
    };
}

TEST_F (Demo, WritesTheDryClipAndEveryRecipeWithACardAndAPageThatPlaysThem)
{
    ASSERT_EQ (summary.exitCode, 0) << summary.output;

    const auto page = demoFolder().getChildFile ("index.html").loadFileAsString();
    EXPECT_TRUE (page.startsWith ("<!DOCTYPE html>"));

    for (const auto& stem : expectedStems)
    {
        EXPECT_TRUE (fileOf (stem, ".wav").existsAsFile()) << stem;

        const auto card = juce::ImageFileFormat::loadFrom (fileOf (stem, ".png"));
        EXPECT_EQ (card.getWidth(), 1600) << stem;
        EXPECT_EQ (card.getHeight(), 900) << stem;

        EXPECT_TRUE (page.contains ("<audio controls preload=\"none\" src=\"" + stem + ".wav\">")) << stem;
        EXPECT_TRUE (page.contains ("<img src=\"" + stem + ".png\"")) << stem;
        EXPECT_TRUE (summary.output.contains (stem + ".wav")) << stem << "\n" << summary.output;
    }

    // Files, cards and the page; nothing else left behind (no temporary files).
    EXPECT_EQ (countEverythingUnder (demoFolder()), 2 * expectedStems.size() + 1);
    EXPECT_TRUE (summary.output.contains ("index.html")) << summary.output;
    EXPECT_TRUE (summary.output.contains ("peak")) << summary.output;
}

TEST_F (Demo, EachRecipeIsTheClipAndItsTailWithinTheCeilingAndAudiblyUnlikeTheDryClip)
{
    ASSERT_EQ (summary.exitCode, 0) << summary.output;

    const auto dry = readAudio (fileOf (expectedStems[0], ".wav"));
    ASSERT_EQ (dry.sampleRate, demoSampleRate);
    ASSERT_EQ (dry.samples.getNumChannels(), 2);
    ASSERT_EQ (dry.samples.getNumSamples(), clipLength);
    ASSERT_GT (dry.samples.getMagnitude (0, clipLength), 0.1f);

    for (int i = 1; i < expectedStems.size(); ++i)
    {
        const auto& stem = expectedStems[i];
        const auto rendered = readAudio (fileOf (stem, ".wav"));

        EXPECT_EQ (rendered.sampleRate, demoSampleRate) << stem;
        EXPECT_EQ (rendered.samples.getNumChannels(), 2) << stem;
        EXPECT_EQ (rendered.samples.getNumSamples(), clipLength + tailSeconds * (int) demoSampleRate) << stem;
        expectFiniteAndWithin (rendered.samples, fileCeiling, stem);
        EXPECT_GT (relativeDifference (rendered.samples, dry.samples), audibleDifference) << stem;
    }
}

TEST (DemoRefusals, ABadFolderOrOptionIsOneLineAndWritesNothing)
{
    juce::TemporaryFile scratch;
    ASSERT_TRUE (scratch.getFile().createDirectory().wasOk());
    const auto inside = [&scratch] (const juce::String& path) { return scratch.getFile().getChildFile (path).getFullPathName(); };

    const auto regularFile = scratch.getFile().getChildFile ("notes.txt");
    ASSERT_TRUE (regularFile.replaceWithText ("not a folder"));

    struct Case { juce::StringArray arguments; juce::String says; };
    const Case cases[] {
        { { "--demo", inside ("notes.txt/demo") },                               "\"" + regularFile.getFullPathName() + "\" is a file, not a folder" },
        { { "--demo", inside ("notes.txt/deeper/demo") },                        "is a file, not a folder" },
        { { "--demo", inside ("notes.txt") },                                    "it is a file, not a folder" },
        { { "--demo", inside ("demo"), "--plugin", inside ("gone.vst3") },       "no plug-in bundle at" },
        { { "--demo", inside ("demo"), "--seconds", "0" },                       "--seconds 0 is out of range" },
        { { "--demo", inside ("demo"), "--recipe", "quiet deli" },               "--recipe does not go with --demo" },
        { { "--demo" },                                                          "--demo needs a value" },
    };

    const auto before = countEverythingUnder (scratch.getFile());

    for (const auto& c : cases)
        expectRefusal (c.arguments, c.says);

    EXPECT_EQ (countEverythingUnder (scratch.getFile()), before);
}
