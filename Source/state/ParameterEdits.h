#pragma once

#include "../Parameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <optional>
#include <random>

/** Every change the product makes to its parameters goes through these functions, each write
    inside its own begin/end change gesture so a host records it as one move. Unknown IDs are
    skipped. */

/** Sets a parameter to a normalised value. */
void setParameterNormalised (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId, float normalisedValue);

/** Sets a parameter to a value in its own range, snapped to its step. */
void setParameterPlain (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId, float plainValue);

/** A parameter's value in its own range; 0 for an unknown ID. */
float plainValueOf (const juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId);

void setBreadMode (juce::AudioProcessorValueTreeState& parameters, BreadMode mode);

/** Copies one bread's three controls to the other and switches to free. */
void copyBreadControls (juce::AudioProcessorValueTreeState& parameters, const BreadControlIds& from, const BreadControlIds& to);

/** Exchanges the two breads' controls and switches to free. */
void swapBreads (juce::AudioProcessorValueTreeState& parameters);

/** Makes the tree the parameter tree. A parameter whose value is not a finite decimal number
    takes its default; out-of-range numbers are left for the parameters to bring into range. The
    host state's program attribute is dropped: it belongs to the host state alone. */
void restoreParameterTree (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree tree);

/** The parts of a recipe that the dice can be told to keep. */
enum class RecipeGroup
{
    breads,        // bread type, bread mode and the six bread knobs
    filling,       // filling type and its four knobs
    toastAndBite
};

inline constexpr int numRecipeGroups = 3;

/** The group a parameter belongs to; output belongs to none and gives nothing. */
std::optional<RecipeGroup> recipeGroupOf (const juce::String& parameterId);

/** Makes up new recipes: any type, mode and filling, knobs kept away from their extremes. Groups
    it is told to keep are left as they are. */
class RecipeRandomiser
{
public:
    RecipeRandomiser();

    /** Starts the same sequence of recipes again. */
    void seed (std::mt19937::result_type value)   { engine.seed (value); }

    void setKept (RecipeGroup group, bool shouldBeKept) noexcept   { kept[(size_t) group] = shouldBeKept; }
    bool isKept (RecipeGroup group) const noexcept                  { return kept[(size_t) group]; }
    /** True when every group is kept, so that a roll would change nothing. */
    bool keepsEverything() const noexcept;

    /** Writes a new recipe: the two types and the mode, then the twelve knobs in creation order.
        Each draw is written before the next one is made. Every draw is made, also for a kept
        group, whose write alone is left out: the other groups get the values they would get with
        nothing kept. */
    void randomise (juce::AudioProcessorValueTreeState& parameters);

private:
    void write (juce::AudioProcessorValueTreeState& parameters, const char* parameterId, float value) const;

    std::mt19937 engine;
    std::array<bool, numRecipeGroups> kept {};
};
