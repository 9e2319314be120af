/*
 * Sends every parameter write through setParameterNormalised, which wraps each set in its own
 * begin and end gesture. The bread copy and swap, the state restore and the recipe dice are built
 * on top of it. Values are read through plainValueOf, which loads the raw atomic value, and
 * written through setParameterPlain, which converts from the parameter's range first.
 * RecipeRandomiser keeps a Mersenne Twister and one kept flag per recipe group; its write consults
 * recipeGroupOf to skip the parameters of kept groups.
 */
#include "ParameterEdits.h"
#include "StateReading.h"

#include <algorithm>

void setParameterNormalised (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId, float normalisedValue)
{
    // An unknown ID finds no parameter, so no gesture is started and nothing changes.
    if (auto* parameter = parameters.getParameter (parameterId))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (normalisedValue);
        parameter->endChangeGesture();
    }
}

void setParameterPlain (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId, float plainValue)
{
    if (auto* parameter = parameters.getParameter (parameterId))
        setParameterNormalised (parameters, parameterId, parameter->convertTo0to1 (plainValue));
}

float plainValueOf (const juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId)
{
    const auto* value = parameters.getRawParameterValue (parameterId);
    return value != nullptr ? value->load() : 0.0f;
}

void setBreadMode (juce::AudioProcessorValueTreeState& parameters, BreadMode mode)
{
    setParameterPlain (parameters, ParameterIds::breadMode, (float) mode);
}

namespace
{
    using BreadValues = std::array<float, 3>;

    BreadValues breadValues (const juce::AudioProcessorValueTreeState& parameters, const BreadControlIds& ids)
    {
        BreadValues values {};

        for (size_t i = 0; i < values.size(); ++i)
            values[i] = plainValueOf (parameters, ids[i]);

        return values;
    }

    /** Writes bread controls, kept inside the controls' 0..1 range. */
    void setBreadValues (juce::AudioProcessorValueTreeState& parameters, const BreadControlIds& ids, const BreadValues& values)
    {
        for (size_t i = 0; i < values.size(); ++i)
            setParameterPlain (parameters, ids[i], juce::jlimit (0.0f, 1.0f, values[i]));
    }
}

void copyBreadControls (juce::AudioProcessorValueTreeState& parameters, const BreadControlIds& from, const BreadControlIds& to)
{
    // All three are read first, so the copy sees none of its own writes.
    const auto values = breadValues (parameters, from);
    setBreadMode (parameters, BreadMode::free);
    setBreadValues (parameters, to, values);
}

void swapBreads (juce::AudioProcessorValueTreeState& parameters)
{
    // Both breads are read before anything is written; otherwise the second write of each pair
    // would copy back the value just written. Example: bread one at 0.2 and bread two at 0.7
    // become 0.7 and 0.2.
    const auto breadOne = breadValues (parameters, breadOneControlIds);
    const auto breadTwo = breadValues (parameters, breadTwoControlIds);

    setBreadMode (parameters, BreadMode::free);

    for (size_t i = 0; i < breadOne.size(); ++i)
    {
        setParameterPlain (parameters, breadOneControlIds[i], juce::jlimit (0.0f, 1.0f, breadTwo[i]));
        setParameterPlain (parameters, breadTwoControlIds[i], juce::jlimit (0.0f, 1.0f, breadOne[i]));
    }
}

void restoreParameterTree (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree tree)
{
    for (auto child : tree)
    {
        // A child whose id names no parameter is left untouched and reaches replaceState as it is.
        auto* parameter = parameters.getParameter (child.getProperty ("id").toString());

        // A value such as "abc" fails the check and is replaced by the parameter's default,
        // converted from normalised to plain. Because juce::ValueTree copies share their data,
        // this change also lands in the caller's tree.
        if (parameter != nullptr && ! StateReading::isFiniteDecimal (child.getProperty ("value").toString()))
            child.setProperty ("value", parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);
    }

    // The program attribute is removed before replaceState, so it never enters the parameter
    // state.
    tree.removeProperty (StateReading::programAttribute, nullptr);
    parameters.replaceState (tree);
}

//==============================================================================
RecipeRandomiser::RecipeRandomiser()
{
    // Seeded from std::random_device, so each randomiser starts a different sequence unless seed
    // is called.
    engine.seed (std::random_device{}());
}

namespace
{
    /** One index drawn evenly from 0 to count - 1. */
    int randomIndexBelow (int count, std::mt19937& engine)
    {
        // count must be at least 1. The bounds are inclusive, so a count of 3 gives 0, 1 or 2.
        return std::uniform_int_distribution<int> (0, count - 1) (engine);
    }

    /** A knob value from 0.12 to 0.88, made from exactly one engine output. */
    float randomKnobValue (std::mt19937& engine)
    {
        constexpr float twoToTheMinus32 = 1.0f / 4294967296.0f;
        const auto u = (juce::uint32) engine();
        // u / 2^32 lies between 0 and 1. Example: u = 2^31 gives 0.5, so the knob gets 0.12 + 0.38
        // = 0.5.
        return 0.12f + 0.76f * ((float) u * twoToTheMinus32);
    }
}

std::optional<RecipeGroup> recipeGroupOf (const juce::String& parameterId)
{
    const auto isOneOf = [&parameterId] (const auto& ids)
    {
        return std::any_of (std::begin (ids), std::end (ids), [&parameterId] (const char* id) { return parameterId == id; });
    };

    if (parameterId == ParameterIds::breadType || parameterId == ParameterIds::breadMode
        || isOneOf (breadOneControlIds) || isOneOf (breadTwoControlIds))
        return RecipeGroup::breads;

    if (parameterId == ParameterIds::fillingType || isOneOf (fillingControlIds))
        return RecipeGroup::filling;

    if (parameterId == ParameterIds::toast || parameterId == ParameterIds::bite)
        return RecipeGroup::toastAndBite;

    return std::nullopt;
}

bool RecipeRandomiser::keepsEverything() const noexcept
{
    return std::all_of (kept.begin(), kept.end(), [] (bool isKept) { return isKept; });
}

void RecipeRandomiser::write (juce::AudioProcessorValueTreeState& parameters, const char* parameterId, float value) const
{
    const auto group = recipeGroupOf (parameterId);

    // A parameter in no group, such as output, is always written.
    if (! (group.has_value() && isKept (*group)))
        setParameterPlain (parameters, parameterId, value);
}

void RecipeRandomiser::randomise (juce::AudioProcessorValueTreeState& parameters)
{
    // The draw order is bread type, filling type, then bread mode; changing that order changes
    // which recipe a given seed produces.
    write (parameters, ParameterIds::breadType, (float) randomIndexBelow (numBreadTypes, engine));
    write (parameters, ParameterIds::fillingType, (float) randomIndexBelow (numFillingTypes, engine));
    write (parameters, ParameterIds::breadMode, (float) randomIndexBelow (numBreadModes, engine));

    for (auto* id : knobParameterIds)
    {
        // The value is drawn before write decides whether to skip it, so a kept group still uses
        // up its draw and the later knobs get the same numbers.
        const auto value = randomKnobValue (engine);
        write (parameters, id, value);
    }
}
