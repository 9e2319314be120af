#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

/** Turns outside bytes (a host's state block, a recipe file) into a parameter tree. Every
    function gives an invalid tree when it refuses its input; nothing is half read. */
namespace StateReading
{
    /** The tree inside a host state block: JUCE's binary wrapper (magic number, length, text).
        The root may differ from stateType in letter case only; the tree takes stateType itself. */
    juce::ValueTree fromStateBlock (const void* data, int sizeInBytes, const juce::Identifier& stateType);

    /** The tree in a recipe file's text, whose root must spell stateType exactly. */
    juce::ValueTree fromRecipeText (const void* text, size_t numBytes, const juce::Identifier& stateType);

    /** Reads the file with a bounded read: a file larger than any recipe is refused unread. */
    juce::ValueTree fromRecipeFile (const juce::File& file, const juce::Identifier& stateType);

    /** True when the whole text is a finite decimal number, such as "0.5", "-6" or "1e-3". */
    bool isFiniteDecimal (const juce::String& text);

    /** The attribute on a host state's root that holds the current program. Only host states carry
        it: the parameters' own tree and recipe files never do. */
    inline const juce::Identifier programAttribute { "program" };

    /** The program a host state names: its programAttribute when that is a plain decimal integer
        below numPrograms. Nothing for a state without one (every state saved before it was
        stored) or with any other value. */
    std::optional<int> programOf (const juce::ValueTree& state, int numPrograms);
}
