/*
 * Holds the sixteen factory recipes as a table and writes a chosen one into the parameter tree.
 * Each row gives the three choices as plain choice indices and the twelve knobs as values in their
 * parameters' own ranges. applyFactoryPreset turns a row into pairs of ID and value and hands each
 * pair to setParameterPlain, which converts the value to normalised and writes it in its own
 * change gesture. Output is not written, so it keeps its current value.
 */
#include "FactoryPresets.h"
#include "ParameterEdits.h"
#include "../Parameters.h"

// Types and modes are choice indices: see stageTypes and BreadMode.
const std::array<FactoryPreset, numFactoryPresets> factoryPresets {{
    //  name                 bread mode fill  left1  left2  left3  right1 right2 right3 fill1  fill2  fill3  fill4  toast  bite
    { "soft centre",         0,    0,   0,    0.68f, 0.38f, 0.72f, 0.68f, 0.38f, 0.72f, 0.58f, 0.31f, 0.64f, 0.56f, 0.18f, 0.45f },
    { "toasted cloud",       1,    0,   1,    0.27f, 0.61f, 0.66f, 0.27f, 0.61f, 0.66f, 0.76f, 0.67f, 0.43f, 0.73f, 0.46f, 0.54f },
    { "inside out",          0,    1,   4,    0.23f, 0.71f, 0.78f, 0.77f, 0.29f, 0.78f, 0.72f, 0.82f, 0.61f, 0.66f, 0.21f, 0.58f },
    { "jam tomorrow",        2,    0,   2,    0.34f, 0.57f, 0.52f, 0.34f, 0.57f, 0.52f, 0.48f, 0.64f, 0.35f, 0.58f, 0.13f, 0.42f },
    { "crumbs in orbit",     3,    1,   0,    0.66f, 0.49f, 0.45f, 0.34f, 0.51f, 0.45f, 0.24f, 0.78f, 0.81f, 0.71f, 0.27f, 0.63f },
    { "midnight picnic",     0,    2,   1,    0.38f, 0.64f, 0.68f, 0.81f, 0.23f, 0.58f, 0.91f, 0.42f, 0.28f, 0.69f, 0.33f, 0.51f },
    { "bitten tape",         1,    2,   3,    0.51f, 0.29f, 0.57f, 0.22f, 0.73f, 0.69f, 0.67f, 0.53f, 0.72f, 0.62f, 0.41f, 0.47f },
    { "two crusts",          3,    0,   2,    0.41f, 0.52f, 0.36f, 0.41f, 0.52f, 0.36f, 0.29f, 0.77f, 0.58f, 0.49f, 0.11f, 0.38f },
    { "amber filling",       2,    1,   4,    0.19f, 0.76f, 0.61f, 0.81f, 0.24f, 0.61f, 0.86f, 0.36f, 0.73f, 0.74f, 0.25f, 0.59f },
    { "wrong lunch",         1,    2,   0,    0.73f, 0.18f, 0.49f, 0.31f, 0.82f, 0.62f, 0.39f, 0.91f, 0.44f, 0.78f, 0.58f, 0.68f },
    { "quiet deli",          0,    0,   1,    0.79f, 0.21f, 0.76f, 0.79f, 0.21f, 0.76f, 0.63f, 0.24f, 0.57f, 0.45f, 0.08f, 0.31f },
    { "chef's mistake",      2,    2,   3,    0.72f, 0.44f, 0.67f, 0.28f, 0.84f, 0.42f, 0.81f, 0.61f, 0.39f, 0.83f, 0.49f, 0.72f },
    { "alien cutlery",       0,    0,   5,    0.85f, 0.20f, 0.20f, 0.85f, 0.20f, 0.20f, 0.45f, 0.30f, 0.50f, 0.70f, 0.10f, 0.65f },
    { "folded napkin",       0,    0,   6,    0.80f, 0.15f, 0.20f, 0.80f, 0.15f, 0.20f, 0.42f, 0.50f, 0.60f, 0.75f, 0.08f, 0.60f },
    { "singing glass",       0,    0,   7,    0.80f, 0.20f, 0.15f, 0.80f, 0.20f, 0.15f, 0.48f, 0.87f, 0.20f, 0.80f, 0.06f, 0.65f },
    { "orbiting crumbs",     2,    0,   8,    0.15f, 0.30f, 0.25f, 0.15f, 0.30f, 0.25f, 0.45f, 0.90f, 1.00f, 1.00f, 0.06f, 0.85f },
}};

bool applyFactoryPreset (juce::AudioProcessorValueTreeState& parameters, int index)
{
    // Negative indices and indices from 16 up are refused before the table is read, so nothing is
    // written.
    if (! juce::isPositiveAndBelow (index, numFactoryPresets))
        return false;

    const auto& preset = factoryPresets[(size_t) index];

    // The choice indices become floats, such as 2.0f for filling type 2, and setParameterPlain
    // maps that plain value through the choice parameter's range. The knobs are listed in left and
    // right pairs, so they are written in that order and not in the table's column order.
    const std::pair<const char*, float> values[] {
        { ParameterIds::breadType,   (float) preset.breadType },
        { ParameterIds::breadMode,   (float) preset.breadMode },
        { ParameterIds::fillingType, (float) preset.fillingType },
        { ParameterIds::left1, preset.left1 }, { ParameterIds::right1, preset.right1 },
        { ParameterIds::left2, preset.left2 }, { ParameterIds::right2, preset.right2 },
        { ParameterIds::left3, preset.left3 }, { ParameterIds::right3, preset.right3 },
        { ParameterIds::fill1, preset.fill1 }, { ParameterIds::fill2, preset.fill2 },
        { ParameterIds::fill3, preset.fill3 }, { ParameterIds::fill4, preset.fill4 },
        { ParameterIds::toast, preset.toast }, { ParameterIds::bite, preset.bite },
    };

    // Each write is a separate gesture, so a host sees fifteen moves, not one.
    for (const auto& [id, value] : values)
        setParameterPlain (parameters, id, value);

    // A true result only means the index was valid; a parameter ID the tree does not know is
    // skipped without notice.
    return true;
}
