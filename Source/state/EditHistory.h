#pragma once

#include "../Parameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <deque>
#include <optional>
#include <vector>

/** What the recipe box shows: its text, and the factory recipe its arrows step from. */
struct RecipeShown
{
    juce::String text;
    int presetIndex = 0;

    bool operator== (const RecipeShown& other) const   { return text == other.text && presetIndex == other.presetIndex; }
    bool operator!= (const RecipeShown& other) const   { return ! operator== (other); }
};

/** The user's edits, each a step that can be undone and done again.

    A step keeps only the parameters it changed, each with its value before and after, so undoing
    it leaves alone whatever else moved in between (host automation, say). Steps are recorded only
    between beginStep and endStep, which the editor wraps around what the user does: host
    automation, program changes and restored states never pass through them. Everything here runs
    on the message thread; the audio thread never sees this class.
*/
class EditHistory
{
public:
    /** The oldest step is forgotten when a new one would make more than this. */
    static constexpr size_t maximumSteps = 128;

    explicit EditHistory (juce::AudioProcessorValueTreeState& parameterTree);

    /** Remembers every value before an edit named `name`. A step begun while another is open is
        part of that one. */
    void beginStep (const juce::String& name, const RecipeShown& shownBefore);

    /** Closes the step begun: recorded when it changed a value or what the recipe box shows, and
        then the steps that could have been done again are gone. */
    void endStep (const RecipeShown& shownAfter);

    /** True between beginStep and endStep. */
    bool isRecording() const noexcept   { return depth > 0; }

    bool canUndo() const noexcept   { return numDone > 0; }
    bool canRedo() const noexcept   { return numDone < steps.size(); }

    /** The name of the step that undo or redo would take back or do again; empty when there is none. */
    juce::String getUndoName() const;
    juce::String getRedoName() const;

    /** Puts back the values the last step changed, each in a gesture of its own, and gives what
        the recipe box showed before it; nothing when there is no step to undo. */
    std::optional<RecipeShown> undo();

    /** Does the last undone step again and gives what the recipe box showed after it. */
    std::optional<RecipeShown> redo();

private:
    using Values = std::array<float, numParameters>;

    struct Change
    {
        size_t parameter;
        float before, after;
    };

    struct Step
    {
        juce::String name;
        std::vector<Change> changes;
        RecipeShown shownBefore, shownAfter;
    };

    Values currentValues() const;

    juce::AudioProcessorValueTreeState& tree;
    std::array<juce::RangedAudioParameter*, numParameters> parameters {};
    std::deque<Step> steps;
    size_t numDone = 0;

    int depth = 0;
    Step openStep;
    Values valuesBefore {};
};
