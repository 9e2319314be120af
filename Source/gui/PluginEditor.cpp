#include "PluginEditor.h"

#include "BinaryData.h"
#include "look/CanvasGeometry.h"

namespace
{
    constexpr std::array<const char*, 4> fillingControlIds { ParameterIds::fill1, ParameterIds::fill2,
                                                             ParameterIds::fill3, ParameterIds::fill4 };

    // Everything is laid out and painted on the background picture's own grid, then scaled.
    constexpr auto canvasWidth = (float) CanvasGeometry::width;
    constexpr auto canvasHeight = (float) CanvasGeometry::height;

    constexpr int meterTickMs = 33;

    constexpr float meterFallPerTick = 0.86f;
    constexpr int meterHoldTicksAfterPeak = 36;
    constexpr float meterHoldFallPerTick = 0.94f;
    constexpr int meterClipTicksAfterPeak = 45;
    constexpr float meterClipLevel = 0.999f;
    constexpr float meterSilence = 0.001f;
    constexpr int meterSegments = 28;

    /** Where a level sits on a meter bar spanning -60 dB to 0 dB, as a fraction 0..1. */
    float meterFraction (float gain)
    {
        const auto decibelsAboveFloor = gain > 0.0f ? juce::jmax (20.0f * std::log10 (gain), -60.0f) + 60.0f
                                                    : 0.0f;
        return juce::jlimit (0.0f, 1.0f, decibelsAboveFloor / 60.0f);
    }

    juce::Colour meterSegmentColour (float position)
    {
        if (position > 0.9f)  return juce::Colour (0xfff53a30);
        if (position > 0.7f)  return juce::Colour (0xfff8cf34);
        return juce::Colour (0xff40dc5b);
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
      diceButton (juce::String (juce::CharPointer_UTF8 ("\xe2\x9a\x84  chef's choice")))
{
    setLookAndFeel (&editorLookAndFeel);

    setResizable (true, true);
    setResizeLimits (CanvasGeometry::minimumWidth, CanvasGeometry::minimumHeight, CanvasGeometry::width, CanvasGeometry::height);
    getConstrainer()->setFixedAspectRatio ((double) canvasWidth / (double) canvasHeight);
    setSize (CanvasGeometry::openingWidth, CanvasGeometry::openingHeight);

    auto& tree = audioProcessor.getValueTreeState();

    // Type boxes: both bread boxes show the one breadType value.
    breadOneTypeBox.addItemList (breadTypeNames(), 1);
    breadTwoTypeBox.addItemList (breadTypeNames(), 1);
    breadTwoTypeBox.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (breadTwoTypeBox);
    breadTwoTypeAttachment = std::make_unique<ComboBoxAttachment> (tree, ParameterIds::breadType, breadTwoTypeBox);

    fillingTypeBox.addItemList (fillingTypeNames(), 1);
    breadOneTypeBox.setComponentID ("breadDisplay");
    breadTwoTypeBox.setComponentID ("breadDisplay");
    fillingTypeBox.setComponentID ("fillingDisplay");

    for (auto* box : { &breadOneTypeBox, &fillingTypeBox })
    {
        box->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*box);
    }

    breadOneTypeAttachment = std::make_unique<ComboBoxAttachment> (tree, ParameterIds::breadType, breadOneTypeBox);
    fillingTypeAttachment = std::make_unique<ComboBoxAttachment> (tree, ParameterIds::fillingType, fillingTypeBox);

    // Bread knobs: light text boxes on the bread plates.
    for (size_t i = 0; i < leftKnobs.size(); ++i)
    {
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
        knob.setColour (juce::Slider::rotarySliderFillColourId, Palette::amber);
        initialiseKnob (knob, fillKnobLabels[i], {});
        knob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
        knob.setColour (juce::Slider::textBoxBackgroundColourId, Palette::charcoal.withAlpha ((juce::uint8) 0xcc));
        fillKnobLabels[i].setColour (juce::Label::textColourId, Palette::cream);

        fillAttachments[i] = std::make_unique<SliderAttachment> (tree, fillingControlIds[i], knob);
    }

    toastKnob.setColour (juce::Slider::rotarySliderFillColourId, Palette::amber);
    initialiseKnob (toastKnob, toastLabel, "toast");
    initialiseKnob (biteKnob, biteLabel, "bite");
    initialiseKnob (outputKnob, outputLabel, "output");

    for (auto* caption : { &toastLabel, &biteLabel, &outputLabel })
        caption->setColour (juce::Label::textColourId, Palette::cream);

    toastAttachment = std::make_unique<SliderAttachment> (tree, ParameterIds::toast, toastKnob);
    biteAttachment = std::make_unique<SliderAttachment> (tree, ParameterIds::bite, biteKnob);
    outputAttachment = std::make_unique<SliderAttachment> (tree, ParameterIds::output, outputKnob);

    outputKnob.setDoubleClickReturnValue (true, 0.0);
    outputKnob.setNumDecimalPlacesToDisplay (1);
    outputKnob.setTextValueSuffix (" dB");

    // Buttons. The die is drawn by the look-and-feel: the dice button keeps its name but shows no text.
    diceButton.setButtonText ({});
    diceButton.setComponentID ("recipeDice");

    const std::pair<juce::TextButton*, const char*> buttonTexts[] {
        { &copyTwoToOneButton, "copy 2 > 1" },
        { &linkButton, "link" },
        { &mirrorButton, "mirror" },
        { &freeButton, "free" },
        { &copyOneToTwoButton, "copy 1 > 2" },
        { &swapButton, "swap" },
        { &diceButton, nullptr },
        { &previousPresetButton, "\xe2\x80\xb9" },
        { &nextPresetButton, "\xe2\x80\xba" },
        { &saveButton, "save" },
        { &loadButton, "load" },
    };

    for (const auto& [button, text] : buttonTexts)
    {
        if (text != nullptr)
            button->setButtonText (juce::String (juce::CharPointer_UTF8 (text)));

        button->setColour (juce::TextButton::textColourOffId, Palette::cream);
        button->setColour (juce::TextButton::textColourOnId, Palette::cream);
        addAndMakeVisible (*button);
    }

    for (auto* modeButton : { &linkButton, &mirrorButton, &freeButton })
        modeButton->setClickingTogglesState (true);

    copyTwoToOneButton.setTooltip ("Copy Bread 2 settings to Bread 1, then switch to Free mode");
    copyOneToTwoButton.setTooltip ("Copy Bread 1 settings to Bread 2, then switch to Free mode");
    swapButton.setTooltip ("Swap Bread 1 and Bread 2 settings, then switch to Free mode");
    linkButton.setTooltip ("Bread 2 follows Bread 1 exactly");
    mirrorButton.setTooltip ("Bread 2 mirrors Bread 1");
    freeButton.setTooltip ("Adjust both Bread sections independently");
    diceButton.setTooltip ("Randomise recipe");

    copyTwoToOneButton.onClick = [this] { copyBreadTwoToOne(); };
    copyOneToTwoButton.onClick = [this] { copyBreadOneToTwo(); };
    swapButton.onClick = [this] { swapBreads(); };
    linkButton.onClick = [this] { setBreadMode (0); };
    mirrorButton.onClick = [this] { setBreadMode (1); };
    freeButton.onClick = [this] { setBreadMode (2); };
    diceButton.onClick = [this] { randomiseRecipe(); };
    previousPresetButton.onClick = [this] { choosePreset (-1); };
    nextPresetButton.onClick = [this] { choosePreset (+1); };
    saveButton.onClick = [this] { openSaveDialog(); };
    loadButton.onClick = [this] { openLoadDialog(); };

    // The recipe box: the factory recipes, and free text for anything else.
    presetBox.setJustificationType (juce::Justification::centred);
    presetBox.setColour (juce::ComboBox::textColourId, Palette::cream);

    for (size_t i = 0; i < factoryPresets.size(); ++i)
        presetBox.addItem (factoryPresets[i].name, (int) i + 1);

    presetBox.setEditableText (false);
    presetBox.onChange = [this] { presetBoxChanged(); };

    presetIndex = audioProcessor.getCurrentProgram();
    // The program name is the recipe's name, or empty outside the sixteen.
    presetBox.setText (audioProcessor.getProgramName (presetIndex), juce::dontSendNotification);
    addAndMakeVisible (presetBox);

    // Handlers go on last, so the attachments' first updates call none of them.
    breadOneTypeBox.onChange = [this] { updateControlNames(); };
    fillingTypeBox.onChange = [this] { updateControlNames(); };

    updateControlNames();
    resized();
    startTimer (meterTickMs);
}

VortelinAudioProcessorEditor::~VortelinAudioProcessorEditor()
{
    stopTimer();
    setLookAndFeel (nullptr);
}

void VortelinAudioProcessorEditor::initialiseKnob (juce::Slider& knob, juce::Label& caption, const juce::String& text)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 62, 17);
    knob.setDoubleClickReturnValue (true, 0.5);
    knob.setNumDecimalPlacesToDisplay (2);
    addAndMakeVisible (knob);

    caption.setText (text, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setColour (juce::Label::textColourId, Palette::charcoal);
    caption.setFont (plainFont (15.0f));
    addAndMakeVisible (caption);
}

void VortelinAudioProcessorEditor::updateControlNames()
{
    const auto breadType = (BreadType) juce::jlimit (0, numBreadTypes - 1, breadOneTypeBox.getSelectedItemIndex());
    const auto fillingType = (FillingType) juce::jlimit (0, numFillingTypes - 1, fillingTypeBox.getSelectedItemIndex());

    for (size_t k = 0; k < 3; ++k)
    {
        leftKnobLabels[k].setText (breadCaption (breadType, k), juce::dontSendNotification);
        rightKnobLabels[k].setText (breadCaption (breadType, k), juce::dontSendNotification);
    }

    for (size_t k = 0; k < 4; ++k)
        fillKnobLabels[k].setText (fillingCaption (fillingType, k), juce::dontSendNotification);
}

//==============================================================================
void VortelinAudioProcessorEditor::resized()
{
    const auto sx = (float) getWidth() / canvasWidth;
    const auto sy = (float) getHeight() / canvasHeight;

    const auto place = [sx, sy] (juce::Component& child, juce::Rectangle<int> box)
    {
        child.setBounds (juce::roundToInt (sx * (float) box.getX()), juce::roundToInt (sy * (float) box.getY()),
                         juce::roundToInt (sx * (float) box.getWidth()), juce::roundToInt (sy * (float) box.getHeight()));
    };

    const auto placeKnob = [&place] (juce::Slider& knob, juce::Label& caption, int column)
    {
        place (knob, CanvasGeometry::plateKnob (column));
        place (caption, CanvasGeometry::plateKnobCaption (column));
    };

    place (breadOneTypeBox, CanvasGeometry::breadOneTypeBox);
    place (breadTwoTypeBox, CanvasGeometry::breadTwoTypeBox);
    place (fillingTypeBox, CanvasGeometry::fillingTypeBox);

    for (size_t i = 0; i < leftKnobs.size(); ++i)
    {
        placeKnob (leftKnobs[i], leftKnobLabels[i], CanvasGeometry::breadOneKnobColumns[i]);
        placeKnob (rightKnobs[i], rightKnobLabels[i], CanvasGeometry::breadTwoKnobColumns[i]);
    }

    for (size_t i = 0; i < fillKnobs.size(); ++i)
        placeKnob (fillKnobs[i], fillKnobLabels[i], CanvasGeometry::fillingKnobColumns[i]);

    place (copyTwoToOneButton, CanvasGeometry::copyTwoToOneButton);
    place (linkButton, CanvasGeometry::linkButton);
    place (mirrorButton, CanvasGeometry::mirrorButton);
    place (freeButton, CanvasGeometry::freeButton);
    place (copyOneToTwoButton, CanvasGeometry::copyOneToTwoButton);
    place (swapButton, CanvasGeometry::swapButton);

    place (diceButton, CanvasGeometry::diceButton);
    place (previousPresetButton, CanvasGeometry::previousRecipeButton);
    place (presetBox, CanvasGeometry::recipeBox);
    place (nextPresetButton, CanvasGeometry::nextRecipeButton);
    place (saveButton, CanvasGeometry::saveButton);
    place (loadButton, CanvasGeometry::loadButton);

    place (toastKnob, CanvasGeometry::toastKnob);
    place (toastLabel, CanvasGeometry::toastCaption);
    place (biteKnob, CanvasGeometry::biteKnob);
    place (biteLabel, CanvasGeometry::biteCaption);
    place (outputKnob, CanvasGeometry::outputBar);
    outputKnob.setSliderStyle (juce::Slider::LinearHorizontal);
    place (outputLabel, CanvasGeometry::outputCaption);

    for (auto* knob : { &toastKnob, &biteKnob, &outputKnob })
        knob->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 64, 17);

    outputKnob.setTextBoxStyle (juce::Slider::TextBoxRight, false, 68, 22);
}

//==============================================================================
const juce::Image& VortelinAudioProcessorEditor::BackgroundLayer::get (const juce::Image& newPicture, int width, int height)
{
    if (newPicture != picture || layer.getWidth() != width || layer.getHeight() != height)
    {
        picture = newPicture;
        layer = juce::Image (juce::Image::RGB, juce::jmax (1, width), juce::jmax (1, height), false);

        juce::Graphics g (layer);
        g.fillAll (Palette::charcoal);

        if (picture.isValid())
            g.drawImage (picture, layer.getBounds().toFloat());
    }

    return layer;
}

void VortelinAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Laid down at the display's pixel size, the layer then draws without a second resampling.
    const auto bounds = getLocalBounds().toFloat();
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    g.drawImage (backgroundLayer.get (backgroundImage,
                                      juce::roundToInt (bounds.getWidth() * pixelScale),
                                      juce::roundToInt (bounds.getHeight() * pixelScale)),
                 bounds);

    const auto sx = (float) getWidth() / canvasWidth;
    const auto sy = (float) getHeight() / canvasHeight;
    const auto onCanvas = [sx, sy] (juce::Rectangle<float> area)
    {
        return juce::Rectangle<float> (area.getX() * sx, area.getY() * sy, area.getWidth() * sx, area.getHeight() * sy);
    };

    if (logoImage.isValid())
    {
        const auto w = (float) logoImage.getWidth();
        const auto h = (float) logoImage.getHeight();
        const auto wordmark = logoImage.getClippedImage ({ juce::roundToInt (0.15f * w), juce::roundToInt (0.25f * h),
                                                           juce::roundToInt (0.70f * w), juce::roundToInt (0.46f * h) });
        g.drawImage (wordmark, onCanvas (CanvasGeometry::logo), juce::RectanglePlacement::centred);
    }

    struct CanvasText
    {
        const char* text;
        juce::Colour colour;
        float fontHeight;
        juce::Rectangle<float> area;
    };

    static constexpr const char* meterScale = "-60        -36        -24        -12        0";
    static const CanvasText titles[] {
        { "t h e   v o r t e l i n", Palette::cream, 37.0f, CanvasGeometry::titleText },
        { "l a y e r s  m a k e  b e t t e r  m u s i c", Palette::cream, 15.0f, CanvasGeometry::sloganText },
        { "bread 1", Palette::charcoal, 32.0f, CanvasGeometry::breadOneTitle },
        { "filling", Palette::cream, 32.0f, CanvasGeometry::fillingTitle },
        { "bread 2", Palette::charcoal, 32.0f, CanvasGeometry::breadTwoTitle },
        { "chef's choice", Palette::cream, 17.0f, CanvasGeometry::chefsChoiceText },
        { "sound between the slices", Palette::cream.withAlpha ((juce::uint8) 0xb2), 16.0f, CanvasGeometry::footerText },
        { "v" JucePlugin_VersionString, Palette::cream.withAlpha ((juce::uint8) 0xb2), 14.0f, CanvasGeometry::versionText },
    };
    static const CanvasText meterScales[] {
        { meterScale, Palette::cream, 13.0f, CanvasGeometry::inputMeterScale },
        { meterScale, Palette::cream, 13.0f, CanvasGeometry::outputMeterScale },
    };

    const auto drawTexts = [&] (const auto& texts)
    {
        for (const auto& text : texts)
        {
            g.setColour (text.colour);
            g.setFont (plainFont (text.fontHeight * sy));
            g.drawText (text.text, onCanvas (text.area), juce::Justification::centred, true);
        }
    };

    drawTexts (titles);

    const auto& rule = CanvasGeometry::lowerRule;
    g.setColour (Palette::cream.withAlpha ((juce::uint8) 0x40));
    g.drawLine (rule.getStartX() * sx, rule.getStartY() * sy, rule.getEndX() * sx, rule.getEndY() * sy, 1.0f);

    drawMeter (g, onCanvas (CanvasGeometry::inputMeter), 0, "in");
    drawMeter (g, onCanvas (CanvasGeometry::outputMeter), 2, "out");

    drawTexts (meterScales);
}

void VortelinAudioProcessorEditor::drawMeter (juce::Graphics& g, juce::Rectangle<float> area,
                                              int firstChannel, const juce::String& caption)
{
    const auto k = (float) getWidth() / canvasWidth;
    const auto m0 = (size_t) firstChannel;

    g.setColour (juce::Colour (0xe0000000));
    g.fillRoundedRectangle (area, 5.0f);
    g.setColour (Palette::cream.withAlpha ((juce::uint8) 0x3d));
    g.drawRoundedRectangle (area, 5.0f, 1.0f);

    area = area.reduced (6.0f * k, 5.0f * k);
    g.setFont (plainFont (12.0f * k));

    const auto header = area.removeFromTop (17.0f * k);
    g.setColour (Palette::cream);
    g.drawText (caption, header, juce::Justification::centredLeft, true);
    g.drawText (meterReadout (juce::jmax (meterHolds[m0], meterHolds[m0 + 1])), header,
                juce::Justification::centredRight, true);

    for (size_t c = 0; c < 2; ++c)
    {
        const auto m = m0 + c;
        auto row = area.removeFromTop (area.getHeight() / (float) (2 - c)).reduced (0.0f, 2.0f * k);

        g.setColour (Palette::cream.withAlpha ((juce::uint8) 0xb2));
        g.drawText (c == 0 ? "L" : "R", row.removeFromLeft (16.0f * k), juce::Justification::centredLeft, true);

        const auto bar = row;
        const auto level = meterFraction (meterLevels[m]);

        for (int i = 0; i < meterSegments; ++i)
        {
            const auto t = (float) i / (float) meterSegments;
            const auto colour = meterSegmentColour (t);
            const juce::Rectangle<float> segment (bar.getX() + bar.getWidth() * t, bar.getY(),
                                                  bar.getWidth() / (float) meterSegments - 1.5f * k, bar.getHeight());

            if (level > t)
            {
                g.setColour (colour.withAlpha ((juce::uint8) 0x24));
                g.fillRoundedRectangle (segment.expanded (k), 2.0f * k);
                g.setColour (colour.withAlpha ((juce::uint8) 0xf2));
                g.fillRect (segment);
            }
            else
            {
                g.setColour (colour.withAlpha ((juce::uint8) 0x21));
                g.fillRect (segment);
            }
        }

        if (meterHolds[m] > meterSilence)
        {
            const auto markerWidth = 2.0f * k;
            const auto x = bar.getX() + juce::jmin (meterFraction (meterHolds[m]) * bar.getWidth(),
                                                    bar.getWidth() - markerWidth);
            g.setColour (meterClipTicks[m] > 0 ? juce::Colours::orangered : Palette::cream);
            g.fillRect (juce::Rectangle<float> (x, bar.getY(), markerWidth, bar.getHeight()));
        }
    }
}

juce::String VortelinAudioProcessorEditor::meterReadout (float gain)
{
    if (gain < meterSilence)
        return "-inf dB";

    return juce::String (juce::Decibels::gainToDecibels (gain, -100.0f), 1) + " dB";
}

void VortelinAudioProcessorEditor::timerCallback()
{
    auto& meterPeaks = audioProcessor.getMeterPeaks();
    std::atomic<float>* const peaks[] { &meterPeaks.inputLeft, &meterPeaks.inputRight,
                                        &meterPeaks.outputLeft, &meterPeaks.outputRight };

    for (size_t m = 0; m < meterLevels.size(); ++m)
    {
        const auto peak = MeterPeaks::take (*peaks[m]);

        meterLevels[m] = juce::jmax (meterLevels[m] * meterFallPerTick, peak);

        if (peak >= meterHolds[m])
        {
            meterHolds[m] = peak;
            meterHoldTicks[m] = meterHoldTicksAfterPeak;
        }
        else if (meterHoldTicks[m] > 0)
        {
            --meterHoldTicks[m];
        }
        else
        {
            meterHolds[m] *= meterHoldFallPerTick;
        }

        if (peak >= meterClipLevel)
            meterClipTicks[m] = meterClipTicksAfterPeak;
        else if (meterClipTicks[m] > 0)
            --meterClipTicks[m];
    }

    const auto mode = juce::roundToInt (audioProcessor.getValueTreeState().getRawParameterValue (ParameterIds::breadMode)->load());

    linkButton.setToggleState (mode == 0, juce::dontSendNotification);
    mirrorButton.setToggleState (mode == 1, juce::dontSendNotification);
    freeButton.setToggleState (mode == 2, juce::dontSendNotification);

    for (auto& knob : rightKnobs)
    {
        knob.setEnabled (mode == 2);
        knob.setAlpha (mode == 2 ? 1.0f : 0.8f);
    }

    repaint();
}
