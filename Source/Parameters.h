#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

/** The parameter IDs, written once. Host states and recipe files spell them exactly so. */
namespace ParameterIds
{
    inline constexpr const char* breadType   = "breadType";
    inline constexpr const char* breadMode   = "breadMode";
    inline constexpr const char* fillingType = "fillingType";
    inline constexpr const char* left1       = "left1";
    inline constexpr const char* left2       = "left2";
    inline constexpr const char* left3       = "left3";
    inline constexpr const char* right1      = "right1";
    inline constexpr const char* right2      = "right2";
    inline constexpr const char* right3      = "right3";
    inline constexpr const char* fill1       = "fill1";
    inline constexpr const char* fill2       = "fill2";
    inline constexpr const char* fill3       = "fill3";
    inline constexpr const char* fill4       = "fill4";
    inline constexpr const char* toast       = "toast";
    inline constexpr const char* bite        = "bite";
    inline constexpr const char* output      = "output";
}

/** Each parameter's place in the order the layout creates them, which is also the order of a
    block's parameter values. */
enum ParameterIndex
{
    breadTypeIndex, breadModeIndex, fillingTypeIndex,
    left1Index, left2Index, left3Index, right1Index, right2Index, right3Index,
    fill1Index, fill2Index, fill3Index, fill4Index, toastIndex, biteIndex, outputIndex,
    numParameters
};

/** The parameter IDs in creation order. */
inline constexpr std::array<const char*, numParameters> parameterIds {
    ParameterIds::breadType, ParameterIds::breadMode, ParameterIds::fillingType,
    ParameterIds::left1, ParameterIds::left2, ParameterIds::left3,
    ParameterIds::right1, ParameterIds::right2, ParameterIds::right3,
    ParameterIds::fill1, ParameterIds::fill2, ParameterIds::fill3, ParameterIds::fill4,
    ParameterIds::toast, ParameterIds::bite, ParameterIds::output
};

/** The twelve knob parameters (0 to 1), in creation order; randomise walks them in this order. */
inline constexpr std::array<const char*, 12> knobParameterIds {
    ParameterIds::left1, ParameterIds::left2, ParameterIds::left3,
    ParameterIds::right1, ParameterIds::right2, ParameterIds::right3,
    ParameterIds::fill1, ParameterIds::fill2, ParameterIds::fill3, ParameterIds::fill4,
    ParameterIds::toast, ParameterIds::bite
};

using BreadControlIds = std::array<const char*, 3>;
inline constexpr BreadControlIds breadOneControlIds { ParameterIds::left1, ParameterIds::left2, ParameterIds::left3 };
inline constexpr BreadControlIds breadTwoControlIds { ParameterIds::right1, ParameterIds::right2, ParameterIds::right3 };
inline constexpr std::array<const char*, 4> fillingControlIds { ParameterIds::fill1, ParameterIds::fill2,
                                                                ParameterIds::fill3, ParameterIds::fill4 };

//==============================================================================
/** The choices' values: a parameter's choice index is the enumerator's value. */
enum class BreadType { filter, drive, chorus, echo, granular, reverb, delay, lofi, smear, ringMod, wavefold, resonator, orbit };
enum class FillingType { granular, reverb, delay, lofi, smear, ringMod, wavefold, resonator, orbit };
enum class BreadMode { link, mirror, free };

inline constexpr int numBreadTypes = 13, numFillingTypes = 9, numBreadModes = 3;

/** Which engine runs a type: a bread stage, or one of the filling families. */
enum class StageFamily { bread, longLine, reverb, oscillator };

/** One row of the type table. A type has up to four controls: two that shape it, a third, and
    its amount; the bread stages (filter, drive, chorus, echo) have no third. */
struct StageTypeInfo
{
    const char* name;
    StageFamily family;
    std::array<const char*, 4> captions;
};

/** Every bread type in choice order; the last nine are also the filling types, in their order. */
inline constexpr std::array<StageTypeInfo, numBreadTypes> stageTypes {{
    { "filter",    StageFamily::bread,      { "cut",       "shape",    nullptr,    "amount" } },
    { "drive",     StageFamily::bread,      { "drive",     "bias",     nullptr,    "amount" } },
    { "chorus",    StageFamily::bread,      { "rate",      "depth",    nullptr,    "mix" } },
    { "echo",      StageFamily::bread,      { "time",      "feedback", nullptr,    "mix" } },
    { "granular",  StageFamily::longLine,   { "grain",     "motion",   "feedback", "amount" } },
    { "reverb",    StageFamily::reverb,     { "space",     "damping",  "width",    "amount" } },
    { "delay",     StageFamily::longLine,   { "time",      "spread",   "feedback", "amount" } },
    { "lo-fi",     StageFamily::longLine,   { "rate",      "bits",     "dust",     "amount" } },
    { "smear",     StageFamily::longLine,   { "size",      "motion",   "feedback", "amount" } },
    { "ring mod",  StageFamily::oscillator, { "frequency", "shape",    "stereo",   "amount" } },
    { "wavefold",  StageFamily::oscillator, { "folds",     "symmetry", "tone",     "amount" } },
    { "resonator", StageFamily::oscillator, { "pitch",     "decay",    "damping",  "amount" } },
    { "orbit",     StageFamily::oscillator, { "rate",      "depth",    "stereo",   "amount" } },
}};

inline constexpr int firstFillingBreadType = (int) BreadType::granular;

inline const StageTypeInfo& typeInfo (BreadType type) noexcept      { return stageTypes[(size_t) type]; }
inline const StageTypeInfo& typeInfo (FillingType type) noexcept    { return stageTypes[(size_t) type + firstFillingBreadType]; }

/** The filling a bread of this type runs, if it is one of the filling types. */
inline std::optional<FillingType> fillingTypeOf (BreadType type) noexcept
{
    if ((int) type < firstFillingBreadType)
        return std::nullopt;

    return (FillingType) ((int) type - firstFillingBreadType);
}

/** A bread of a filling's type has three knobs: the filling's first, second and amount. Its third
    control is held at the middle. */
inline constexpr std::array<size_t, 3> breadKnobControls { 0, 1, 3 };
inline constexpr float heldThirdControl = 0.5f;

inline juce::String breadCaption (BreadType type, size_t knob)       { return typeInfo (type).captions[breadKnobControls[knob]]; }
inline juce::String fillingCaption (FillingType type, size_t knob)   { return typeInfo (type).captions[knob]; }

inline juce::StringArray breadTypeNames()
{
    juce::StringArray names;

    for (const auto& type : stageTypes)
        names.add (type.name);

    return names;
}

inline juce::StringArray fillingTypeNames()
{
    juce::StringArray names;

    for (int i = 0; i < numFillingTypes; ++i)
        names.add (typeInfo ((FillingType) i).name);

    return names;
}

inline juce::StringArray breadModeNames()   { return { "link", "mirror", "free" }; }
