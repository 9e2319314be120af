/*
 * Each test drives a real editor over a real processor without a running message loop: buttons are
 * pressed with direct mouse calls, parameters are set through the value tree state, the meter
 * timer is run by calling its callback, and frames are painted into an image. The helpers in the
 * anonymous namespace collect the fifteen attached sliders, join a row of captions into one string
 * and reduce a pixel to a brightness. The tests cover sizing limits, box items, button texts,
 * two-way parameter attachments, captions that follow the chosen type, the canvas layout, meter
 * ballistics tick by tick, painted pixels, bread-mode changes from every source, and closing the
 * editor. Meter tests rely on a set order: store a peak in the processor's meter peaks, tick, then
 * read the meter's channel state or paint.
 */
#include "EditorFixture.h"
#include "ParameterRecorder.h"
#include "PendingMessages.h"

#include <CanvasGeometry.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <thread>

namespace
{
    using Editor = VortelinAudioProcessorEditor;

    using EditorTest = EditorFixture;

    namespace Canvas = CanvasGeometry;

    // Picks caption boxes out of canvasLayout(): a place is a caption when its child is a
    // juce::Label, found with dynamic_cast, so every other kind of child yields false.
    bool isCaption (const Editor::CanvasPlace& place)
    {
        return dynamic_cast<juce::Label*> (place.child) != nullptr;
    }

    /** The fifteen sliders with the parameters they are attached to. */
    std::vector<std::pair<juce::Slider*, juce::String>> attachedSliders (Editor& e)
    {
        // Pairs run left1, right1, left2, right2, left3, right3, fill1 to fill4, toast, bite,
        // output: 6 + 4 + 3 = 15 sliders. Tests handle the "output" id specially, because its
        // range is in decibels and its style differs.
        std::vector<std::pair<juce::Slider*, juce::String>> sliders;

        // The array index is 0-based but parameter ids start at 1, hence i + 1.
        for (size_t i = 0; i < 3; ++i)
        {
            sliders.push_back ({ &e.leftKnobs[i], "left" + juce::String (i + 1) });
            sliders.push_back ({ &e.rightKnobs[i], "right" + juce::String (i + 1) });
        }

        for (size_t i = 0; i < 4; ++i)
            sliders.push_back ({ &e.fillKnobs[i], "fill" + juce::String (i + 1) });

        sliders.push_back ({ &e.toastKnob, "toast" });
        sliders.push_back ({ &e.biteKnob, "bite" });
        sliders.push_back ({ &e.outputKnob, "output" });
        return sliders;
    }

    /** A row of captions as one text, such as "rate, depth, mix". */
    template <size_t size>
    juce::String captionsOf (const std::array<juce::Label, size>& labels)
    {
        // Templated on the array size so that the three-label bread rows and the four-label
        // filling row share one helper.
        juce::StringArray texts;

        for (const auto& label : labels)
            texts.add (label.getText());

        return texts.joinIntoString (", ");
    }

    int brightness (juce::Colour c)
    {
        // The strongest of the three channels, from 0 to 255; alpha is ignored. The paint tests
        // read above 180 as lit and below 100 as dark.
        return juce::jmax ((int) c.getRed(), (int) c.getGreen(), (int) c.getBlue());
    }
}

//==============================================================================
TEST_F (EditorTest, OpensAtItsDefaultSizeAndResizesOnlyWithinItsLimitsAtTheFixedAspectRatio)
{
    EXPECT_EQ (editor->getWidth(), Canvas::openingWidth);
    EXPECT_EQ (editor->getHeight(), Canvas::openingHeight);
    EXPECT_TRUE (editor->isResizable());
    EXPECT_NE (editor->resizableCorner, nullptr);

    // ASSERT rather than EXPECT, since every check after it dereferences the constrainer.
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), Canvas::minimumWidth);
    EXPECT_EQ (constrainer->getMinimumHeight(), Canvas::minimumHeight);
    EXPECT_EQ (constrainer->getMaximumWidth(), Canvas::width);
    EXPECT_EQ (constrainer->getMaximumHeight(), Canvas::height);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), (double) Canvas::width / Canvas::height);

    // A 4000 x 4000 screen is too large to clip any request, so only the constrainer's limits
    // shape the result. The four flags stretch only the bottom and right edges, as a drag on the
    // resizing corner does.
    const juce::Rectangle<int> screen (0, 0, 4000, 4000);
    // One request above the maximum, one below the minimum, and one at the wrong aspect ratio.
    const struct { int width, height; } requests[] { { 3000, 2000 }, { 500, 300 }, { 1400, 700 } };

    for (const auto& request : requests)
    {
        auto bounds = juce::Rectangle<int> (request.width, request.height);
        constrainer->checkBounds (bounds, editor->getBounds(), screen, false, false, true, true);

        EXPECT_GE (bounds.getWidth(), Canvas::minimumWidth);
        EXPECT_LE (bounds.getWidth(), Canvas::width);
        EXPECT_GE (bounds.getHeight(), Canvas::minimumHeight);
        EXPECT_LE (bounds.getHeight(), Canvas::height);
        // Whole pixels: the ratio holds to within one pixel of the height.
        EXPECT_NEAR (bounds.getWidth() * (double) Canvas::height / Canvas::width, bounds.getHeight(), 1.0)
            << request.width << " x " << request.height;
    }

    // The timer runs at 33 ms, the period the fixture's tick() stands in for.
    EXPECT_TRUE (editor->isTimerRunning());
    EXPECT_EQ (editor->getTimerInterval(), 33);
}

TEST_F (EditorTest, TypeBoxesAndRecipeBoxHoldTheirItemsAndComponentIds)
{
    // Both bread boxes share the "breadDisplay" component id, while the recipe box has none.
    EXPECT_EQ (editor->breadOneTypeBox.getComponentID(), "breadDisplay");
    EXPECT_EQ (editor->breadTwoTypeBox.getComponentID(), "breadDisplay");
    EXPECT_EQ (editor->fillingTypeBox.getComponentID(), "fillingDisplay");
    EXPECT_EQ (editor->diceButton.getComponentID(), "recipeDice");
    EXPECT_EQ (editor->presetBox.getComponentID(), "");

    const std::pair<juce::ComboBox*, juce::StringArray> typeBoxes[] {
        { &editor->breadOneTypeBox, breadTypeNames() },
        { &editor->breadTwoTypeBox, breadTypeNames() },
        { &editor->fillingTypeBox, fillingTypeNames() },
    };

    // Each type box holds its names list in order, with ids offset by one, since a ComboBox item
    // id of 0 would mean "nothing selected".
    for (const auto& [box, names] : typeBoxes)
    {
        ASSERT_EQ (box->getNumItems(), names.size());

        for (int i = 0; i < names.size(); ++i)
        {
            EXPECT_EQ (box->getItemText (i), names[i]);
            EXPECT_EQ (box->getItemId (i), i + 1);
        }

        EXPECT_EQ (box->getJustificationType().getFlags(), juce::Justification::centred);
    }

    // One item for each of the sixteen factory presets, in the order of factoryPresets.
    ASSERT_EQ (editor->presetBox.getNumItems(), 16);

    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (editor->presetBox.getItemText (i), factoryPresets[(size_t) i].name);
        EXPECT_EQ (editor->presetBox.getItemId (i), i + 1);
    }

    EXPECT_FALSE (editor->presetBox.isTextEditable());
    // A fresh processor is on preset 0, whose name the read-only box shows.
    EXPECT_EQ (editor->presetBox.getText(), "soft centre");
    EXPECT_EQ (editor->presetIndex, 0);
}

TEST_F (EditorTest, RecipeBoxStartsFromTheProcessorsCurrentRecipe)
{
    // The processor moves to preset 10 before the editor is rebuilt, so the new editor must read
    // the current recipe at construction; the selected id is 10 + 1.
    processor.applyPreset (10);
    editor = std::make_unique<Editor> (processor);
    EXPECT_EQ (editor->presetBox.getText(), "quiet deli");
    EXPECT_EQ (editor->presetBox.getSelectedId(), 11);
    EXPECT_EQ (editor->presetIndex, 10);
}

TEST_F (EditorTest, ButtonsCarryTheirTextsTooltipsAndToggling)
{
    // Only the three mode buttons toggle on a click; the copy, swap, dice and preset buttons act
    // on each click without keeping a state.
    const struct { juce::TextButton* button; const char* text; const char* tooltip; bool toggles; } buttons[] {
        { &editor->copyTwoToOneButton, "copy 2 > 1", "Copy Bread 2 settings to Bread 1, then switch to Free mode", false },
        { &editor->modeButtons.linkButton, "link", "Bread 2 follows Bread 1 exactly", true },
        { &editor->modeButtons.mirrorButton, "mirror", "Bread 2 mirrors Bread 1", true },
        { &editor->modeButtons.freeButton, "free", "Adjust both Bread sections independently", true },
        { &editor->copyOneToTwoButton, "copy 1 > 2", "Copy Bread 1 settings to Bread 2, then switch to Free mode", false },
        { &editor->swapButton, "swap", "Swap Bread 1 and Bread 2 settings, then switch to Free mode", false },
        { &editor->diceButton, "", "Randomise recipe", false },
        { &editor->previousPresetButton, "\xe2\x80\xb9", "", false },
        { &editor->nextPresetButton, "\xe2\x80\xba", "", false },
        { &editor->saveButton, "save", "", false },
        { &editor->loadButton, "load", "", false },
    };

    for (const auto& b : buttons)
    {
        // The texts are read as UTF-8 so that multi-byte literals compare as characters rather
        // than as bytes.
        const auto text = juce::String (juce::CharPointer_UTF8 (b.text));
        EXPECT_EQ (b.button->getButtonText(), text);
        EXPECT_EQ (b.button->getTooltip(), b.tooltip) << text;
        EXPECT_EQ (b.button->getClickingTogglesState(), b.toggles) << text;
        EXPECT_EQ (b.button->findColour (juce::TextButton::textColourOffId), Palette::cream) << text;
        EXPECT_EQ (b.button->findColour (juce::TextButton::textColourOnId), Palette::cream) << text;
        EXPECT_TRUE (b.button->isVisible()) << text;
    }

    // The die shows no text of its own but keeps its name.
    EXPECT_EQ (editor->diceButton.getName(), juce::String (juce::CharPointer_UTF8 ("\xe2\x9a\x84  chef's choice")));
}

TEST_F (EditorTest, ButtonsRunTheirActions)
{
    // Starting from preset 0 means that two clicks on "next" land on index 2.
    processor.applyPreset (0);

    click (editor->nextPresetButton);
    click (editor->nextPresetButton);
    EXPECT_EQ (editor->presetIndex, 2);
    EXPECT_EQ (processor.getCurrentProgram(), 2);
    EXPECT_EQ (editor->presetBox.getText(), "inside out");

    click (editor->previousPresetButton);
    // The mode click that follows "previous" must change breadMode to 2 without moving presetIndex
    // from 1.
    click (editor->modeButtons.freeButton);
    EXPECT_EQ (editor->presetIndex, 1);
    EXPECT_EQ (juce::roundToInt (plainValue ("breadMode")), 2);
}

//==============================================================================
TEST_F (EditorTest, ControlsFollowTheParametersAndWriteThem)
{
    // Each slider is checked both ways: a host write must move the control, then a control change
    // must write the plain parameter value.
    for (const auto& [slider, id] : attachedSliders (*editor))
    {
        auto* parameter = processor.getValueTreeState().getParameter (id);
        // Knob parameters take plain values such as 0.25 and 0.75; the output takes decibels such
        // as -7.5 and 3.
        const auto target = id == "output" ? -7.5f : 0.25f;

        // setValueNotifyingHost takes a normalised value, so the plain target goes through
        // convertTo0to1 first.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (target));
        EXPECT_FLOAT_EQ ((float) slider->getValue(), target) << id;

        const auto fromControl = id == "output" ? 3.0 : 0.75;
        // With a synchronous notification, the attachment writes the parameter before the next
        // line reads it.
        slider->setValue (fromControl, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (plainValue (id), (float) fromControl) << id;
    }

    // Both bread boxes are attached to the same "breadType" parameter, so a write through either
    // one shows in both.
    const std::pair<juce::ComboBox*, juce::String> boxes[] {
        { &editor->breadOneTypeBox, "breadType" },
        { &editor->breadTwoTypeBox, "breadType" },
        { &editor->fillingTypeBox, "fillingType" },
    };

    for (const auto& [box, id] : boxes)
    {
        // A choice parameter's plain value is the item index: plain 3 selects index 3, which is
        // item id 4.
        setPlainValue (id, 3.0f);
        EXPECT_EQ (box->getSelectedItemIndex(), 3) << id;

        box->setSelectedItemIndex (7, juce::sendNotificationSync);
        EXPECT_EQ (juce::roundToInt (plainValue (id)), 7) << id;
    }

    // After both loops the two bread boxes still agree, because they share one parameter.
    EXPECT_EQ (editor->breadOneTypeBox.getSelectedItemIndex(), editor->breadTwoTypeBox.getSelectedItemIndex());
}

TEST_F (EditorTest, CaptionsFollowTheTypeChosenInEitherBreadBoxAndTheFillingBox)
{
    // Default captions before any type has been chosen.
    EXPECT_EQ (captionsOf (editor->leftKnobLabels), "cut, shape, amount");
    EXPECT_EQ (captionsOf (editor->rightKnobLabels), "cut, shape, amount");
    EXPECT_EQ (captionsOf (editor->fillKnobLabels), "grain, motion, feedback, amount");

    // The boxes alternate, so each choice must reach both bread boxes and both caption rows,
    // whichever box made the change.
    const struct { juce::ComboBox* box; const char* type; const char* captions; } choices[] {
        { &editor->breadOneTypeBox, "chorus", "rate, depth, mix" },
        { &editor->breadTwoTypeBox, "echo", "time, feedback, mix" },
        { &editor->breadTwoTypeBox, "chorus", "rate, depth, mix" },
        { &editor->breadOneTypeBox, "ring mod", "frequency, shape, amount" },
        { &editor->breadTwoTypeBox, "orbit", "rate, depth, amount" },
    };

    for (const auto& choice : choices)
    {
        // indexOf gives the item index into the same list the box was filled from.
        choice.box->setSelectedItemIndex (breadTypeNames().indexOf (choice.type),
                                          juce::sendNotificationSync);

        EXPECT_EQ (editor->breadOneTypeBox.getText(), choice.type);
        EXPECT_EQ (editor->breadTwoTypeBox.getText(), choice.type);
        EXPECT_EQ (captionsOf (editor->leftKnobLabels), choice.captions) << choice.type;
        EXPECT_EQ (captionsOf (editor->rightKnobLabels), choice.captions) << choice.type;
    }

    editor->fillingTypeBox.setSelectedItemIndex (fillingTypeNames().indexOf ("reverb"),
                                                 juce::sendNotificationSync);
    EXPECT_EQ (captionsOf (editor->fillKnobLabels), "space, damping, width, amount");

    // A host change reaches the captions through the attachment too.
    setPlainValue ("fillingType", (float) fillingTypeNames().indexOf ("wavefold"));
    // The caption row follows a parameter write that the editor did not itself start.
    EXPECT_EQ (captionsOf (editor->fillKnobLabels), "folds, symmetry, tone, amount");
}

TEST_F (EditorTest, CaptionsHaveTheirColoursAndTheBreadKnobsTheirLightTextBoxes)
{
    // Only the bread knobs get these light text boxes; the filling knobs are checked below with a
    // dark box and white text.
    for (size_t i = 0; i < 3; ++i)
    {
        for (auto* knob : { &editor->leftKnobs[i], &editor->rightKnobs[i] })
        {
            EXPECT_EQ (knob->findColour (juce::Slider::textBoxTextColourId), juce::Colours::black);
            EXPECT_EQ (knob->findColour (juce::Slider::textBoxBackgroundColourId), juce::Colour (0xd9f2e2c2));
            EXPECT_EQ (knob->findColour (juce::Slider::textBoxOutlineColourId), juce::Colour (0x59743a18));
        }

        EXPECT_EQ (editor->leftKnobLabels[i].findColour (juce::Label::textColourId), Palette::charcoal);
        EXPECT_EQ (editor->rightKnobLabels[i].findColour (juce::Label::textColourId), Palette::charcoal);
    }

    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (editor->fillKnobs[i].findColour (juce::Slider::rotarySliderFillColourId), Palette::amber);
        EXPECT_EQ (editor->fillKnobs[i].findColour (juce::Slider::textBoxTextColourId), juce::Colours::white);
        EXPECT_EQ (editor->fillKnobs[i].findColour (juce::Slider::textBoxBackgroundColourId), juce::Colour (0xcc141312));
        EXPECT_EQ (editor->fillKnobLabels[i].findColour (juce::Label::textColourId), Palette::cream);
    }

    EXPECT_EQ (editor->toastKnob.findColour (juce::Slider::rotarySliderFillColourId), Palette::amber);
    // Bite is the one finishing knob whose fill colour differs from toast's amber.
    EXPECT_NE (editor->biteKnob.findColour (juce::Slider::rotarySliderFillColourId), Palette::amber);

    const std::pair<juce::Label*, const char*> finishing[] {
        { &editor->toastLabel, "toast" }, { &editor->biteLabel, "bite" }, { &editor->outputLabel, "output" }
    };

    for (const auto& [label, text] : finishing)
    {
        EXPECT_EQ (label->getText(), text);
        EXPECT_EQ (label->findColour (juce::Label::textColourId), Palette::cream);
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), 15.0f);
    }
}

TEST_F (EditorTest, DoubleClickReturnsKnobsToTheMiddleAndTheOutputToZeroDecibelsInOneGesture)
{
    // Bread 2's knobs take the mouse only in free mode.
    setPlainValue ("breadMode", 2.0f);

    for (const auto& [slider, id] : attachedSliders (*editor))
    {
        // The return value is 0 dB for the output and the middle, 0.5, for every other knob.
        const auto home = id == "output" ? 0.0 : 0.5;
        EXPECT_TRUE (slider->isDoubleClickReturnEnabled()) << id;
        EXPECT_DOUBLE_EQ (slider->getDoubleClickReturnValue(), home) << id;

        // The slider is moved away from home first, so that the double click has a change to make.
        slider->setValue (id == "output" ? -12.0 : 0.9, juce::sendNotificationSync);

        // The recorder is created after the move so that it sees only the double click. Its events
        // must equal a single gesture on this id, which rules out extra gestures and writes to any
        // other parameter.
        ParameterRecorder recorder (processor);
        doubleClick (*slider);
        EXPECT_FLOAT_EQ (plainValue (id), (float) home) << id;
        EXPECT_EQ (recorder.events(), ParameterRecorder::gestureOn (id.toStdString())) << id;
    }
}

TEST_F (EditorTest, KnobsAreRotaryWithEditableTextBoxesAndTheOutputIsAHorizontalBar)
{
    for (const auto& [slider, id] : attachedSliders (*editor))
    {
        // The output bar is included here: every slider has an editable, visible text box.
        EXPECT_TRUE (slider->isTextBoxEditable()) << id;
        EXPECT_TRUE (slider->isVisible()) << id;

        if (id == "output")
            continue;

        const auto finishing = id == "toast" || id == "bite";
        EXPECT_EQ (slider->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag) << id;
        EXPECT_EQ (slider->getTextBoxPosition(), juce::Slider::TextBoxBelow) << id;
        // Toast and bite have 64-pixel text boxes; the ten knobs on the plates have 62-pixel ones.
        EXPECT_EQ (slider->getTextBoxWidth(), finishing ? 64 : 62) << id;
        EXPECT_EQ (slider->getTextBoxHeight(), 17) << id;
        EXPECT_EQ (slider->getNumDecimalPlacesToDisplay(), 2) << id;
    }

    auto& output = editor->outputKnob;
    EXPECT_EQ (output.getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (output.getTextBoxPosition(), juce::Slider::TextBoxRight);
    EXPECT_EQ (output.getTextBoxWidth(), 68);
    EXPECT_EQ (output.getTextBoxHeight(), 22);
    EXPECT_EQ (output.getNumDecimalPlacesToDisplay(), 1);
    EXPECT_EQ (output.getTextValueSuffix(), " dB");
    // One decimal place plus the " dB" suffix, so -3.5 reads back exactly.
    EXPECT_EQ (output.getTextFromValue (-3.5), "-3.5 dB");
}

//==============================================================================
TEST_F (EditorTest, LayoutPutsEveryChildOnItsCanvasPlaceAtEverySize)
{
    // At the canvas size one canvas unit is one pixel; smaller sizes scale each value on its own
    // and round halves to even.
    for (const auto& [width, height] : { std::pair { Canvas::width, Canvas::height },
                                         std::pair { Canvas::openingWidth, Canvas::openingHeight },
                                         std::pair { Canvas::minimumWidth, Canvas::minimumHeight } })
    {
        // setSize runs resized(), which re-places every child before the checks.
        editor->setSize (width, height);
        // The width and height scales are separate, so the aspect ratio does not have to hold
        // exactly for this formula.
        const auto sx = (float) width / (float) Canvas::width;
        const auto sy = (float) height / (float) Canvas::height;

        for (const auto& placed : editor->canvasLayout())
        {
            const auto& box = placed.box;
            // Width and height are scaled and rounded on their own rather than as right minus
            // left, so the right edge can differ by a pixel from a rounded scaled right edge.
            const juce::Rectangle<int> expected (juce::roundToInt (sx * (float) box.getX()), juce::roundToInt (sy * (float) box.getY()),
                                                 juce::roundToInt (sx * (float) box.getWidth()), juce::roundToInt (sy * (float) box.getHeight()));
            EXPECT_EQ (placed.child->getBounds(), expected) << width << " x " << height << ": " << box.toString();
        }
    }

    // Two hand-worked places: 116 x 0.75 = 87, 252 x 706 / 941 = 189.06; 561 x 1170 / 1672 = 392.57.
    editor->setSize (Canvas::openingWidth, Canvas::openingHeight);
    // The figures are worked out in the comment above; the y scale there is the opening height
    // over the canvas height.
    EXPECT_EQ (editor->breadOneTypeBox.getBounds(), juce::Rectangle<int> (87, 189, 220, 44));

    editor->setSize (Canvas::minimumWidth, Canvas::minimumHeight);
    EXPECT_EQ (editor->presetBox.getBounds(), juce::Rectangle<int> (393, 473, 220, 36));
}

TEST_F (EditorTest, EveryControlAndMeterLiesInsideTheCanvasAndNoTwoOverlap)
{
    // Boxes are compared in canvas units, so the check does not depend on the editor's current
    // size.
    const auto canvas = juce::Rectangle<int> (Canvas::width, Canvas::height);
    auto boxes = editor->canvasLayout();

    // The layout places every child but the meters, which follow their own frames, and the
    // resizing corner.
    const std::set<juce::Component*> placedElsewhere { &editor->inputMeter, &editor->outputMeter, editor->resizableCorner.get() };

    // Each child must be either in the layout or in placedElsewhere: XOR through EXPECT_NE, so
    // being in both or in neither fails.
    for (auto* child : editor->getChildren())
    {
        const auto placed = std::any_of (boxes.begin(), boxes.end(), [child] (const auto& p) { return p.child == child; });
        EXPECT_NE (placed, placedElsewhere.count (child) == 1) << child->getName();
    }

    // Together with the check above, this count rules out a child placed twice in the layout.
    ASSERT_EQ (boxes.size(), (size_t) editor->getNumChildComponents() - placedElsewhere.size());

    for (auto* meter : { &editor->inputMeter, &editor->outputMeter })
    {
        // The meters' frames are float rectangles; the smallest integer container rounds them
        // outwards, so the overlap test is never looser than the frame.
        const auto frame = meter == &editor->inputMeter ? Canvas::inputMeter : Canvas::outputMeter;
        boxes.push_back ({ meter, frame.getSmallestIntegerContainer() });
    }

    // Every pair is tested once. For integer rectangles, intersects allows two boxes to share an
    // edge but not any area.
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        EXPECT_TRUE (canvas.contains (boxes[i].box)) << boxes[i].box.toString();

        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE (boxes[i].box.intersects (boxes[j].box)) << boxes[i].box.toString() << " and " << boxes[j].box.toString();
    }
}

TEST_F (EditorTest, PlateCaptionsAndTitlesSitInsideTheArtworksCalmAreas)
{
    // Four fixed texts: the three section titles and the filling type box.
    std::vector<juce::Rectangle<float>> texts { Canvas::breadOneTitle, Canvas::fillingTitle, Canvas::breadTwoTitle,
                                                Canvas::fillingTypeBox.toFloat() };

    // Only captions on the plate caption row, matched by the y of plateKnobCaption (0), are added;
    // the test then expects ten of them.
    for (const auto& placed : editor->canvasLayout())
        if (isCaption (placed) && placed.box.getY() == Canvas::plateKnobCaption (0).getY())
            texts.push_back (placed.box.toFloat());

    ASSERT_EQ (texts.size(), 4u + 10u);

    // A text counts only when one single calm area, bread or jelly, contains the whole of it;
    // spanning two adjoining areas fails.
    const auto insideACalmArea = [] (juce::Rectangle<float> text)
    {
        const auto contains = [text] (const auto& area) { return area.contains (text); };
        return std::any_of (Canvas::breadCalmAreas.begin(), Canvas::breadCalmAreas.end(), contains)
            || std::any_of (Canvas::jellyCalmAreas.begin(), Canvas::jellyCalmAreas.end(), contains);
    };

    for (const auto& text : texts)
        EXPECT_TRUE (insideACalmArea (text)) << text.toString();
}

//==============================================================================
TEST_F (EditorTest, MetersRiseAtOnceAndFallByTheirFactorPerTick)
{
    // tick() takes the stored peak; a peak above the current level sets the level outright.
    processor.getMeterPeaks().outputLeft.store (1.0f);
    tick();
    EXPECT_FLOAT_EQ (editor->outputMeter.channels[0].level, 1.0f);
    EXPECT_EQ (processor.getMeterPeaks().outputLeft.load(), 0.0f);   // taken, not left for the next tick

    // With no new peak the level is multiplied by 0.86 each tick: after 5 ticks it is 0.86^5 ≈
    // 0.470, after 30 about 0.011.
    for (int n = 1; n <= 30; ++n)
    {
        tick();
        EXPECT_NEAR (editor->outputMeter.channels[0].level, std::pow (0.86f, (float) n), 1.0e-6f) << n;
    }

    // Only the channel that had the peak moved.
    EXPECT_EQ (editor->inputMeter.channels[0].level, 0.0f);
    EXPECT_EQ (editor->inputMeter.channels[1].level, 0.0f);
    EXPECT_EQ (editor->outputMeter.channels[1].level, 0.0f);

    // A new peak above the falling level takes over at once.
    processor.getMeterPeaks().outputLeft.store (0.4f);
    // After 30 ticks the level is about 0.011, so a peak of 0.4 is higher and replaces it at once
    // instead of being mixed in.
    tick();
    EXPECT_FLOAT_EQ (editor->outputMeter.channels[0].level, 0.4f);
}

TEST_F (EditorTest, PeakHoldStaysThirtySixTicksThenFallsAndClipLastsFortyFiveTicks)
{
    // A full-scale peak sets the hold to 1.0 with 36 ticks of hold, and it also starts the clip
    // indicator at 45 ticks.
    processor.getMeterPeaks().inputRight.store (1.0f);
    tick();
    EXPECT_FLOAT_EQ (editor->inputMeter.channels[1].hold, 1.0f);
    EXPECT_EQ (editor->inputMeter.channels[1].holdTicks, 36);
    EXPECT_EQ (editor->inputMeter.channels[1].clipTicks, 45);

    // During the 36 hold ticks the marker stays at 1.0 while the clip count falls by one each
    // tick, reaching 45 - 36 = 9.
    for (int n = 1; n <= 36; ++n)
    {
        tick();
        EXPECT_FLOAT_EQ (editor->inputMeter.channels[1].hold, 1.0f) << n;
        EXPECT_EQ (editor->inputMeter.channels[1].clipTicks, 45 - n) << n;
    }

    // Once the hold expires the marker falls by 0.94 per tick; these 9 ticks bring the total to
    // 45, the clip's whole length.
    for (int n = 1; n <= 9; ++n)
    {
        tick();
        EXPECT_NEAR (editor->inputMeter.channels[1].hold, std::pow (0.94f, (float) n), 1.0e-6f) << n;
    }

    // The clip count stops at zero and does not go below it on later ticks.
    EXPECT_EQ (editor->inputMeter.channels[1].clipTicks, 0);
    tick();
    EXPECT_EQ (editor->inputMeter.channels[1].clipTicks, 0);
}

TEST_F (EditorTest, ClipStartsAtTheThresholdAndAnEqualPeakRearmsTheHold)
{
    // 0.998 is below the clip threshold and 0.999 reaches it, so the threshold lies between them.
    processor.getMeterPeaks().inputLeft.store (0.998f);
    tick();
    EXPECT_EQ (editor->inputMeter.channels[0].clipTicks, 0);

    processor.getMeterPeaks().inputLeft.store (0.999f);
    tick();
    EXPECT_EQ (editor->inputMeter.channels[0].clipTicks, 45);

    // Ten ticks bring the hold count from 36 down to 26, while the held value stays at 0.999.
    tick (10);
    EXPECT_EQ (editor->inputMeter.channels[0].holdTicks, 26);
    // A new peak equal to the held value, not only one above it, restarts the hold at 36.
    processor.getMeterPeaks().inputLeft.store (0.999f);
    tick();
    EXPECT_EQ (editor->inputMeter.channels[0].holdTicks, 36);
}

TEST_F (EditorTest, MeterReadoutShowsDecibelsToOneDecimalOrMinusInfinity)
{
    // Levels below 0.001, which is -60 dB, read "-inf dB"; 0.001 itself gives 20 x log10 (0.001) =
    // -60.0.
    EXPECT_EQ (LevelMeter::readout (0.0f), "-inf dB");
    EXPECT_EQ (LevelMeter::readout (0.0009f), "-inf dB");
    EXPECT_EQ (LevelMeter::readout (0.001f), "-60.0 dB");
    EXPECT_EQ (LevelMeter::readout (1.0f), "0.0 dB");
    // 20 x log10 (0.5) ≈ -6.02, so only the leading digits are checked.
    EXPECT_TRUE (LevelMeter::readout (0.5f).startsWith ("-6.0"));
    // Levels above full scale show positive decibels, with no plus sign.
    EXPECT_EQ (LevelMeter::readout (2.0f), "6.0 dB");
}

TEST_F (EditorTest, MeterBarLightsSegmentsUpToTheLevelAndDrawsTheHoldMarker)
{
    // At the full size one canvas unit is one pixel. The "out" meter's bar rows, from its frame
    // (1328, 656, 300, 76) less the margins, the header strip and the "L"/"R" captions:
    // x from 1350, 272 wide; rows centred at y 690 (L) and 714 (R).
    editor->setSize (Canvas::width, Canvas::height);
    // 28 segments share the 272-pixel bar, about 9.7 pixels each; the extra 4 pixels sample inside
    // a segment rather than on its edge. For example, i = 0 gives 1354 and i = 27 gives 1616.
    const auto segmentCentre = [] (int i) { return juce::roundToInt (1350.0f + 272.0f * (float) i / 28.0f + 4.0f); };

    // A steady level of 0.5 (about -6 dB) fills 0.8997 of the bar: segments 0 to 25.
    processor.getMeterPeaks().outputLeft.store (0.5f);
    // One tick moves the 0.5 peak into the left channel; the right channel stays at zero.
    tick();
    auto image = paintedEditor();

    for (int i = 0; i < 28; ++i)
    {
        const auto lit = brightness (image.getPixelAt (segmentCentre (i), 690));
        const auto dark = brightness (image.getPixelAt (segmentCentre (i), 714));
        // 0.8997 x 28 ≈ 25.2, so segment 25 is the last one the level reaches.
        if (i <= 25)
            EXPECT_GT (lit, 180) << "segment " << i;
        else
            EXPECT_LT (lit, 100) << "segment " << i;

        EXPECT_LT (dark, 100) << "segment " << i;
    }

    // A full-scale peak puts the marker at the bar's right end, orangered while the clip lasts.
    processor.getMeterPeaks().outputRight.store (1.0f);
    // Three ticks use up only 3 of the 45 clip ticks, so the clip is still on when the frame is
    // painted.
    tick (3);
    image = paintedEditor();
    // The bar ends at x 1350 + 272 = 1622, so these two pixels lie on the marker at the right end.
    EXPECT_EQ (image.getPixelAt (1620, 714), juce::Colours::orangered);
    EXPECT_EQ (image.getPixelAt (1621, 714), juce::Colours::orangered);

    // The marker's colour is chosen from clipTicks at paint time, so clearing the count and
    // repainting shows cream without another tick.
    editor->outputMeter.channels[1].clipTicks = 0;
    image = paintedEditor();
    EXPECT_EQ (image.getPixelAt (1620, 714), Palette::cream);
}

TEST_F (EditorTest, SilentMetersShowNoSegmentsAndNoMarker)
{
    editor->setSize (Canvas::width, Canvas::height);
    // 0.0005 is below the 0.001 floor, so it must light no segment and leave no hold marker.
    processor.getMeterPeaks().inputLeft.store (0.0005f);
    tick();
    const auto image = paintedEditor();

    // The input meter's bar spans x 84 to 356, the same 272 pixels as the output meter's. ASSERT
    // stops at the first lit pixel instead of reporting every one.
    for (int x = 84; x < 356; ++x)
        for (const int y : { 690, 714 })
            ASSERT_LT (brightness (image.getPixelAt (x, y)), 100) << x << ", " << y;
}

//==============================================================================
TEST_F (EditorTest, ModeButtonsAndBreadTwoKnobsFollowEveryChangeOfTheModeAtOnce)
{
    // The plain values of the breadMode choice parameter.
    constexpr int link = 0, mirror = 1, free = 2;
    // Index of the first factory preset whose bread mode equals the given one, so a recipe change
    // lands on a known mode.
    const auto recipeIn = [] (int mode)
    {
        return (int) std::distance (factoryPresets.begin(),
                                    std::find_if (factoryPresets.begin(), factoryPresets.end(),
                                                  [mode] (const auto& recipe) { return (int) recipe.breadMode == mode; }));
    };

    // Each change differs from the previous mode, except the last one, which clicks the button
    // that is already on; that click must not turn it off.
    const struct { const char* source; std::function<void()> change; int mode; } changes[] {
        { "host", [this] { setPlainValue ("breadMode", (float) free); }, free },
        { "host", [this] { setPlainValue ("breadMode", (float) mirror); }, mirror },
        { "recipe", [&] { processor.applyPreset (recipeIn (link)); }, link },
        { "click", [this] { click (editor->modeButtons.freeButton); }, free },
        { "recipe", [&] { processor.applyPreset (recipeIn (mirror)); }, mirror },
        { "click", [this] { click (editor->modeButtons.linkButton); }, link },
        { "click on the mode already on", [this] { click (editor->modeButtons.linkButton); }, link },
    };

    for (const auto& c : changes)
    {
        c.change();
        // ASSERT, since the button and knob checks mean nothing unless the parameter took the
        // mode.
        ASSERT_EQ (juce::roundToInt (plainValue ("breadMode")), c.mode) << c.source;

        EXPECT_EQ (editor->modeButtons.linkButton.getToggleState(), c.mode == link) << c.source;
        EXPECT_EQ (editor->modeButtons.mirrorButton.getToggleState(), c.mode == mirror) << c.source;
        EXPECT_EQ (editor->modeButtons.freeButton.getToggleState(), c.mode == free) << c.source;

        for (auto& knob : editor->rightKnobs)
        {
            // Bread 2's knobs take input only in free mode and are drawn at 0.8 alpha otherwise;
            // Bread 1's knobs stay enabled in every mode.
            EXPECT_EQ (knob.isEnabled(), c.mode == free) << c.source;
            EXPECT_FLOAT_EQ (knob.getAlpha(), c.mode == free ? 1.0f : 0.8f) << c.source;
        }

        for (auto& knob : editor->leftKnobs)
            EXPECT_TRUE (knob.isEnabled()) << c.source;
    }
}

TEST_F (EditorTest, AModeSetOffTheMessageThreadShowsWithTheNextMessagesNotTheNextTick)
{
    // The mode starts at link, and the timer is stopped so that no tick can carry the change over.
    setPlainValue ("breadMode", 0.0f);
    editor->stopTimer();

    // Joining before the checks makes sure the write from the other thread has finished.
    std::thread automation ([this] { setPlainValue ("breadMode", 2.0f); });
    automation.join();

    // Not on the message thread: nothing has changed yet, and no meter tick is needed to change it.
    EXPECT_TRUE (editor->modeButtons.linkButton.getToggleState());
    // The buttons change only once the messages queued for the message thread have been
    // dispatched.
    dispatchPendingMessages();

    EXPECT_FALSE (editor->modeButtons.linkButton.getToggleState());
    EXPECT_TRUE (editor->modeButtons.freeButton.getToggleState());
    EXPECT_TRUE (editor->rightKnobs[0].isEnabled());
}

//==============================================================================
TEST_F (EditorTest, PaintDrawsTheBackgroundAsIfStretchedOnEveryFrameAtEverySize)
{
    // A picture with detail on every pixel shows any difference in resampling.
    juce::Image picture (juce::Image::RGB, Canvas::width, Canvas::height, false);
    // A fixed seed gives the same picture on every run.
    juce::Random random (7);

    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            picture.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xff000000u));

    // Setting the member directly swaps in the test picture before any paint.
    editor->backgroundImage = picture;

    for (const auto& [width, height] : { std::pair { Canvas::openingWidth, Canvas::openingHeight }, std::pair { Canvas::width, Canvas::height },
                                         std::pair { Canvas::minimumWidth, Canvas::minimumHeight } })
    {
        editor->setSize (width, height);

        // The reference is the picture stretched by drawImage to the editor's size; the editor's
        // frames must match it pixel for pixel.
        juce::Image reference (juce::Image::ARGB, width, height, true);
        {
            juce::Graphics g (reference);
            g.drawImage (picture, reference.getBounds().toFloat());
        }

        // Twice: the second frame comes from the kept copy.
        for (int frame = 0; frame < 2; ++frame)
        {
            // The sampling band scales with the height: at the opening size each canvas row maps
            // to height / canvas height pixels.
            const auto image = paintedEditor();
            const auto sy = (float) height / (float) Canvas::height;

            // The band between the titles and the meters holds only the picture.
            for (int y = juce::roundToInt (250.0f * sy); y < juce::roundToInt (630.0f * sy); y += 7)
                for (int x = 0; x < width; x += 3)
                    ASSERT_EQ (image.getPixelAt (x, y), reference.getPixelAt (x, y))
                        << width << " x " << height << " at " << x << ", " << y;
        }
    }
}

TEST_F (EditorTest, PaintWithoutPicturesStillPaintsOnCharcoal)
{
    editor->setSize (Canvas::width, Canvas::height);
    // With both images empty, paint must still fill the canvas with charcoal and draw the title
    // and the meters.
    editor->backgroundImage = {};
    editor->logoImage = {};
    processor.getMeterPeaks().inputLeft.store (0.5f);
    tick();

    const auto image = paintedEditor();

    EXPECT_EQ (image.getPixelAt (836, 400), Palette::charcoal);
    EXPECT_EQ (image.getPixelAt (150, 110), Palette::charcoal);   // where the logo would be

    // The title and the meters still appear.
    auto brightestInTitle = 0;
    // Row 111 across x 560 to 1120 is searched for the title's brightest pixel.
    for (int x = 560; x < 1120; ++x)
        brightestInTitle = juce::jmax (brightestInTitle, brightness (image.getPixelAt (x, 111)));

    EXPECT_GT (brightestInTitle, 150);
    // 84 + 4 is the centre of the input meter's first segment, which the 0.5 level lights.
    EXPECT_GT (brightness (image.getPixelAt (juce::roundToInt (84.0f + 4.0f), 690)), 180);
}

TEST_F (EditorTest, LogoIsDrawnFromItsMiddlePartInsideItsCorner)
{
    editor->setSize (Canvas::width, Canvas::height);
    editor->backgroundImage = {};

    // A logo that is white only inside its wordmark.
    const auto wordmark = Canvas::logoWordmark;
    // A logo picture of its own size, black apart from the wordmark rectangle.
    juce::Image logo (juce::Image::RGB, Canvas::logoPictureWidth, Canvas::logoPictureHeight, true);
    {
        juce::Graphics g (logo);
        g.setColour (juce::Colours::white);
        g.fillRect (wordmark);
    }
    editor->logoImage = logo;

    const auto image = paintedEditor();

    // Centred in the logo's corner (70, 85, 248, 60) at one scale, 60 / 365, the wordmark is about 228 x 60.
    const auto corner = Canvas::logo;
    // The wordmark is scaled to fit the corner's height, and its width follows at the same scale.
    const auto drawnWidth = (float) wordmark.getWidth() * corner.getHeight() / (float) wordmark.getHeight();
    const auto left = corner.getX() + (corner.getWidth() - drawnWidth) / 2.0f;

    // 194, 115 lies inside the drawn wordmark, and 87 sits just below the corner's top at 85; the
    // pixels 3 beyond each side and the one at y 82, above the corner, must stay charcoal.
    EXPECT_EQ (image.getPixelAt (194, 115), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (juce::roundToInt (left) + 2, 87), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (juce::roundToInt (left) - 3, 115), Palette::charcoal);
    EXPECT_EQ (image.getPixelAt (juce::roundToInt (left + drawnWidth) + 3, 115), Palette::charcoal);
    EXPECT_EQ (image.getPixelAt (194, 82), Palette::charcoal);
}

TEST_F (EditorTest, ClosingTheEditorLeavesTheProcessorAndItsLookAndFeelUntouched)
{
    editor->setSize (Canvas::width, Canvas::height);
    // A tick before closing puts state into the meters, so the rebuilt editor below shows whether
    // any of it was carried over.
    tick();
    // Destroying the editor must clear the processor's active editor.
    editor.reset();

    EXPECT_EQ (processor.getActiveEditor(), nullptr);
    editor = std::make_unique<Editor> (processor);
    // A new editor starts its meters from zero rather than from the closed editor's levels.
    EXPECT_EQ (editor->inputMeter.channels[0].level, 0.0f);
    // The editor and its knobs use the editor's own editorLookAndFeel member, not a look and feel
    // kept on the processor.
    EXPECT_EQ (&editor->getLookAndFeel(), &editor->editorLookAndFeel);
    EXPECT_EQ (&editor->leftKnobs[0].getLookAndFeel(), &editor->editorLookAndFeel);
}
