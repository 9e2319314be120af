/*
 * Records the user's edits as steps and replays them. beginStep snapshots every normalised value,
 * and endStep compares a second snapshot against it and stores only the parameters that differ.
 * undo and redo move a cursor, numDone, over the step deque. Nested begin and end pairs only count
 * depth, so only the outermost pair records.
 */
#include "EditHistory.h"
#include "ParameterEdits.h"

EditHistory::EditHistory (juce::AudioProcessorValueTreeState& parameterTree)
    : tree (parameterTree)
{
    // parameters[i] pairs with parameterIds[i]; currentValues and each Change index rely on that
    // order.
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        parameters[i] = tree.getParameter (parameterIds[i]);
        jassert (parameters[i] != nullptr);
    }
}

EditHistory::Values EditHistory::currentValues() const
{
    // Normalised values, which the host sees: putting one back gives exactly the value it was.
    Values values {};

    for (size_t i = 0; i < values.size(); ++i)
        values[i] = parameters[i]->getValue();

    return values;
}

void EditHistory::beginStep (const juce::String& name, const RecipeShown& shownBefore)
{
    // Only the outermost begin takes the snapshot; inner ones only raise depth.
    if (depth++ > 0)
        return;

    openStep = { name, {}, shownBefore, {} };
    valuesBefore = currentValues();
}

void EditHistory::endStep (const RecipeShown& shownAfter)
{
    jassert (depth > 0);

    if (depth == 0 || --depth > 0)
        return;

    openStep.shownAfter = shownAfter;
    const auto valuesAfter = currentValues();

    for (size_t i = 0; i < valuesAfter.size(); ++i)
        if (valuesAfter[i] != valuesBefore[i])
            openStep.changes.push_back ({ i, valuesBefore[i], valuesAfter[i] });

    // A step that changed nothing is dropped, and the redo steps stay.
    if (openStep.changes.empty() && openStep.shownBefore == openStep.shownAfter)
        return;

    // Recording a step discards every undone step after the cursor.
    steps.erase (steps.begin() + (std::ptrdiff_t) numDone, steps.end());
    steps.push_back (std::move (openStep));

    // Example: with 128 steps, a new one makes 129, the oldest is forgotten, and numDone becomes
    // 128.
    if (steps.size() > maximumSteps)
        steps.pop_front();

    numDone = steps.size();
}

juce::String EditHistory::getUndoName() const
{
    return canUndo() ? steps[numDone - 1].name : juce::String();
}

juce::String EditHistory::getRedoName() const
{
    return canRedo() ? steps[numDone].name : juce::String();
}

std::optional<RecipeShown> EditHistory::undo()
{
    // Undo is refused while a step is open, because it would move values inside the open step's
    // before and after snapshots.
    if (isRecording() || ! canUndo())
        return std::nullopt;

    const auto& step = steps[--numDone];

    for (const auto& change : step.changes)
        setParameterNormalised (tree, parameterIds[change.parameter], change.before);

    return step.shownBefore;
}

std::optional<RecipeShown> EditHistory::redo()
{
    if (isRecording() || ! canRedo())
        return std::nullopt;

    const auto& step = steps[numDone++];

    for (const auto& change : step.changes)
        setParameterNormalised (tree, parameterIds[change.parameter], change.after);

    return step.shownAfter;
}
