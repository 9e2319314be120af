/*
 * Draws the custom look-and-feel's pads, combo boxes and knobs into transparent images and checks
 * chosen pixels against its palette, colour table and fonts. Each helper builds a throwaway
 * component, sets the one property that picks a style (component ID or slider fill colour) and
 * calls the drawing method directly. Styles switch only on exact IDs, an exact "Display" suffix or
 * the exact amber fill, which several tests probe with near misses.
 */
#include <gtest/gtest.h>

#include "gui/VortelinLookAndFeel.h"

namespace
{
    juce::Image transparentImage (int width, int height)
    {
        // Cleared to fully transparent, so any pixel with alpha came from the look-and-feel.
        return juce::Image (juce::Image::ARGB, width, height, true);
    }

    juce::Image drawnPad (VortelinLookAndFeel& lookAndFeel, const juce::String& componentId,
                          bool on, bool highlighted, bool down, int width = 100, int height = 30)
    {
        juce::TextButton button;
        button.setComponentID (componentId);
        button.setSize (width, height);
        button.setToggleState (on, juce::dontSendNotification);

        auto image = transparentImage (width, height);
        juce::Graphics g (image);
        // hotpink is passed as the background colour, and none of the fills expected below contain
        // it, so the pad colours come from the look-and-feel itself.
        lookAndFeel.drawButtonBackground (g, button, juce::Colours::hotpink, highlighted, down);
        return image;
    }

    juce::Image drawnComboBox (VortelinLookAndFeel& lookAndFeel, const juce::String& componentId)
    {
        juce::ComboBox box;
        box.setLookAndFeel (&lookAndFeel);
        box.setComponentID (componentId);
        box.setSize (294, 58);

        auto image = transparentImage (294, 58);
        juce::Graphics g (image);
        lookAndFeel.drawComboBox (g, 294, 58, false, 0, 0, 294, 58, box);
        // Detached before the box goes out of scope, so no component keeps pointing at the
        // look-and-feel.
        box.setLookAndFeel (nullptr);
        return image;
    }

    juce::Image drawnKnob (VortelinLookAndFeel& lookAndFeel, juce::Colour fill, float position)
    {
        juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        knob.setColour (juce::Slider::rotarySliderFillColourId, fill);
        // Angles come from a fresh slider's default rotary parameters; the fill colour alone picks
        // the style.
        const auto rotary = knob.getRotaryParameters();

        auto image = transparentImage (120, 120);
        juce::Graphics g (image);
        lookAndFeel.drawRotarySlider (g, 0, 0, 120, 120, position, rotary.startAngleRadians, rotary.endAngleRadians, knob);
        return image;
    }

    /** The summed alpha of the pixels around a point, which measures how bright a small dot is. */
    int alphaAround (const juce::Image& image, juce::Point<float> centre)
    {
        auto sum = 0;

        // A 3 x 3 block around the truncated centre, so the sum runs from 0 to 9 x 255 = 2295.
        for (int y = (int) centre.y - 1; y <= (int) centre.y + 1; ++y)
            for (int x = (int) centre.x - 1; x <= (int) centre.x + 1; ++x)
                sum += image.getPixelAt (x, y).getAlpha();

        return sum;
    }
}

TEST (LookAndFeel, PaletteHoldsTheSevenColours)
{
    EXPECT_EQ (Palette::charcoal, juce::Colour (0xff141312));
    EXPECT_EQ (Palette::panel, juce::Colour (0xff1f1d1b));
    EXPECT_EQ (Palette::bread, juce::Colour (0xffd2b280));
    EXPECT_EQ (Palette::crust, juce::Colour (0xff743a18));
    EXPECT_EQ (Palette::amber, juce::Colour (0xffca4e10));
    EXPECT_EQ (Palette::gold, juce::Colour (0xfff4a743));
    EXPECT_EQ (Palette::cream, juce::Colour (0xfff2e2c2));
}

TEST (LookAndFeel, SetsItsColourTableOverTheDarkScheme)
{
    VortelinLookAndFeel lookAndFeel;

    const std::pair<int, juce::uint32> table[] {
        { juce::Slider::textBoxTextColourId, 0xfff2e2c2 },
        { juce::Slider::textBoxBackgroundColourId, 0xeb141312 },
        { juce::Slider::textBoxOutlineColourId, 0x00000000 },
        { juce::ComboBox::textColourId, 0xfff2e2c2 },
        { juce::ComboBox::backgroundColourId, 0xff141312 },
        { juce::ComboBox::outlineColourId, 0x80f4a743 },
        { juce::PopupMenu::backgroundColourId, 0xff141312 },
        { juce::PopupMenu::textColourId, 0xfff2e2c2 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xffca4e10 },
    };

    for (const auto& [id, argb] : table)
        EXPECT_EQ (lookAndFeel.findColour (id), juce::Colour (argb)) << std::hex << id;

    // Everything else is the dark scheme's.
    const juce::LookAndFeel_V4 dark;
    // LookAndFeel_V4's default constructor uses its dark colour scheme, so IDs outside the table
    // must equal its colours.
    EXPECT_EQ (lookAndFeel.findColour (juce::Slider::thumbColourId), dark.findColour (juce::Slider::thumbColourId));
    EXPECT_EQ (lookAndFeel.findColour (juce::Label::textColourId), dark.findColour (juce::Label::textColourId));
}

TEST (LookAndFeel, FontsArePlainAtTheirFixedHeights)
{
    VortelinLookAndFeel lookAndFeel;
    juce::TextButton button;
    juce::ComboBox box;

    for (const auto buttonHeight : { 10, 30, 90 })
    {
        // Heights 10, 30 and 90 all give a 15-pixel plain font, so the font ignores the button
        // height.
        const auto font = lookAndFeel.getTextButtonFont (button, buttonHeight);
        EXPECT_FLOAT_EQ (font.getHeight(), 15.0f);
        EXPECT_EQ (font.getStyleFlags(), juce::Font::plain);
    }

    EXPECT_FLOAT_EQ (lookAndFeel.getComboBoxFont (box).getHeight(), 17.0f);
    EXPECT_EQ (lookAndFeel.getComboBoxFont (box).getStyleFlags(), juce::Font::plain);
}

TEST (LookAndFeel, PadsFillWithTheirStateColours)
{
    VortelinLookAndFeel lookAndFeel;

    // Off pads are dark greys and on pads start from amber 0xffca4e10; highlighting lightens
    // either one, pressing darkens it, and both together give a fourth shade.
    const struct { bool on, highlighted, down; juce::uint32 fill; } pads[] {
        { false, false, false, 0xff292827 },
        { false, true,  false, 0xff3f3f3e },
        { false, false, true,  0xff242322 },
        { false, true,  true,  0xff383837 },
        { true,  false, false, 0xffca4e10 },
        { true,  true,  false, 0xffcf6029 },
        { true,  false, true,  0xffb4450e },
        { true,  true,  true,  0xffb85524 },
    };

    for (const auto& pad : pads)
    {
        const auto image = drawnPad (lookAndFeel, "pad", pad.on, pad.highlighted, pad.down);
        // (50, 15) is the centre of the 100 x 30 pad, clear of the outline.
        EXPECT_EQ (image.getPixelAt (50, 15), juce::Colour (pad.fill))
            << pad.on << pad.highlighted << pad.down;
    }
}

TEST (LookAndFeel, PadOutlineIsAThinCreamLineWhenOffAndAThickerGoldLineWhenOn)
{
    VortelinLookAndFeel lookAndFeel;

    // The outline is centred on the pad's top edge, y = 1. Pixel row 0 lies above the fill, so it
    // holds only the outline: its colour, at alpha 0xbf times the part of the row the line covers,
    // a half (from 0.5) for the line of 1.0 and nine tenths (from 0.1) for the line of 1.8.
    const auto off = drawnPad (lookAndFeel, "pad", false, false, false).getPixelAt (50, 0);
    const auto on = drawnPad (lookAndFeel, "pad", true, false, false).getPixelAt (50, 0);

    const auto expectNear = [] (juce::Colour actual, juce::Colour expected, float coverage)
    {
        EXPECT_NEAR (actual.getRed(), expected.getRed(), 4);
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 4);
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 4);
        // With 0xbf = 191, the expected alpha is about 95.5 for the off line and 171.9 for the on
        // line, give or take 6; each colour channel may differ by 4.
        EXPECT_NEAR (actual.getAlpha(), 0xbf * coverage, 6.0f);
    };

    expectNear (off, Palette::cream, 0.5f);
    expectNear (on, Palette::gold, 0.9f);
}

TEST (LookAndFeel, DieIsDrawnOnlyForTheExactRecipeDiceId)
{
    VortelinLookAndFeel lookAndFeel;

    // A 62 x 62 pad: the die is the 33-pixel square centred on it, its middle pip at (31, 31).
    const auto dice = drawnPad (lookAndFeel, "recipeDice", false, false, false, 62, 62);
    EXPECT_EQ (dice.getPixelAt (30, 30), Palette::charcoal);   // middle pip
    EXPECT_EQ (dice.getPixelAt (30, 22), Palette::cream);      // face between the two top pips
    EXPECT_EQ (dice.getPixelAt (22, 22), Palette::charcoal);   // top-left pip
    // x = 8 lies outside the die, which spans about 14.5 to 47.5, so the plain off fill shows
    // there.
    EXPECT_EQ (dice.getPixelAt (8, 30), juce::Colour (0xff292827));

    // Matching is exact and case-sensitive: a different case, an extra suffix, an empty ID or a
    // partial name each give the plain pad.
    for (const auto* otherId : { "RecipeDice", "recipeDice2", "", "dice" })
    {
        const auto plain = drawnPad (lookAndFeel, otherId, false, false, false, 62, 62);
        EXPECT_EQ (plain.getPixelAt (30, 30), juce::Colour (0xff292827)) << otherId;
        EXPECT_EQ (plain.getPixelAt (30, 22), juce::Colour (0xff292827)) << otherId;
    }
}

TEST (LookAndFeel, ComboBoxesBecomeDisplayWindowsByTheirIdSuffix)
{
    VortelinLookAndFeel lookAndFeel;

    // The centre of the 294 x 58 box, and a point 3 pixels down its top edge where the frame is
    // drawn.
    const auto windowCentre = juce::Point<int> (147, 29);
    const auto frameTop = juce::Point<int> (147, 3);
    const auto pixel = [] (const juce::Image& image, juce::Point<int> p) { return image.getPixelAt (p.x, p.y); };

    const auto bread = drawnComboBox (lookAndFeel, "breadDisplay");
    const auto filling = drawnComboBox (lookAndFeel, "fillingDisplay");
    // The suffix test is case-sensitive and needs nothing before it: "Display" alone counts and
    // "breaddisplay" does not.
    const auto bare = drawnComboBox (lookAndFeel, "Display");
    const auto lowerCase = drawnComboBox (lookAndFeel, "breaddisplay");
    const auto plain = drawnComboBox (lookAndFeel, "");

    // The plain box is its background colour inside; the display's window is a dark gradient
    // between 0xff25221c and 0xff0c0c0b.
    EXPECT_EQ (pixel (plain, windowCentre), Palette::charcoal);
    EXPECT_EQ (pixel (lowerCase, windowCentre), Palette::charcoal);

    for (const auto* display : { &bread, &filling, &bare })
    {
        const auto c = pixel (*display, windowCentre);
        EXPECT_NE (c, Palette::charcoal);
        // Red stays within the gradient's end values, 0x0c to 0x25.
        EXPECT_LE (c.getRed(), 0x25);
        EXPECT_GE (c.getRed(), 0x0c);
    }

    // The frame takes its accent: bread for any "...Display", gold only for "fillingDisplay".
    EXPECT_EQ (pixel (bare, frameTop), pixel (bread, frameTop));
    EXPECT_NE (pixel (filling, frameTop), pixel (bread, frameTop));
    const auto warmth = [&] (const juce::Image& image)
    {
        const auto c = pixel (image, frameTop);
        // Blue over red; for the palette colours, gold 0xf4a743 gives 0x43 / 0xf4, about 0.27, and
        // bread 0xd2b280 gives 0x80 / 0xd2, about 0.61, so the gold frame scores lower.
        return (float) c.getBlue() / (float) c.getRed();
    };
    EXPECT_LT (warmth (filling), warmth (bread));

    // Both styles draw the cream arrow.
    for (const auto* image : { &bread, &plain })
        EXPECT_EQ (image->getPixelAt (294 - 13, juce::roundToInt (0.48f * 58.0f)), Palette::cream);
}

TEST (LookAndFeel, KnobStyleFollowsOnlyTheExactAmberFill)
{
    VortelinLookAndFeel lookAndFeel;

    // A 120 x 120 knob: d = 106, centre (60, 60), the ring's top edge at y = 7.
    const auto ringPixel = [] (const juce::Image& image) { return image.getPixelAt (60, 8); };
    const auto facePixel = [] (const juce::Image& image) { return image.getPixelAt (60, 64); };

    const auto filling = drawnKnob (lookAndFeel, Palette::amber, 0.5f);
    EXPECT_EQ (ringPixel (filling), Palette::gold);
    EXPECT_LT (facePixel (filling).getBrightness(), 0.3f);

    // Amber with alpha 0xfe is not the exact amber, so it gets the bread style like the other two.
    for (const auto other : { Palette::amber.withAlpha ((juce::uint8) 0xfe), Palette::gold, Palette::cream })
    {
        const auto bread = drawnKnob (lookAndFeel, other, 0.5f);
        EXPECT_EQ (ringPixel (bread), Palette::cream) << other.toDisplayString (true);
        EXPECT_GT (facePixel (bread).getBrightness(), 0.6f) << other.toDisplayString (true);
    }
}

TEST (LookAndFeel, KnobDotsLightUpToThePosition)
{
    VortelinLookAndFeel lookAndFeel;
    juce::Slider reference;
    const auto rotary = reference.getRotaryParameters();

    const auto dotCentre = [&] (int i)
    {
        // Fifteen dots are spaced evenly from the start angle to the end angle on a radius of 57
        // around (60, 60); angle 0 points straight up, since y = 60 - 57 cos.
        const auto angle = rotary.startAngleRadians + (rotary.endAngleRadians - rotary.startAngleRadians) * (float) i / 14.0f;
        return juce::Point<float> (60.0f + 57.0f * std::sin (angle), 60.0f - 57.0f * std::cos (angle));
    };

    const auto atStart = drawnKnob (lookAndFeel, Palette::cream, 0.0f);
    const auto atMiddle = drawnKnob (lookAndFeel, Palette::cream, 0.5f);
    const auto atEnd = drawnKnob (lookAndFeel, Palette::cream, 1.0f);

    // The knob's body is the same in all three; only the dots and the pointer differ. The first
    // dot is always lit.
    EXPECT_EQ (alphaAround (atStart, dotCentre (0)), alphaAround (atEnd, dotCentre (0)));

    for (int i = 1; i < 15; ++i)
    {
        const auto dim = alphaAround (atStart, dotCentre (i));
        const auto bright = alphaAround (atEnd, dotCentre (i));

        // A dot of diameter 2 covers about pi pixels: lit adds about pi x (0xf2 - 0x59) = 480 of alpha.
        EXPECT_GT (bright - dim, 300) << i;
        // At position 0.5, dot i is lit when i / 14 is at most 0.5, so dots up to 7 match the
        // fully lit knob, including dot 7, which sits exactly at the middle.
        EXPECT_EQ (alphaAround (atMiddle, dotCentre (i)), i <= 7 ? bright : dim) << i;
    }
}

TEST (LookAndFeel, TinyKnobsStillDrawTheirDots)
{
    VortelinLookAndFeel lookAndFeel;
    juce::Slider knob;
    const auto rotary = knob.getRotaryParameters();

    auto image = transparentImage (40, 40);
    juce::Graphics g (image);
    lookAndFeel.drawRotarySlider (g, 10, 10, 12, 12, 1.0f, rotary.startAngleRadians, rotary.endAngleRadians, knob);

    // d = 0: the dots sit on a ring of radius 4 around the shrunk area's centre, (17, 17).
    auto drawn = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
            {
                ++drawn;
                // The 0.5 measures from pixel centres; a limit of 6 leaves 2 pixels beyond the
                // radius-4 ring for the dots and their smoothed edges.
                EXPECT_LE (std::hypot ((float) x + 0.5f - 17.0f, (float) y + 0.5f - 17.0f), 6.0f) << x << ", " << y;
            }

    // Without this check the loop above would pass on an empty image.
    EXPECT_GT (drawn, 0);
}
