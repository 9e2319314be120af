#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The background picture's own grid, 1672 x 941, on which the artwork is painted and the editor
    lays out and paints everything before scaling it to the window's size. */
namespace CanvasGeometry
{
    constexpr int width = 1672;
    constexpr int height = 941;

    /** The window's sizes; the largest is the canvas itself. */
    constexpr int minimumWidth = 1170, minimumHeight = 658;
    constexpr int openingWidth = 1254, openingHeight = 706;

    using Box = juce::Rectangle<int>;
    using Area = juce::Rectangle<float>;

    //==============================================================================
    // The three plates: a type display over a row of knobs, each knob with its caption below.

    inline const Box breadOneTypeBox { 116, 252, 294, 58 };
    inline const Box fillingTypeBox  { 677, 252, 318, 58 };
    inline const Box breadTwoTypeBox { 1264, 252, 294, 58 };

    inline const std::array<int, 3> breadOneKnobColumns { 62, 201, 340 };
    inline const std::array<int, 4> fillingKnobColumns { 557, 704, 851, 998 };
    inline const std::array<int, 3> breadTwoKnobColumns { 1210, 1349, 1488 };

    inline Box plateKnob (int column)         { return { column, 340, 120, 132 }; }
    inline Box plateKnobCaption (int column)  { return { column, 477, 120, 30 }; }

    //==============================================================================
    // The mode row under the plates, left to right.

    inline const Box copyTwoToOneButton { 548, 570, 118, 30 };
    inline const Box linkButton         { 674, 570, 74, 30 };
    inline const Box mirrorButton       { 756, 570, 88, 30 };
    inline const Box freeButton         { 852, 570, 70, 30 };
    inline const Box copyOneToTwoButton { 930, 570, 118, 30 };
    inline const Box swapButton         { 1056, 570, 78, 30 };

    //==============================================================================
    // The recipe console: the die, the recipe box between its arrows, save and load below.

    inline const Box diceButton           { 415, 675, 62, 62 };
    inline const Box previousRecipeButton { 515, 677, 40, 52 };
    inline const Box recipeBox            { 561, 677, 315, 52 };
    inline const Box nextRecipeButton     { 882, 677, 40, 52 };
    inline const Box saveButton           { 606, 750, 100, 30 };
    inline const Box loadButton           { 742, 750, 100, 30 };

    //==============================================================================
    // The finishing controls and the meters.

    /** A rotary knob's value box under its dial. */
    constexpr int knobTextBoxHeight = 17;

    /** Where a rotary knob's dial turns: the middle of the knob above its value box. */
    inline juce::Point<float> dialCentre (Box knob)
    {
        return { knob.toFloat().getCentreX(), (float) knob.getY() + (float) (knob.getHeight() - knobTextBoxHeight) / 2.0f };
    }

    inline const Box toastKnob     { 973, 650, 112, 116 };
    inline const Box toastCaption  { 973, 772, 112, 28 };
    inline const Box biteKnob      { 1127, 620, 152, 146 };
    inline const Box biteCaption   { 1148, 772, 110, 28 };
    inline const Box outputCaption { 1328, 772, 88, 30 };
    inline const Box outputBar     { 1425, 772, 203, 30 };

    inline const Area inputMeter  { 62.0f, 656.0f, 300.0f, 76.0f };
    inline const Area outputMeter { 1328.0f, 656.0f, 300.0f, 76.0f };

    //==============================================================================
    // What the editor paints itself: the logo's wordmark, the texts and the rule over the lower part.

    inline const Area logo { 70.0f, 85.0f, 248.0f, 60.0f };

    /** The logo picture's own size, and its wordmark: the only part of it the window shows. */
    constexpr int logoPictureWidth = 1983, logoPictureHeight = 793;
    inline const Box logoWordmark { 297, 198, 1388, 365 };

    inline const Area titleText         { 560.0f, 83.0f, 560.0f, 56.0f };
    inline const Area sloganText        { 1260.0f, 96.0f, 350.0f, 30.0f };
    inline const Area breadOneTitle     { 100.0f, 194.0f, 320.0f, 46.0f };
    inline const Area fillingTitle      { 670.0f, 194.0f, 330.0f, 46.0f };
    inline const Area breadTwoTitle     { 1248.0f, 194.0f, 320.0f, 46.0f };
    inline const Area chefsChoiceText   { 390.0f, 745.0f, 116.0f, 28.0f };
    inline const Area footerText        { 58.0f, 808.0f, 330.0f, 28.0f };
    inline const Area versionText       { 1500.0f, 808.0f, 118.0f, 28.0f };
    inline const Area inputMeterScale   { 80.0f, 735.0f, 278.0f, 24.0f };
    inline const Area outputMeterScale  { 1346.0f, 735.0f, 278.0f, 24.0f };

    inline const juce::Line<float> lowerRule { 60.0f, 640.0f, 1185.0f, 640.0f };

    //==============================================================================
    // The artwork's calm areas, painted into the background picture: the texts the editor puts on
    // the bread and on the jelly must stay inside them.

    /** Where dark text sits on the bread: the plates' titles and their rows of knob captions. The
        artwork keeps the crumb calm under these. */
    inline const std::array<Area, 4> breadCalmAreas {
        Area { 100.0f, 194.0f, 320.0f, 46.0f }, Area { 1248.0f, 194.0f, 320.0f, 46.0f },
        Area { 62.0f, 477.0f, 398.0f, 30.0f },  Area { 1210.0f, 477.0f, 398.0f, 30.0f },
    };

    /** Where text sits on the jelly: the filling's title, its type display and its knob captions.
        The artwork paints no bubbles there. */
    inline const std::array<Area, 3> jellyCalmAreas {
        Area { 660.0f, 190.0f, 350.0f, 54.0f },
        Area { 670.0f, 246.0f, 332.0f, 70.0f },
        Area { 550.0f, 470.0f, 575.0f, 42.0f },
    };
}
