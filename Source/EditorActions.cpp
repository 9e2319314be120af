/*
 * Carries out the editor's recipe actions by writing processor parameters: setting the bread mode,
 * copying or swapping the two breads' three controls, randomising a whole recipe, and stepping or
 * picking a factory preset. Copies and swaps read every source value before any write, and they
 * select the last bread mode first. Randomising and preset changes also set the preset box's text
 * without notifying the box.
 */
#include "PluginEditor.h"

namespace
{
    using BreadControlIds = std::array<const char*, 3>;

    constexpr BreadControlIds breadOneControlIds { "left1", "left2", "left3" };
    constexpr BreadControlIds breadTwoControlIds { "right1", "right2", "right3" };

    // breadMode's normalised values for link, mirror and free.
    constexpr std::array<float, 3> normalisedBreadModes { 0.0f, 0.5f, 1.0f };
    // Index 2 of normalisedBreadModes, its 1.0 entry; copies and swaps select it before writing
    // any control.
    constexpr int freeMode = 2;

    // Shown in the preset box after randomising, so no factory preset's name stays there.
    const juce::String chefsChoice { "chef's choice" };

    // Reads the current plain value through the raw parameter pointer; an ID with no parameter
    // reads as 0.
    float plainValueOf (VortelinAudioProcessor& processor, const juce::String& parameterId)
    {
        const auto* value = processor.parameters.getRawParameterValue (parameterId);
        return value != nullptr ? value->load() : 0.0f;
    }

    /** Writes a bread control, kept inside the controls' 0..1 range. */
    void setBreadControl (VortelinAudioProcessor& processor, const juce::String& parameterId, float plainValue)
    {
        processor.setParameterPlain (parameterId, juce::jlimit (0.0f, 1.0f, plainValue));
    }

    void setBreadModeOf (VortelinAudioProcessor& processor, int mode)
    {
        // Only 0, 1 and 2 pass; a mode of 3 or -1 is ignored rather than read past the table.
        if (juce::isPositiveAndBelow (mode, (int) normalisedBreadModes.size()))
            processor.setParameterNormalised ("breadMode", normalisedBreadModes[(size_t) mode]);
    }

    /** Reads all three source controls first, so the copy sees none of its own writes. */
    void copyBreadControls (VortelinAudioProcessor& processor, const BreadControlIds& from, const BreadControlIds& to)
    {
        std::array<float, 3> values {};

        for (size_t i = 0; i < values.size(); ++i)
            values[i] = plainValueOf (processor, from[i]);

        setBreadModeOf (processor, freeMode);

        for (size_t i = 0; i < values.size(); ++i)
            setBreadControl (processor, to[i], values[i]);
    }

    /** One value drawn evenly from the indices of a name list. */
    int randomIndexInto (const juce::StringArray& names, std::mt19937& engine)
    {
        // Both bounds are inclusive: thirteen names give an index from 0 to 12.
        return std::uniform_int_distribution<int> (0, names.size() - 1) (engine);
    }

    /** A knob value from 0.12 to 0.88, made from exactly one engine output. */
    float randomKnobValue (std::mt19937& engine)
    {
        // u / 2^32 lies in 0..1, so 0.12 + 0.76 times it spans 0.12 to 0.88; u = 2^31 gives 0.5,
        // and 0.12 + 0.38 = 0.5.
        constexpr float twoToTheMinus32 = 1.0f / 4294967296.0f;
        const auto u = (juce::uint32) engine();
        return 0.12f + 0.76f * ((float) u * twoToTheMinus32);
    }
}

void VortelinAudioProcessorEditor::setBreadMode (int mode)
{
    setBreadModeOf (audioProcessor, mode);
}

void VortelinAudioProcessorEditor::copyBreadTwoToOne()
{
    copyBreadControls (audioProcessor, breadTwoControlIds, breadOneControlIds);
}

void VortelinAudioProcessorEditor::copyBreadOneToTwo()
{
    copyBreadControls (audioProcessor, breadOneControlIds, breadTwoControlIds);
}

void VortelinAudioProcessorEditor::swapBreads()
{
    std::array<float, 3> breadOne {}, breadTwo {};

    // Both breads are read before any write, so each side receives the other's old values; writing
    // one side first would copy it onto itself.
    for (size_t i = 0; i < breadOne.size(); ++i)
    {
        breadOne[i] = plainValueOf (audioProcessor, breadOneControlIds[i]);
        breadTwo[i] = plainValueOf (audioProcessor, breadTwoControlIds[i]);
    }

    setBreadModeOf (audioProcessor, freeMode);

    for (size_t i = 0; i < breadOne.size(); ++i)
    {
        setBreadControl (audioProcessor, breadOneControlIds[i], breadTwo[i]);
        setBreadControl (audioProcessor, breadTwoControlIds[i], breadOne[i]);
    }
}

void VortelinAudioProcessorEditor::randomiseRecipe()
{
    auto& engine = audioProcessor.randomEngine;

    // Each draw is written before the next one is made.
    audioProcessor.setParameterPlain ("breadType", (float) randomIndexInto (VortelinAudioProcessor::breadNames, engine));
    audioProcessor.setParameterPlain ("fillingType", (float) randomIndexInto (VortelinAudioProcessor::fillingNames, engine));
    audioProcessor.setParameterPlain ("breadMode", (float) randomIndexInto (VortelinAudioProcessor::modeNames, engine));

    // Walks knobParameterIds in its fixed order, taking one engine output for each knob, after the
    // three choice draws.
    for (auto* id : knobParameterIds)
    {
        const auto value = randomKnobValue (engine);
        audioProcessor.setParameterPlain (id, value);
    }

    // dontSendNotification keeps the box's listeners from reacting to this text.
    presetBox.setText (chefsChoice, juce::dontSendNotification);
}

void VortelinAudioProcessorEditor::choosePreset (int step)
{
    // Adding the count first keeps a negative step in range: with sixteen presets, a step of -1
    // from 0 gives (0 - 1 + 16) % 16 = 15.
    presetIndex = (presetIndex + step + VortelinAudioProcessor::numFactoryPresets)
                      % VortelinAudioProcessor::numFactoryPresets;
    audioProcessor.applyPreset (presetIndex);
    // The program name is the recipe's name, or empty outside the sixteen.
    presetBox.setText (audioProcessor.getProgramName (presetIndex), juce::dontSendNotification);
}

void VortelinAudioProcessorEditor::presetBoxChanged()
{
    const auto id = presetBox.getSelectedId();

    // Item IDs are one-based; 0 means no listed item is selected, as after the chef's choice text,
    // and nothing is applied.
    if (id >= 1)
    {
        presetIndex = id - 1;
        audioProcessor.applyPreset (presetIndex);
    }
}
