/*
 * Builds the plug-in window, keeps it laid out and feeds its meters. The constructor sets the
 * look-and-feel and the window's limits. It then runs the set-up steps that configure each control
 * and bind it to its parameter through an attachment, names the knobs for the chosen types, lays
 * everything out and starts the meter timer. canvasLayout gives every control's place on a fixed
 * canvas, and resized scales those boxes by the window's size over the canvas size. timerCallback
 * moves the processor's peaks into the two meters about thirty times a second.
 */
#include "PluginEditor.h"

#include "BinaryData.h"
#include "look/CanvasGeometry.h"

namespace
{
    // The meters count their hold and clip in ticks, so at this period 36 hold ticks last about
    // 1.2 s and 45 clip ticks about 1.5 s.
    constexpr int meterTickMs = 33;

    // Reads the literal's bytes as UTF-8, so an escaped multi-byte character becomes one character
    // of the JUCE string.
    juce::String fromUtf8 (const char* text)
    {
        return juce::String (juce::CharPointer_UTF8 (text));
    }
}

//==============================================================================
VortelinAudioProcessorEditor::VortelinAudioProcessorEditor (VortelinAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      audioProcessor (p),
      backgroundImage (juce::ImageCache::getFromMemory (BinaryData::vortelinbackground_png,
                                                         BinaryData::vortelinbackground_pngSize)),
      logoImage (juce::ImageCache::getFromMemory (BinaryData::dunmarrowlogo_png,
                                                   BinaryData::dunmarrowlogo_pngSize)),
      diceButton (fromUtf8 ("\xe2\x9a\x84  chef's choice"))
{
    // Children with no look-and-feel of their own use the editor's; the destructor clears it
    // before editorLookAndFeel is destroyed.
    setLookAndFeel (&editorLookAndFeel);

    // A click on the background gives the window the keyboard, for undo and redo.
    setWantsKeyboardFocus (true);
    setResizable (true, true);
    setResizeLimits (CanvasGeometry::minimumWidth, CanvasGeometry::minimumHeight, CanvasGeometry::width, CanvasGeometry::height);
    // With the canvas's aspect ratio fixed, resized() gets nearly equal horizontal and vertical
    // scales and uses the horizontal one for the meters.
    getConstrainer()->setFixedAspectRatio ((double) CanvasGeometry::width / (double) CanvasGeometry::height);
    // This setSize already calls resized() on controls not yet set up; the explicit call further
    // down lays them out again.
    setSize (CanvasGeometry::openingWidth, CanvasGeometry::openingHeight);

    setUpTypeBoxes();
    setUpPlateKnobs();
    setUpFinishingKnobs();
    setUpButtons();
    setUpRecipeBox();
    setUpFocusOrder();

    // Added after the controls, so the meters sit above them.
    for (auto* meter : { &inputMeter, &outputMeter })
        addAndMakeVisible (*meter);

    // Handlers go on last, so the attachments' first updates call none of them.
    breadOneTypeBox.onChange = [this] { updateControlNames(); };
    // Only these two boxes get the handler, because updateControlNames reads the bread type from
    // breadOneTypeBox alone.
    fillingTypeBox.onChange = [this] { updateControlNames(); };

    // No box has changed yet, so the captions and titles are set here once from the attached
    // values.
    updateControlNames();
    // Needed after set-up: resized() turns the output knob into a horizontal bar and sets the
    // finishing knobs' text boxes, overriding what initialiseKnob gave them.
    resized();
    startTimer (meterTickMs);
}

VortelinAudioProcessorEditor::~VortelinAudioProcessorEditor()
{
    // Stopped first, so no meter tick runs while the editor's members are being destroyed.
    stopTimer();
    setLookAndFeel (nullptr);
}

//==============================================================================
void VortelinAudioProcessorEditor::setUpTypeBoxes()
{
    auto& tree = audioProcessor.getValueTreeState();

    // Both bread boxes show the one breadType value.
    breadOneTypeBox.addItemList (breadTypeNames(), 1);
    breadTwoTypeBox.addItemList (breadTypeNames(), 1);
    fillingTypeBox.addItemList (fillingTypeNames(), 1);

    breadOneTypeBox.setComponentID ("breadDisplay");
    breadTwoTypeBox.setComponentID ("breadDisplay");
    fillingTypeBox.setComponentID ("fillingDisplay");

    breadOneTypeBox.setTitle ("Bread type");
    breadTwoTypeBox.setTitle ("Bread type");
    fillingTypeBox.setTitle ("Filling type");

    for (auto* box : { &breadOneTypeBox, &fillingTypeBox, &breadTwoTypeBox })
    {
        box->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*box);
    }

    // Each attachment gets the step name under which its box's changes enter the edit history.
    const auto attach = [this, &tree] (TitledComboBox& box, const char* parameterId, const char* stepName)
    {
        return std::make_unique<TypeBoxAttachment> (tree, parameterId, box, stepName, editRecorder());
    };

    breadOneTypeAttachment = attach (breadOneTypeBox, ParameterIds::breadType, "choose bread type");
    fillingTypeAttachment = attach (fillingTypeBox, ParameterIds::fillingType, "choose filling type");
    // Bound to the same breadType parameter as the first box, so a choice in either box sets both.
    breadTwoTypeAttachment = attach (breadTwoTypeBox, ParameterIds::breadType, "choose bread type");
}

void VortelinAudioProcessorEditor::setUpPlateKnobs()
{
    auto& tree = audioProcessor.getValueTreeState();

    // Bread knobs: light text boxes on the bread plates.
    for (size_t i = 0; i < leftKnobs.size(); ++i)
    {
        // Captions start empty; updateControlNames fills them once the types are known.
        initialiseKnob (leftKnobs[i], leftKnobLabels[i], {});
        initialiseKnob (rightKnobs[i], rightKnobLabels[i], {});

        for (auto* knob : { &leftKnobs[i], &rightKnobs[i] })
        {
            knob->setColour (juce::Slider::textBoxTextColourId, juce::Colours::black);
            knob->setColour (juce::Slider::textBoxBackgroundColourId, Palette::cream.withAlpha ((juce::uint8) 0xd9));
            knob->setColour (juce::Slider::textBoxOutlineColourId, Palette::crust.withAlpha ((juce::uint8) 0x59));
        }

        leftAttachments[i] = std::make_unique<SliderAttachment> (tree, breadOneControlIds[i], leftKnobs[i]);
        rightAttachments[i] = std::make_unique<SliderAttachment> (tree, breadTwoControlIds[i], rightKnobs[i]);
    }

    // Filling knobs: the amber fill gives them the dark jewelled style.
    for (size_t i = 0; i < fillKnobs.size(); ++i)
    {
        auto& knob = fillKnobs[i];
        // Set before initialiseKnob, which leaves the fill colour alone.
        knob.setColour (juce::Slider::rotarySliderFillColourId, Palette::amber);
        initialiseKnob (knob, fillKnobLabels[i], {});
        knob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
        knob.setColour (juce::Slider::textBoxBackgroundColourId, Palette::charcoal.withAlpha ((juce::uint8) 0xcc));
        // Set after initialiseKnob, which gives every caption charcoal text.
        fillKnobLabels[i].setColour (juce::Label::textColourId, Palette::cream);

        fillAttachments[i] = std::make_unique<SliderAttachment> (tree, fillingControlIds[i], knob);
    }
}

void VortelinAudioProcessorEditor::setUpFinishingKnobs()
{
    auto& tree = audioProcessor.getValueTreeState();

    toastKnob.setColour (juce::Slider::rotarySliderFillColourId, Palette::amber);
    initialiseKnob (toastKnob, toastLabel, "toast");
    initialiseKnob (biteKnob, biteLabel, "bite");
    initialiseKnob (outputKnob, outputLabel, "output");

    toastKnob.setTitle ("Toast");
    biteKnob.setTitle ("Bite");
    outputKnob.setTitle ("Output");

    // After initialiseKnob for the same reason: its charcoal is replaced with cream.
    for (auto* caption : { &toastLabel, &biteLabel, &outputLabel })
        caption->setColour (juce::Label::textColourId, Palette::cream);

    toastAttachment = std::make_unique<SliderAttachment> (tree, ParameterIds::toast, toastKnob);
    biteAttachment = std::make_unique<SliderAttachment> (tree, ParameterIds::bite, biteKnob);
    outputAttachment = std::make_unique<SliderAttachment> (tree, ParameterIds::output, outputKnob);

    // Called again for the output knob, now with the verb "move" instead of initialiseKnob's
    // "turn".
    recordKnobGestures (outputKnob, "move");
    // Double-click goes to 0.0 rather than initialiseKnob's 0.5, which reads "0.0 dB" with the
    // suffix below.
    outputKnob.setDoubleClickReturnValue (true, 0.0);
    outputKnob.setNumDecimalPlacesToDisplay (1);
    outputKnob.setTextValueSuffix (" dB");
}

void VortelinAudioProcessorEditor::setUpButtons()
{
    // The die is drawn by the look-and-feel: the dice button keeps its name but shows no text.
    diceButton.setButtonText ({});
    diceButton.setComponentID ("recipeDice");

    struct ButtonJob
    {
        juce::TextButton& button;
        const char* text;
        const char* title;
        const char* tooltip;
        std::function<void()> action;
    };

    // One row per button. A null text keeps the button's present text, as the dice's empty text is
    // kept. A null tooltip sets none, and a null action leaves onClick as it is, as for the three
    // mode buttons.
    const ButtonJob jobs[] {
        { copyTwoToOneButton, "copy 2 > 1", "Copy Bread 2 to Bread 1", "Copy Bread 2 settings to Bread 1, then switch to Free mode",
          [this] { copyBreadTwoToOne(); } },
        { modeButtons.linkButton, nullptr, "Link mode", "Bread 2 follows Bread 1 exactly", nullptr },
        { modeButtons.mirrorButton, nullptr, "Mirror mode", "Bread 2 mirrors Bread 1", nullptr },
        { modeButtons.freeButton, nullptr, "Free mode", "Adjust both Bread sections independently", nullptr },
        { copyOneToTwoButton, "copy 1 > 2", "Copy Bread 1 to Bread 2", "Copy Bread 1 settings to Bread 2, then switch to Free mode",
          [this] { copyBreadOneToTwo(); } },
        { swapButton, "swap", "Swap breads", "Swap Bread 1 and Bread 2 settings, then switch to Free mode",
          [this] { swapBreads(); } },
        { diceButton, nullptr, "Chef's choice", "Randomise recipe", [this] { randomiseRecipe(); } },
        { previousPresetButton, "\xe2\x80\xb9", "Previous recipe", nullptr, [this] { choosePreset (-1); } },
        { nextPresetButton, "\xe2\x80\xba", "Next recipe", nullptr, [this] { choosePreset (+1); } },
        { saveButton, "save", "Save recipe", nullptr, [this] { openSaveDialog(); } },
        { loadButton, "load", "Load recipe", nullptr, [this] { openLoadDialog(); } },
    };

    for (const auto& job : jobs)
    {
        if (job.text != nullptr)
            job.button.setButtonText (fromUtf8 (job.text));

        if (job.tooltip != nullptr)
            job.button.setTooltip (job.tooltip);

        if (job.action != nullptr)
            job.button.onClick = job.action;

        // Every button gets its accessible title, and cream text whether on or off.
        job.button.setTitle (job.title);
        job.button.setColour (juce::TextButton::textColourOffId, Palette::cream);
        job.button.setColour (juce::TextButton::textColourOnId, Palette::cream);
        addAndMakeVisible (job.button);
    }
}

void VortelinAudioProcessorEditor::setUpRecipeBox()
{
    // The factory recipes, and free text for anything else.
    presetBox.setJustificationType (juce::Justification::centred);
    presetBox.setColour (juce::ComboBox::textColourId, Palette::cream);
    presetBox.setTitle ("Recipe");

    addFactoryRecipes();

    presetBox.setEditableText (false);
    presetBox.onChange = [this] { presetBoxChanged(); };
    // The user's recipe files are listed afresh each time the list opens.
    presetBox.onPopup = [this] { refillRecipeBox(); };

    // The program name is the recipe's name, or empty outside the sixteen.
    const auto current = audioProcessor.getCurrentProgram();
    showRecipe ({ audioProcessor.getProgramName (current), current });
    addAndMakeVisible (presetBox);

    diceButton.onMenu = [this] { showDiceMenu(); };
    // Both arrows share one handler, the edit-history menu, through a chained assignment.
    previousPresetButton.onMenu = nextPresetButton.onMenu = [this] { showHistoryMenu(); };
    describeDice();
}

void VortelinAudioProcessorEditor::setUpFocusOrder()
{
    // As laid out: the three displays, the knobs of the three plates from left to right, the mode
    // row, the recipe console, then the finishing controls.
    std::vector<juce::Component*> order { &breadOneTypeBox, &fillingTypeBox, &breadTwoTypeBox };

    for (auto& knob : leftKnobs)   order.push_back (&knob);
    for (auto& knob : fillKnobs)   order.push_back (&knob);
    for (auto& knob : rightKnobs)  order.push_back (&knob);

    order.insert (order.end(), { &copyTwoToOneButton, &modeButtons.linkButton, &modeButtons.mirrorButton,
                                 &modeButtons.freeButton, &copyOneToTwoButton, &swapButton,
                                 &diceButton, &previousPresetButton, &presetBox, &nextPresetButton,
                                 &saveButton, &loadButton, &toastKnob, &biteKnob, &outputKnob });

    // Orders start at 1, since JUCE takes 0 as no explicit order: the Bread 1 box is 1, the last
    // filling knob 10 and the output knob 28.
    for (size_t i = 0; i < order.size(); ++i)
        order[i]->setExplicitFocusOrder ((int) i + 1);
}

void VortelinAudioProcessorEditor::initialiseKnob (juce::Slider& knob, juce::Label& caption, const juce::String& text)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // An editable text box, 62 wide, under the knob; resized() gives the finishing knobs other
    // sizes.
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 62, CanvasGeometry::knobTextBoxHeight);
    // A double-click sets the knob to 0.5.
    knob.setDoubleClickReturnValue (true, 0.5);
    knob.setNumDecimalPlacesToDisplay (2);
    // Reached with the tab key, a knob moves with the arrow keys; a click leaves the keyboard to the host.
    knob.setWantsKeyboardFocus (true);
    knob.setMouseClickGrabsKeyboardFocus (false);
    // Every knob set up here records its gestures as "turn" steps.
    recordKnobGestures (knob, "turn");
    addAndMakeVisible (knob);

    caption.setText (text, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    // Charcoal suits the light plates; the filling and finishing captions are recoloured after
    // this call.
    caption.setColour (juce::Label::textColourId, Palette::charcoal);
    caption.setFont (plainFont (15.0f));
    addAndMakeVisible (caption);
}

void VortelinAudioProcessorEditor::updateControlNames()
{
    // jlimit keeps each cast in range: a box with nothing selected reports -1, which becomes 0,
    // the first type.
    const auto breadType = (BreadType) juce::jlimit (0, numBreadTypes - 1, breadOneTypeBox.getSelectedItemIndex());
    const auto fillingType = (FillingType) juce::jlimit (0, numFillingTypes - 1, fillingTypeBox.getSelectedItemIndex());

    const auto name = [] (juce::Slider& knob, juce::Label& caption, const juce::String& plate, const juce::String& text)
    {
        caption.setText (text, juce::dontSendNotification);
        // The accessible title joins plate and caption, as "Bread 1 " followed by the caption, so
        // the two bread plates can be told apart.
        knob.setTitle (plate + " " + text);
    };

    for (size_t k = 0; k < leftKnobs.size(); ++k)
    {
        name (leftKnobs[k], leftKnobLabels[k], "Bread 1", breadCaption (breadType, k));
        // Both bread plates follow the one bread type, so their captions match.
        name (rightKnobs[k], rightKnobLabels[k], "Bread 2", breadCaption (breadType, k));
    }

    for (size_t k = 0; k < fillKnobs.size(); ++k)
        name (fillKnobs[k], fillKnobLabels[k], "Filling", fillingCaption (fillingType, k));
}

//==============================================================================
std::vector<VortelinAudioProcessorEditor::CanvasPlace> VortelinAudioProcessorEditor::canvasLayout()
{
    std::vector<CanvasPlace> layout {
        { &breadOneTypeBox, CanvasGeometry::breadOneTypeBox },
        { &fillingTypeBox, CanvasGeometry::fillingTypeBox },
        { &breadTwoTypeBox, CanvasGeometry::breadTwoTypeBox },
    };

    // Each plate knob and its caption take their boxes from the knob's canvas column.
    const auto addKnob = [&layout] (juce::Slider& knob, juce::Label& caption, int column)
    {
        layout.push_back ({ &knob, CanvasGeometry::plateKnob (column) });
        layout.push_back ({ &caption, CanvasGeometry::plateKnobCaption (column) });
    };

    for (size_t i = 0; i < leftKnobs.size(); ++i)
    {
        addKnob (leftKnobs[i], leftKnobLabels[i], CanvasGeometry::breadOneKnobColumns[i]);
        addKnob (rightKnobs[i], rightKnobLabels[i], CanvasGeometry::breadTwoKnobColumns[i]);
    }

    for (size_t i = 0; i < fillKnobs.size(); ++i)
        addKnob (fillKnobs[i], fillKnobLabels[i], CanvasGeometry::fillingKnobColumns[i]);

    layout.insert (layout.end(), {
        { &copyTwoToOneButton, CanvasGeometry::copyTwoToOneButton },
        { &modeButtons.linkButton, CanvasGeometry::linkButton },
        { &modeButtons.mirrorButton, CanvasGeometry::mirrorButton },
        { &modeButtons.freeButton, CanvasGeometry::freeButton },
        { &copyOneToTwoButton, CanvasGeometry::copyOneToTwoButton },
        { &swapButton, CanvasGeometry::swapButton },
        { &diceButton, CanvasGeometry::diceButton },
        { &previousPresetButton, CanvasGeometry::previousRecipeButton },
        { &presetBox, CanvasGeometry::recipeBox },
        { &nextPresetButton, CanvasGeometry::nextRecipeButton },
        { &saveButton, CanvasGeometry::saveButton },
        { &loadButton, CanvasGeometry::loadButton },
        { &toastKnob, CanvasGeometry::toastKnob },
        { &toastLabel, CanvasGeometry::toastCaption },
        { &biteKnob, CanvasGeometry::biteKnob },
        { &biteLabel, CanvasGeometry::biteCaption },
        { &outputKnob, CanvasGeometry::outputBar },
        { &outputLabel, CanvasGeometry::outputCaption },
    });

    return layout;
}

void VortelinAudioProcessorEditor::resized()
{
    // Scale from canvas to window: a window 0.8 of the canvas width gives sx 0.8.
    const auto sx = (float) getWidth() / (float) CanvasGeometry::width;
    const auto sy = (float) getHeight() / (float) CanvasGeometry::height;

    const auto place = [sx, sy] (juce::Component& child, juce::Rectangle<int> box)
    {
        // Each value is rounded on its own: a box at x 100, 62 wide, lands at sx 0.8 at x 80 with
        // width 49.6, which rounds to 50.
        child.setBounds (juce::roundToInt (sx * (float) box.getX()), juce::roundToInt (sy * (float) box.getY()),
                         juce::roundToInt (sx * (float) box.getWidth()), juce::roundToInt (sy * (float) box.getHeight()));
    };

    for (const auto& [child, box] : canvasLayout())
        place (*child, box);

    // Reapplied on every resize, replacing the rotary style that initialiseKnob gave the output
    // knob.
    outputKnob.setSliderStyle (juce::Slider::LinearHorizontal);

    for (auto* knob : { &toastKnob, &biteKnob, &outputKnob })
        knob->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 64, CanvasGeometry::knobTextBoxHeight);

    // After the loop, so the output bar's text box ends up on its right, 68 by 22, instead of
    // below.
    outputKnob.setTextBoxStyle (juce::Slider::TextBoxRight, false, 68, 22);

    // The meters get unrounded frames and sx as their drawing scale, so they can sit between whole
    // pixels.
    inputMeter.setFrame (onCanvas (CanvasGeometry::inputMeter), sx);
    outputMeter.setFrame (onCanvas (CanvasGeometry::outputMeter), sx);
}

void VortelinAudioProcessorEditor::timerCallback()
{
    auto& peaks = audioProcessor.getMeterPeaks();
    // Each of the four peaks is read through MeterPeaks::take before it goes to its meter, input
    // first.
    inputMeter.takePeaks (MeterPeaks::take (peaks.inputLeft), MeterPeaks::take (peaks.inputRight));
    outputMeter.takePeaks (MeterPeaks::take (peaks.outputLeft), MeterPeaks::take (peaks.outputRight));
}
