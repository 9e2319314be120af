/*
 * Keeps a combo box and a choice parameter in step. Parameter changes arrive through the
 * ParameterAttachment and are shown with showingParameter raised, while user choices go to
 * recordEdit as a named step that sets the parameter.
 */
#include "TypeBoxAttachment.h"
#include "../state/ParameterEdits.h"

TypeBoxAttachment::TypeBoxAttachment (juce::AudioProcessorValueTreeState& tree, const juce::String& id,
                                      juce::ComboBox& boxToBind, const juce::String& name, EditRecorder recorder)
    : parameters (tree),
      parameterId (id),
      stepName (name),
      box (boxToBind),
      recordEdit (std::move (recorder)),
      attachment (*tree.getParameter (id), [this] (float index) { show (index); })
{
    box.addListener (this);
    attachment.sendInitialUpdate();
}

TypeBoxAttachment::~TypeBoxAttachment()
{
    box.removeListener (this);
}

void TypeBoxAttachment::show (float index)
{
    // The notification below is synchronous, so comboBoxChanged runs inside this scope, sees the
    // flag and records nothing.
    const juce::ScopedValueSetter<bool> fromParameter (showingParameter, true);
    box.setSelectedItemIndex (juce::roundToInt (index), juce::sendNotificationSync);
}

void TypeBoxAttachment::comboBoxChanged (juce::ComboBox*)
{
    const auto index = box.getSelectedItemIndex();

    if (showingParameter || index < 0)
        return;

    recordEdit (stepName, [this, index] { setParameterPlain (parameters, parameterId, (float) index); });
}
