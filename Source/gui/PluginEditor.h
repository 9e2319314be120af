#pragma once

#include "../PluginProcessor.h"
#include "../state/ParameterEdits.h"
#include "BreadModeButtons.h"
#include "ContextMenuButton.h"
#include "LevelMeter.h"
#include "TitledComboBox.h"
#include "TypeBoxAttachment.h"
#include "VortelinLookAndFeel.h"

#include <array>
#include <memory>
#include <vector>

/** The plug-in window: three plates of controls on the background picture, the recipe row, the
    finishing controls and the input and output meters.

    Everything runs on the message thread. The controls, the mode buttons among them, follow the
    parameters through JUCE's attachments; a 33 ms timer hands the meters the processor's peaks.
    Each edit the user makes here is a step of the processor's edit history: Ctrl+Z undoes it,
    Ctrl+Shift+Z or Ctrl+Y does it again, and a right-click on the background offers both.
*/
class VortelinAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public juce::Timer
{
public:
    explicit VortelinAudioProcessorEditor (VortelinAudioProcessor&);
    ~VortelinAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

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

    /** Fills the recipe box afresh: the factory recipes, then the user's recipe files, then the
        entry that opens their folder. What the box shows stays. */
    void refillRecipeBox();
    /** Opens the recipe folder in the system's file manager, where there is one. */
    void openRecipeFolder();

    static constexpr int firstLibraryItemId = 101, openFolderItemId = 1000;

    //==============================================================================
    // The edit history and the menus.

    /** Runs an edit the user made as one step of the edit history, named `stepName`. */
    void recordEdit (const juce::String& stepName, const std::function<void()>& edit);
    /** Takes back the last step, or does the last one taken back again, with what the box showed. */
    void undo();
    void redo();

    /** What the window's background offers: undo and redo, each with its step's name. */
    juce::PopupMenu historyMenu();
    /** What the dice offers: the three groups it can keep as they are. */
    juce::PopupMenu diceMenu();

    /** What the recipe box shows, and the recipe its arrows step from. */
    RecipeShown recipeShown() const   { return { shownText, presetIndex }; }
    void showRecipe (const RecipeShown& shown);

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
    std::array<Knob, 3> leftKnobs, rightKnobs;
    std::array<Knob, 4> fillKnobs;
    Knob toastKnob, biteKnob, outputKnob;
    std::array<juce::Label, 3> leftKnobLabels, rightKnobLabels;
    std::array<juce::Label, 4> fillKnobLabels;
    juce::Label toastLabel, biteLabel, outputLabel;
    TitledComboBox presetBox;
    juce::TextButton copyTwoToOneButton, copyOneToTwoButton, swapButton;
    BreadModeButtons modeButtons { audioProcessor.getValueTreeState(), rightKnobs, editRecorder() };
    ContextMenuButton diceButton;
    ContextMenuButton previousPresetButton, nextPresetButton;
    juce::TextButton saveButton, loadButton;

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    std::unique_ptr<TypeBoxAttachment> breadOneTypeAttachment, breadTwoTypeAttachment, fillingTypeAttachment;
    std::array<std::unique_ptr<SliderAttachment>, 3> leftAttachments, rightAttachments;
    std::array<std::unique_ptr<SliderAttachment>, 4> fillAttachments;
    std::unique_ptr<SliderAttachment> toastAttachment, biteAttachment, outputAttachment;

    std::unique_ptr<juce::FileChooser> fileChooser;
    int presetIndex = 0;
    /** The text last given to the box; the box's own text has already changed when it tells of a choice. */
    juce::String shownText;
    /** The recipe files the box lists, in the order of their item IDs. */
    std::vector<RecipeLibrary::Entry> libraryEntries;

    LevelMeter inputMeter { "in" }, outputMeter { "out" };

private:
    EditRecorder editRecorder();
    /** Applies factory recipe `index` as one step and shows its name. */
    void applyRecipe (int index);
    /** Makes every drag, wheel turn, key press or double-click on the knob one step. */
    void recordKnobGestures (juce::Slider& knob, const juce::String& verb);
    void showHistoryMenu();
    void showDiceMenu();
    void describeDice();
    void chooseRecipeFile (const RecipeLibrary::Entry& entry);

    void setUpTypeBoxes();
    void setUpPlateKnobs();
    void setUpFinishingKnobs();
    void setUpButtons();
    void setUpRecipeBox();
    void addFactoryRecipes();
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
    std::unique_ptr<juce::ChildProcess> fileManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VortelinAudioProcessorEditor)
};
