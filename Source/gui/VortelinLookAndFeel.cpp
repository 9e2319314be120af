/*
 * Paints the editor's buttons, combo boxes and rotary knobs, picking a variant from each control's
 * component ID or fill colour. Layered shapes are drawn back to front. paintUnder clips out the
 * whole pixels the next opaque layer will cover, using the solid-part helpers to find squares and
 * crosses inside circles and rounded rectangles. The constructor sets the colours that plain combo
 * boxes, popup menus and slider value boxes read back through findColour.
 */
#include "VortelinLookAndFeel.h"

namespace
{
    /** How far inside a filled shape's outline its pixels are surely covered in full: a pixel for
        the anti-aliased edge and more for the flattening of its curves, at a pixel a point or more. */
    constexpr float solidInset = 2.0f;

    // Rounds inward: an area from 10.3 to 20.7 across becomes pixels 11 to 20, so a partly covered
    // edge pixel is never counted as covered.
    juce::Rectangle<int> wholePixelsWithin (juce::Rectangle<float> area)
    {
        return juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (area.getX()), (int) std::ceil (area.getY()),
                                                         (int) std::floor (area.getRight()), (int) std::floor (area.getBottom()));
    }

    /** The whole pixels that a filled circle covers in full: the square inside it, inset. */
    juce::Rectangle<int> solidPartOfCircle (juce::Rectangle<float> circle)
    {
        // A square inscribed in a circle has side diameter / sqrt2; a 100-wide circle is inset to
        // 96, giving a side of about 67.9. The clamp keeps a tiny circle from giving a negative
        // side.
        const auto side = juce::jmax (0.0f, circle.getWidth() - 2.0f * solidInset) / juce::MathConstants<float>::sqrt2;
        return wholePixelsWithin (juce::Rectangle<float> (side, side).withCentre (circle.getCentre()));
    }

    /** The whole pixels that a filled rounded rectangle covers in full: the cross between its corners, inset. */
    juce::RectangleList<int> solidPartOfRoundedRectangle (juce::Rectangle<float> area, float cornerSize)
    {
        // One band stays clear of the corners across, the other up and down; a 200 x 50 area with
        // corner 7 gives 182 x 46 and 196 x 32 before rounding inward.
        juce::RectangleList<int> solid (wholePixelsWithin (area.reduced (cornerSize + solidInset, solidInset)));
        solid.add (wholePixelsWithin (area.reduced (solidInset, cornerSize + solidInset)));
        return solid;
    }

    /** Paints, less the pixels that an opaque shape drawn over them later covers in full: they come
        out the same without being painted twice. */
    template <typename Paint>
    void paintUnder (juce::Graphics& g, const juce::RectangleList<int>& coveredLater, Paint&& paint)
    {
        // The saved state restores the clip when this function returns, so the exclusions never
        // reach later drawing.
        const juce::Graphics::ScopedSaveState saved (g);

        for (const auto& covered : coveredLater)
            g.excludeClipRegion (covered);

        paint();
    }
}

// Plain combo boxes, popup menus and slider value boxes read these colours; the value box outline
// is transparent.
VortelinLookAndFeel::VortelinLookAndFeel()
{
    setColour (juce::Slider::textBoxTextColourId, Palette::cream);
    setColour (juce::Slider::textBoxBackgroundColourId, Palette::charcoal.withAlpha ((juce::uint8) 0xeb));
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::ComboBox::textColourId, Palette::cream);
    setColour (juce::ComboBox::backgroundColourId, Palette::charcoal);
    setColour (juce::ComboBox::outlineColourId, Palette::gold.withAlpha ((juce::uint8) 0x80));
    setColour (juce::PopupMenu::backgroundColourId, Palette::charcoal);
    setColour (juce::PopupMenu::textColourId, Palette::cream);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Palette::amber);
}

VortelinLookAndFeel::~VortelinLookAndFeel() = default;

//==============================================================================
void VortelinLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto pad = button.getLocalBounds().toFloat().reduced (1.0f);
    const auto isOn = button.getToggleState();

    // The fill depends on the toggle state alone. Hover and press then adjust it in turn, so a
    // hovered, pressed off pad is charcoal brightened by 0.1, then by 0.12, then darkened by 0.12.
    auto fill = isOn ? Palette::amber : Palette::charcoal.brighter (0.1f);

    if (shouldDrawButtonAsHighlighted)
        fill = fill.brighter (0.12f);

    if (shouldDrawButtonAsDown)
        fill = fill.darker (0.12f);

    g.setColour (fill);
    g.fillRoundedRectangle (pad, 7.0f);

    if (isOn)
    {
        g.setColour (Palette::gold.withAlpha ((juce::uint8) 0xbf));
        g.drawRoundedRectangle (pad, 7.0f, 1.8f);
    }
    else
    {
        g.setColour (Palette::cream.withAlpha ((juce::uint8) 0xbf));
        g.drawRoundedRectangle (pad, 7.0f, 1.0f);
    }

    if (button.getComponentID() != "recipeDice")
        return;

    // The five face of a die, centred on the pad.
    const auto side = 0.55f * juce::jmin (pad.getWidth(), pad.getHeight());
    // For the 62 x 62 dice button the pad is 60 across, so the die is 33 across and each pip is
    // 4.62 wide.
    const auto die = juce::Rectangle<float> (side, side).withCentre (pad.getCentre());

    g.setColour (Palette::cream);
    g.fillRoundedRectangle (die, 0.14f * side);

    const auto pipDiameter = 0.14f * side;
    static constexpr float pipCentres[][2] { { 0.25f, 0.25f }, { 0.75f, 0.25f }, { 0.5f, 0.5f },
                                             { 0.25f, 0.75f }, { 0.75f, 0.75f } };

    g.setColour (Palette::charcoal);

    // Pip centres are fractions of the die's side, measured from its top-left corner.
    for (const auto& [px, py] : pipCentres)
        g.fillEllipse (juce::Rectangle<float> (pipDiameter, pipDiameter)
                           .withCentre ({ die.getX() + px * side, die.getY() + py * side }));
}

juce::Font VortelinLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return plainFont (15.0f);
}

//==============================================================================
void VortelinLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                        juce::ComboBox& box)
{
    const auto w = (float) width;
    const auto h = (float) height;
    // Inset by one pixel and clamped, so a box under 2 pixels wide gives an empty frame instead of
    // a negative size.
    const auto frame = juce::Rectangle<float> (1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f));
    const auto& id = box.getComponentID();

    if (id.endsWith ("Display"))
    {
        // Only fillingDisplay is gold; every other display is bread-coloured.
        const auto accent = id == "fillingDisplay" ? Palette::gold : Palette::bread;

        // The frame and its dark lining show only around the opaque window drawn over them.
        const auto window = frame.reduced (4.5f);
        const auto windowCorner = 7.0f;

        // The window is filled next with opaque colours, so the frame gradient and the lining are
        // clipped out of its solid cross.
        paintUnder (g, solidPartOfRoundedRectangle (window, windowCorner), [&]
        {
            juce::ColourGradient frameGradient (accent.brighter (0.5f), frame.getTopLeft(),
                                                Palette::crust.darker (0.5f), frame.getBottomRight(), false);
            frameGradient.addColour (0.45, accent.darker (0.25f));
            frameGradient.addColour (0.7, accent.brighter (0.18f));
            g.setGradientFill (frameGradient);
            g.fillRoundedRectangle (frame, 11.0f);

            // A near-opaque dark lining 3 pixels inside the frame, left showing as a rim round the
            // window.
            g.setColour (juce::Colour (0xe6000000));
            g.fillRoundedRectangle (frame.reduced (3.0f), 8.0f);
        });

        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff25221c), window.getTopLeft(),
                                                 juce::Colour (0xff0c0c0b), window.getBottomRight(), false));
        g.fillRoundedRectangle (window, windowCorner);

        g.setColour (accent.withAlpha ((juce::uint8) (box.isMouseOverOrDragging() ? 0xf2 : 0x73)));
        g.drawRoundedRectangle (juce::Rectangle<float> (2.0f, 2.0f, w - 4.0f, h - 4.0f), 10.0f, 1.0f);

        g.setColour (Palette::cream.withAlpha ((juce::uint8) 0x38));
        g.drawLine (14.0f, 6.0f, w - 14.0f, 6.0f, 1.0f);
    }
    else
    {
        g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
        g.fillRoundedRectangle (frame, 10.0f);
        g.setColour (box.findColour (juce::ComboBox::outlineColourId));
        g.drawRoundedRectangle (frame, 10.0f, 1.3f);
    }

    juce::Path arrow;
    // Drawn on both variants: a downward triangle 8 pixels wide, its tip 13 pixels from the right
    // edge, spanning 44% to 59% of the height.
    arrow.addTriangle (w - 17.0f, 0.44f * h, w - 9.0f, 0.44f * h, w - 13.0f, 0.59f * h);
    g.setColour (Palette::cream);
    g.fillPath (arrow);
}

juce::Font VortelinLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return plainFont (17.0f);
}

//==============================================================================
void VortelinLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                            float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (7.0f);
    // The knob is the largest square centred in the area after the 7-pixel inset, so its diameter
    // d is that area's shorter side.
    const auto d = juce::jmin (area.getWidth(), area.getHeight());
    const auto r = d / 2.0f;
    const auto centre = area.getCentre();
    const auto knob = juce::Rectangle<float> (d, d).withCentre (centre);

    // An exact colour match: any other fill colour, even a near one, gives the light bread knob.
    const auto isFilling = slider.findColour (juce::Slider::rotarySliderFillColourId) == Palette::amber;
    const auto ring = isFilling ? Palette::gold : Palette::cream;
    const auto faceTopLeft = juce::Colour (isFilling ? 0xff48362a : 0xfff0dab3);
    const auto faceBottomRight = juce::Colour (isFilling ? 0xff161413 : 0xff9a8260);
    const auto pointer = isFilling ? Palette::gold : Palette::charcoal;

    static constexpr int numDots = 15;
    juce::Path litDots, unlitDots;

    for (int i = 0; i < numDots; ++i)
    {
        // Dot i sits at step i / 14 and is lit once sliderPos reaches it; at sliderPos 0.5, dots 0
        // to 7 are lit and 8 to 14 are not.
        const auto step = (float) i / (float) (numDots - 1);
        // Angle 0 points straight up and grows clockwise, as the sin and minus cos below place it
        // on screen.
        const auto angle = rotaryStartAngle + (rotaryEndAngle - rotaryStartAngle) * step;
        const juce::Point<float> dot (centre.x + (r + 4.0f) * std::sin (angle),
                                      centre.y - (r + 4.0f) * std::cos (angle));

        (sliderPos >= step ? litDots : unlitDots).addEllipse (juce::Rectangle<float> (2.0f, 2.0f).withCentre (dot));
    }

    // Pixels apart at every size the window takes, the dots of a shade fill as one shape.
    g.setColour (Palette::cream.withAlpha ((juce::uint8) 0xf2));
    g.fillPath (litDots);
    g.setColour (Palette::cream.withAlpha ((juce::uint8) 0x59));
    g.fillPath (unlitDots);

    // The shadow, the ring, the dark band and the face each hide most of the one before.
    const auto face = knob.reduced (5.0f);
    const auto band = knob.reduced (2.0f);
    g.setColour (juce::Colour (0x73000000));
    // The shadow is the knob moved 3 pixels down; the ring drawn next covers the knob's solid
    // part, so only the shadow outside it is painted.
    paintUnder (g, solidPartOfCircle (knob), [&] { g.fillEllipse (knob.translated (0.0f, 3.0f)); });

    g.setColour (ring);
    paintUnder (g, solidPartOfCircle (band), [&] { g.fillEllipse (knob); });

    g.setColour (juce::Colour (0xff16130f));
    // When the face is empty, the empty rectangle excludes nothing and the band is painted whole.
    paintUnder (g, face.isEmpty() ? juce::Rectangle<int>() : solidPartOfCircle (face), [&] { g.fillEllipse (band); });

    // On a knob too small for a face, its outline would stroke a stray dot.
    if (! face.isEmpty())
    {
        g.setGradientFill (juce::ColourGradient (faceTopLeft, face.getTopLeft(), faceBottomRight, face.getBottomRight(), false));
        g.fillEllipse (face);
        g.setColour (ring.withAlpha ((juce::uint8) 0xe6));
        g.drawEllipse (face, 1.0f);
    }

    juce::Path needle;
    // The needle is built pointing up from the origin, from 0.4 d to 0.06 d above it. It is then
    // rotated by the same angle formula the dots use and moved to the centre.
    needle.addRoundedRectangle (-1.4f, -0.4f * d, 2.8f, 0.34f * d, 1.2f);
    needle.applyTransform (juce::AffineTransform::rotation (rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle))
                               .translated (centre));
    g.setColour (pointer);
    g.fillPath (needle);
}
