#pragma once

#include "../PluginProcessor.h"
#include "../state/ParameterEdits.h"
#include "BreadModeButtons.h"
#include "LevelMeter.h"
#include "TitledComboBox.h"
#include "VortelinLookAndFeel.h"

#include <array>
#include <memory>
#include <vector>

/** The plug-in window: three plates of controls on the background picture, the recipe row, the
    finishing controls and the input and output meters.

    Everything runs on the message thread. The controls, the mode buttons among them, follow the
    parameters through JUCE's attachments; a 33 ms timer hands the meters the processor's peaks.
*/
class VortelinAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public juce::Timer
{
public:
    explicit VortelinAudioProcessorEditor (VortelinAudioProcessor&);
    ~VortelinAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** A control or caption with its place on the canvas. */
    struct CanvasPlace
    {
        juce::Component* child;
        juce::Rectangle<int> box;
    };

    /** Every control and caption with its place on the canvas, which resized() scales to the window. */
    std::vector<CanvasPlace> canvasLayout();

    /** One meter tick: takes the processor's peaks and hands them to the meters. */
    void timerCallback() override;

    //==============================================================================
    // What the buttons and the recipe box do.

    /** Copies the Bread 2 controls to Bread 1 and switches to free. */
    void copyBreadTwoToOne();
    /** Copies the Bread 1 controls to Bread 2 and switches to free. */
    void copyBreadOneToTwo();
    /** Exchanges the Bread 1 and Bread 2 controls and switches to free. */
    void swapBreads();
    /** Makes up a new recipe and shows "chef's choice". */
    void randomiseRecipe();
    /** Steps presetIndex by step around the sixteen recipes, applies it and shows its name. */
    void choosePreset (int step);
    /** Applies the recipe picked from the list of presetBox. */
    void presetBoxChanged();

    /** Opens the native dialog for saving the current settings as a recipe file. */
    void openSaveDialog();
    /** Opens the native dialog for loading a recipe file. */
    void openLoadDialog();
    /** Writes the current settings to file (what the save dialog does with the chosen file). */
    void saveRecipeTo (const juce::File& file);
    /** Reads a recipe file into the parameters (what the load dialog does with the chosen file). */
    void loadRecipeFrom (const juce::File& file);

    //==============================================================================
    // The order of these members matters: the look-and-feel outlives every component that uses
    // it, each attachment is destroyed before the control it is attached to, and the mode buttons,
    // which enable Bread 2's knobs, before those knobs. They are public
    // so the in-process tests can drive and inspect the window as a user would see it.

    VortelinAudioProcessor& audioProcessor;
    VortelinLookAndFeel editorLookAndFeel;
    juce::Image backgroundImage;
    juce::Image logoImage;

    TitledComboBox breadOneTypeBox, breadTwoTypeBox, fillingTypeBox;
    std::array<juce::Slider, 3> leftKnobs, rightKnobs;
    std::array<juce::Slider, 4> fillKnobs;
    juce::Slider toastKnob, biteKnob, outputKnob;
    std::array<juce::Label, 3> leftKnobLabels, rightKnobLabels;
    std::array<juce::Label, 4> fillKnobLabels;
    juce::Label toastLabel, biteLabel, outputLabel;
    TitledComboBox presetBox;
    juce::TextButton copyTwoToOneButton, copyOneToTwoButton, swapButton;
    BreadModeButtons modeButtons { audioProcessor.getValueTreeState(), rightKnobs };
    juce::TextButton diceButton;
    juce::TextButton previousPresetButton, nextPresetButton;
    juce::TextButton saveButton, loadButton;

    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    std::unique_ptr<ComboBoxAttachment> breadOneTypeAttachment, breadTwoTypeAttachment, fillingTypeAttachment;
    std::array<std::unique_ptr<SliderAttachment>, 3> leftAttachments, rightAttachments;
    std::array<std::unique_ptr<SliderAttachment>, 4> fillAttachments;
    std::unique_ptr<SliderAttachment> toastAttachment, biteAttachment, outputAttachment;

    std::unique_ptr<juce::FileChooser> fileChooser;
    int presetIndex = 0;

    LevelMeter inputMeter { "in" }, outputMeter { "out" };

private:
    void setUpTypeBoxes();
    void setUpPlateKnobs();
    void setUpFinishingKnobs();
    void setUpButtons();
    void setUpRecipeBox();
    void setUpFocusOrder();
    void initialiseKnob (juce::Slider& knob, juce::Label& caption, const juce::String& text);
    /** Sets the knobs' captions and accessible titles for the chosen types. */
    void updateControlNames();
    void paintCanvasTexts (juce::Graphics&);
    /** A canvas rectangle at the window's size. */
    juce::Rectangle<float> onCanvas (juce::Rectangle<float> canvasArea) const;

    /** Everything the editor paints itself, which changes only with the window's size: the charcoal
        ground, the background picture stretched over it, the logo, the titles, the rule and the
        meters' frames and captions. It is drawn once per size and pixel scale, so the repaints
        behind the meters and controls copy pixels instead of resampling the pictures and laying
        out the texts again. */
    struct CanvasLayer
    {
        juce::Image image, background, logo;
        juce::Rectangle<int> bounds;
    };

    /** The canvas layer for the window's size at that many pixels a point, drawn if not yet drawn. */
    const juce::Image& canvasLayerAt (float pixelScale);
    void paintCanvas (juce::Graphics&, juce::Rectangle<int> pixelArea);
    void paintLogo (juce::Graphics&);

    CanvasLayer canvasLayer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VortelinAudioProcessorEditor)
};
