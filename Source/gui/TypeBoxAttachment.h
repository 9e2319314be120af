#pragma once

#include "EditRecorder.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** Binds a type box to its choice parameter, as JUCE's combo box attachment does, and hands each
    choice the user makes to the edit recorder: a change that comes from the parameter (the host,
    a recipe, an undo) shows in the box but is no step of the user's. */
class TypeBoxAttachment : private juce::ComboBox::Listener
{
public:
    TypeBoxAttachment (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId,
                       juce::ComboBox& box, const juce::String& stepName, EditRecorder recordEdit);
    ~TypeBoxAttachment() override;

private:
    void comboBoxChanged (juce::ComboBox*) override;
    void show (float index);

    juce::AudioProcessorValueTreeState& parameters;
    const juce::String parameterId, stepName;
    juce::ComboBox& box;
    EditRecorder recordEdit;
    juce::ParameterAttachment attachment;
    bool showingParameter = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TypeBoxAttachment)
};
