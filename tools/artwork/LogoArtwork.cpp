#include "Artwork.h"
#include "ArtworkRaster.h"

#include <CanvasGeometry.h>
#include <Palette.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace artwork
{
namespace
{
constexpr int logoWidth = CanvasGeometry::logoPictureWidth;
constexpr int logoHeight = CanvasGeometry::logoPictureHeight;

// The editor shows only the wordmark in the middle of the picture; everything that matters stays
// well inside it.
const juce::Rectangle<float> visibleArea = CanvasGeometry::logoWordmark.toFloat();

const Rgb ground = rgb (0x0c0b0a);
const Rgb cream = rgb (Palette::cream.getARGB());

// The ribbon of lines: where it runs, its colours from left to right, and how it fades in and out.
constexpr float ribbonLeft = 345.0f;
constexpr float ribbonRight = 1640.0f;
const std::vector<ColourStop> ribbonColours {
    { 0.0f, rgb (Palette::amber.getARGB()) }, { 0.38f, rgb (Palette::gold.getARGB()) }, { 0.75f, cream }, { 1.0f, rgb (0xf7ecd6) },
};

float ribbonFade (float u) noexcept
{
    return smoothStep (0.0f, 0.14f, u) * smoothStep (1.0f, 0.86f, u);
}

//==============================================================================
// The wordmark: a geometric monoline lower case drawn from strokes, so it needs no font.

constexpr float xHeight = 66.0f;
constexpr float ascender = 1.45f * xHeight;
constexpr float letterGap = 0.34f * xHeight;
constexpr float wordGap = 0.8f * xHeight;
constexpr float baseline = 548.0f;

struct Wordmark
{
    juce::Path strokes, dots;
};

void addStem (juce::Path& path, float x, float top)
{
    path.startNewSubPath (x, top);
    path.lineTo (x, 0.0f);
}

void addArch (juce::Path& path, float x, float width)
{
    const auto radius = width * 0.5f;
    path.addCentredArc (x + radius, -xHeight + radius, radius, radius, 0.0f,
                        -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi, true);
    path.lineTo (x + width, 0.0f);
}

/** Adds one letter with its left edge at x and returns its width. */
float addLetter (Wordmark& mark, juce::juce_wchar letter, float x, float strokeWidth)
{
    constexpr auto pi = juce::MathConstants<float>::pi;
    constexpr auto halfPi = juce::MathConstants<float>::halfPi;
    const auto radius = xHeight * 0.5f;
    auto& p = mark.strokes;

    switch (letter)
    {
        case 'o':
            p.addEllipse (x, -xHeight, xHeight, xHeight);
            return xHeight;

        case 'a':
        case 'd':
            p.addEllipse (x, -xHeight, xHeight, xHeight);
            addStem (p, x + xHeight, letter == 'd' ? -ascender : -xHeight);
            return xHeight;

        case 'u':
            p.startNewSubPath (x, -xHeight);
            p.lineTo (x, -radius);
            p.addCentredArc (x + radius, -radius, radius, radius, 0.0f, pi + halfPi, halfPi, false);
            addStem (p, x + xHeight, -xHeight);
            return xHeight;

        case 'n':
            addStem (p, x, -xHeight);
            addArch (p, x, xHeight);
            return xHeight;

        case 'm':
        {
            const auto archWidth = 0.62f * xHeight;
            addStem (p, x, -xHeight);
            addArch (p, x, archWidth);
            addArch (p, x + archWidth, archWidth);
            return 2.0f * archWidth;
        }

        case 'r':
        {
            const auto bend = 0.42f * xHeight;
            addStem (p, x, -xHeight);
            p.addCentredArc (x + bend, -xHeight + bend, bend, bend, 0.0f, -halfPi, 0.0f, true);
            p.lineTo (x + bend + 0.08f * xHeight, -xHeight);
            return bend + 0.08f * xHeight;
        }

        case 'w':
            p.startNewSubPath (x, -xHeight);
            p.lineTo (x + 0.27f * xHeight, 0.0f);
            p.lineTo (x + 0.54f * xHeight, -xHeight);
            p.lineTo (x + 0.81f * xHeight, 0.0f);
            p.lineTo (x + 1.08f * xHeight, -xHeight);
            return 1.08f * xHeight;

        case 'i':
        {
            const auto dot = strokeWidth * 0.62f;
            addStem (p, x, -xHeight);
            mark.dots.addEllipse (x - dot, -xHeight - 0.4f * xHeight - dot, 2.0f * dot, 2.0f * dot);
            return 0.0f;
        }

        default:
            jassertfalse;
            return 0.0f;
    }
}

/** Lays a word out from x and returns where it ends. */
float addWord (Wordmark& mark, const char* word, float x, float strokeWidth)
{
    for (auto* letter = word; *letter != 0; ++letter)
    {
        if (letter != word)
            x += letterGap + strokeWidth;

        x += addLetter (mark, (juce::juce_wchar) *letter, x, strokeWidth);
    }

    return x;
}

juce::Path outlineOf (const Wordmark& mark, float strokeWidth, juce::AffineTransform placement)
{
    juce::Path outline;
    juce::PathStrokeType (strokeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, mark.strokes);
    outline.addPath (mark.dots);
    outline.applyTransform (placement);
    return outline;
}

//==============================================================================
class LogoPainter
{
public:
    juce::Image paint()
    {
        paintGround();
        paintStrands();
        paintWordmark();
        return raster.toImage (0x10605u);
    }

private:
    void paintGround()
    {
        const auto centre = visibleArea.getCentre();

        for (int y = 0; y < logoHeight; ++y)
        {
            for (int x = 0; x < logoWidth; ++x)
            {
                // A barely warmer middle and a fine grain, so the black is not flat.
                const auto lift = std::exp (-(std::pow (((float) x - centre.x) / 900.0f, 2.0f)
                                              + std::pow (((float) y - centre.y) / 420.0f, 2.0f)));
                const auto grain = latticeHash (x, y, 3u) - 0.5f;
                raster.at (x, y) = ground + rgb (0x090704) * lift + rgb (0x020202) * grain;
            }
        }
    }

    /** A point of the ribbon: its height at u (0..1 along it) for the line at s (-1..1 across it),
        and how far towards the viewer that line is there (0 behind, 1 in front). */
    static std::pair<float, float> ribbonPoint (float u, float s) noexcept
    {
        constexpr auto twoPi = juce::MathConstants<float>::twoPi;
        const auto centreLine = 342.0f - 50.0f * u + 10.0f * std::sin (twoPi * 0.9f * u + 0.6f);
        const auto width = 104.0f * std::pow (std::sin (juce::MathConstants<float>::pi * u), 0.7f)
                           * (0.8f + 0.2f * std::sin (twoPi * 1.3f * u + 1.0f));
        const auto twist = twoPi * 0.75f * u + 0.4f;
        return { centreLine + s * width * std::cos (twist), 0.5f + 0.5f * s * std::sin (twist) };
    }

    static juce::Path ribbonLine (float s)
    {
        juce::Path line;

        for (float x = ribbonLeft; x <= ribbonRight; x += 3.0f)
        {
            const auto y = ribbonPoint ((x - ribbonLeft) / (ribbonRight - ribbonLeft), s).first;

            if (x == ribbonLeft)
                line.startNewSubPath (x, y);
            else
                line.lineTo (x, y);
        }

        return line;
    }

    /** Lays a shape over the picture in the ribbon's colours, with an opacity that may vary along it. */
    template <typename OpacityAlong>
    void paintAlongRibbon (const juce::Path& shape, OpacityAlong opacityAlong, Field& glow)
    {
        const auto coverage = Field::fromPath (shape, logoWidth, logoHeight);
        const auto area = shape.getBounds().getSmallestIntegerContainer().expanded (1).getIntersection ({ logoWidth, logoHeight });

        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto u = clamp01 (((float) x + 0.5f - ribbonLeft) / (ribbonRight - ribbonLeft));
            const auto fade = ribbonFade (u);
            const auto [opacity, brightness] = opacityAlong (u);
            const auto colour = sampleRamp (ribbonColours, u) * brightness;

            for (int y = area.getY(); y < area.getBottom(); ++y)
            {
                if (const auto a = coverage.at (x, y) * opacity * fade; a > 0.0f)
                {
                    raster.at (x, y) = mix (raster.at (x, y), colour, a);
                    glow.at (x, y) += a;
                }
            }
        }
    }

    /** A faint veil between the ribbon's two edges, column by column. */
    void paintSheet (Field& glow)
    {

        for (int x = (int) ribbonLeft; x < (int) ribbonRight; ++x)
        {
            const auto u = clamp01 (((float) x + 0.5f - ribbonLeft) / (ribbonRight - ribbonLeft));
            const auto [upper, lower] = std::minmax (ribbonPoint (u, -1.0f).first, ribbonPoint (u, 1.0f).first);
            const auto opacity = 0.07f * ribbonFade (u);
            const auto colour = sampleRamp (ribbonColours, u);

            for (int y = (int) upper - 1; y <= (int) lower + 1; ++y)
            {
                const auto centre = (float) y + 0.5f;
                const auto a = opacity * clamp01 (centre - upper + 0.5f) * clamp01 (lower - centre + 0.5f);
                raster.at (x, y) = mix (raster.at (x, y), colour, a);
                glow.at (x, y) += a;
            }
        }
    }

    /** A ribbon of lines twisting three quarters of a turn as it rises to the right: a faint sheet
        between its edges, the lines in front bright, those behind dim, all fading out at both ends.
        The lines are few and not too fine, so the logo keeps its shape when the editor shrinks it. */
    void paintStrands()
    {
        constexpr int lineCount = 11;
        Field glow (logoWidth, logoHeight);

        paintSheet (glow);

        for (int line = 0; line < lineCount; ++line)
        {
            const auto s = -1.0f + 2.0f * (float) line / (float) (lineCount - 1);
            juce::Path outline;
            juce::PathStrokeType (7.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
                .createStrokedPath (outline, ribbonLine (s));

            paintAlongRibbon (outline, [s] (float u)
            {
                const auto front = ribbonPoint (u, s).second;
                return std::pair<float, float> { 0.3f + 0.7f * front, 0.75f + 0.25f * front };
            }, glow);
        }

        glow.blur (9);
        raster.paintThrough (glow, rgb (0xe07a22), 0.14f);
    }

    void paintWordmark()
    {
        constexpr float nameStroke = 11.5f, suffixStroke = 8.5f;
        Wordmark name, suffix;
        const auto nameEnd = addWord (name, "dunmarrow", 0.0f, nameStroke);
        const auto suffixStart = nameEnd + wordGap + nameStroke;
        const auto suffixEnd = addWord (suffix, "audio", suffixStart, suffixStroke);
        const auto placement = juce::AffineTransform::translation (visibleArea.getCentreX() - suffixEnd * 0.5f, baseline);

        auto glyphs = outlineOf (name, nameStroke, placement);
        glyphs.addPath (outlineOf (suffix, suffixStroke, placement));

        auto halo = Field::fromPath (glyphs, logoWidth, logoHeight);
        halo.blur (6);
        raster.paintThrough (halo, rgb (0xf4c27a), 0.22f);
        raster.paintThrough (Field::fromPath (glyphs, logoWidth, logoHeight), cream, 1.0f);
    }

    Raster raster { logoWidth, logoHeight, ground };
};

} // namespace

juce::Image paintLogo()
{
    return LogoPainter().paint();
}

} // namespace artwork
