/*
 * Checks the sixteen factory recipes against a separately written table. Each recipe must set its
 * types and twelve knob values on the 0.001 grid, as one gesture per parameter in a fixed order.
 * Out-of-range indices and reselecting the current program must change nothing. The program
 * interface must behave as expected, and applying a recipe must leave the output level alone.
 */
#include <gtest/gtest.h>

#include "ParameterRecorder.h"
#include "PluginProcessor.h"
#include "ProcessorTestHelpers.h"

using vortelinTests::plainValue;
using vortelinTests::allPlainValues;

namespace
{
    // The recipe book as the product's documentation lists it, independent of the table in the code.
    struct Recipe
    {
        const char* name;
        int breadType, breadMode, fillingType;
        float values[12];   // left1..3, right1..3, fill1..4, toast, bite
    };

    // Entries are in program order: entry k must match factoryPresets[k] and getProgramName(k).
    const Recipe recipeBook[] {
        { "soft centre",     0, 0, 0, { 0.68f, 0.38f, 0.72f, 0.68f, 0.38f, 0.72f, 0.58f, 0.31f, 0.64f, 0.56f, 0.18f, 0.45f } },
        { "toasted cloud",   1, 0, 1, { 0.27f, 0.61f, 0.66f, 0.27f, 0.61f, 0.66f, 0.76f, 0.67f, 0.43f, 0.73f, 0.46f, 0.54f } },
        { "inside out",      0, 1, 4, { 0.23f, 0.71f, 0.78f, 0.77f, 0.29f, 0.78f, 0.72f, 0.82f, 0.61f, 0.66f, 0.21f, 0.58f } },
        { "jam tomorrow",    2, 0, 2, { 0.34f, 0.57f, 0.52f, 0.34f, 0.57f, 0.52f, 0.48f, 0.64f, 0.35f, 0.58f, 0.13f, 0.42f } },
        { "crumbs in orbit", 3, 1, 0, { 0.66f, 0.49f, 0.45f, 0.34f, 0.51f, 0.45f, 0.24f, 0.78f, 0.81f, 0.71f, 0.27f, 0.63f } },
        { "midnight picnic", 0, 2, 1, { 0.38f, 0.64f, 0.68f, 0.81f, 0.23f, 0.58f, 0.91f, 0.42f, 0.28f, 0.69f, 0.33f, 0.51f } },
        { "bitten tape",     1, 2, 3, { 0.51f, 0.29f, 0.57f, 0.22f, 0.73f, 0.69f, 0.67f, 0.53f, 0.72f, 0.62f, 0.41f, 0.47f } },
        { "two crusts",      3, 0, 2, { 0.41f, 0.52f, 0.36f, 0.41f, 0.52f, 0.36f, 0.29f, 0.77f, 0.58f, 0.49f, 0.11f, 0.38f } },
        { "amber filling",   2, 1, 4, { 0.19f, 0.76f, 0.61f, 0.81f, 0.24f, 0.61f, 0.86f, 0.36f, 0.73f, 0.74f, 0.25f, 0.59f } },
        { "wrong lunch",     1, 2, 0, { 0.73f, 0.18f, 0.49f, 0.31f, 0.82f, 0.62f, 0.39f, 0.91f, 0.44f, 0.78f, 0.58f, 0.68f } },
        { "quiet deli",      0, 0, 1, { 0.79f, 0.21f, 0.76f, 0.79f, 0.21f, 0.76f, 0.63f, 0.24f, 0.57f, 0.45f, 0.08f, 0.31f } },
        { "chef's mistake",  2, 2, 3, { 0.72f, 0.44f, 0.67f, 0.28f, 0.84f, 0.42f, 0.81f, 0.61f, 0.39f, 0.83f, 0.49f, 0.72f } },
        { "alien cutlery",   0, 0, 5, { 0.85f, 0.20f, 0.20f, 0.85f, 0.20f, 0.20f, 0.45f, 0.30f, 0.50f, 0.70f, 0.10f, 0.65f } },
        { "folded napkin",   0, 0, 6, { 0.80f, 0.15f, 0.20f, 0.80f, 0.15f, 0.20f, 0.42f, 0.50f, 0.60f, 0.75f, 0.08f, 0.60f } },
        { "singing glass",   0, 0, 7, { 0.80f, 0.20f, 0.15f, 0.80f, 0.20f, 0.15f, 0.48f, 0.87f, 0.20f, 0.80f, 0.06f, 0.65f } },
        { "orbiting crumbs", 2, 0, 8, { 0.15f, 0.30f, 0.25f, 0.15f, 0.30f, 0.25f, 0.45f, 0.90f, 1.00f, 1.00f, 0.06f, 0.85f } },
    };

    // The fifteen parameters a recipe writes: types first, then each left/right pair by number,
    // then the fillings, toast and bite; output is absent.
    const std::vector<std::string> presetWriteOrder {
        "breadType", "breadMode", "fillingType", "left1", "right1", "left2", "right2", "left3", "right3",
        "fill1", "fill2", "fill3", "fill4", "toast", "bite"
    };

    // A recipe value lands on the 0.001 grid of its parameter.
    float snapped (float value)
    {
        // Rounds to thousandths, e.g. 0.58f → round(580.0) / 1000; the comparison allows 1e-6 for
        // the float division.
        return std::round (value * 1000.0f) / 1000.0f;
    }
}

TEST (Recipes, EachRecipeSetsItsFifteenValues)
{
    VortelinAudioProcessor processor;
    // Output starts at -6 dB so each recipe can be seen to leave it there.
    setParameterPlain (processor.getValueTreeState(), "output", -6.0f);

    // Applied from the last recipe to the first, so each recipe lands on another recipe's values
    // rather than the defaults.
    for (int index = 15; index >= 0; --index)
    {
        const auto& recipe = recipeBook[index];
        SCOPED_TRACE (recipe.name);
        processor.applyPreset (index);

        EXPECT_STREQ (factoryPresets[(size_t) index].name, recipe.name);
        EXPECT_EQ (processor.getCurrentProgram(), index);
        EXPECT_FLOAT_EQ (plainValue (processor, "breadType"), (float) recipe.breadType);
        EXPECT_FLOAT_EQ (plainValue (processor, "breadMode"), (float) recipe.breadMode);
        EXPECT_FLOAT_EQ (plainValue (processor, "fillingType"), (float) recipe.fillingType);

        // knobParameterIds runs in the same order as Recipe::values.
        for (size_t k = 0; k < knobParameterIds.size(); ++k)
            EXPECT_NEAR (plainValue (processor, knobParameterIds[k]), snapped (recipe.values[k]), 1.0e-6f) << knobParameterIds[k];

        EXPECT_FLOAT_EQ (plainValue (processor, "output"), -6.0f);
    }

    // The top of the range is reached exactly.
    processor.applyPreset (15);
    EXPECT_EQ (plainValue (processor, "fill3"), 1.0f);
    EXPECT_EQ (plainValue (processor, "fill4"), 1.0f);
}

TEST (Recipes, EveryWriteIsItsOwnGestureInTheRecipeOrder)
{
    VortelinAudioProcessor processor;
    ParameterRecorder recorder (processor);

    processor.applyPreset (7);
    // One gesture per parameter, in presetWriteOrder, including values that already match.
    EXPECT_EQ (recorder.events(), ParameterRecorder::gesturesOn (presetWriteOrder));

    recorder.clear();
    // Applying the same recipe again sends every write again, although no value changes.
    processor.applyPreset (7);
    EXPECT_EQ (recorder.events(), ParameterRecorder::gesturesOn (presetWriteOrder)) << "the same recipe twice is sent again";
}

TEST (Recipes, IndicesOutsideTheBookAndTheCurrentProgramSelectedAgainChangeNothing)
{
    VortelinAudioProcessor processor;
    processor.applyPreset (4);
    setParameterPlain (processor.getValueTreeState(), "left1", 0.25f);
    const auto before = allPlainValues (processor);
    ParameterRecorder recorder (processor);

    // Includes the most negative int; none of these indices may write a parameter or move the
    // current program.
    for (int index : { -1, 16, 1000, std::numeric_limits<int>::min() })
    {
        processor.applyPreset (index);
        processor.setCurrentProgram (index);
    }

    // Hosts select the program they remember again around restoring a state: the tweaks stay.
    processor.setCurrentProgram (4);

    // No writes at all: the 0.25 on left1 survives and program 4 is still current.
    EXPECT_TRUE (recorder.events().empty());
    EXPECT_EQ (allPlainValues (processor), before);
    EXPECT_EQ (processor.getCurrentProgram(), 4);
}

TEST (Recipes, ProgramInterface)
{
    VortelinAudioProcessor processor;

    // One program per entry in the book.
    EXPECT_EQ (processor.getNumPrograms(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (processor.getProgramName (i), recipeBook[i].name);

    EXPECT_EQ (processor.getProgramName (11), "chef's mistake");
    // Out-of-range indices give an empty name.
    EXPECT_EQ (processor.getProgramName (16), "");
    EXPECT_EQ (processor.getProgramName (-1), "");

    processor.setCurrentProgram (5);
    EXPECT_EQ (processor.getCurrentProgram(), 5);
    // Selecting a program applies its recipe: right1 is the fourth value, 0.81 for midnight
    // picnic.
    EXPECT_FLOAT_EQ (plainValue (processor, "right1"), recipeBook[5].values[3]);

    processor.changeProgramName (5, "my own");
    // Renaming is ignored, so the factory name stays.
    EXPECT_EQ (processor.getProgramName (5), "midnight picnic");
}
