/*
 * Paints the glowing jelly tray. A per-pixel pass colours the body from a glow value looked up in
 * a ramp, then adds light at the walls and along the top and darkens it by the relief shadows.
 * Bubbles and gloss are then drawn with juce::Graphics into separate layers and composited on top.
 * addJellyGlowSpill is a separate pass that adds amber light to every pixel outside the tray, less
 * where shadowed.
 */
#include "BackgroundScene.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace artwork::background
{
namespace
{
// Scatters up to 46 bubbles inside the tray, away from the keep-clear areas, into a layer blended
// normally over the raster.
void paintJellyBubbles (Raster& raster)
{
    auto layer = createLayer (canvasWidth, canvasHeight);
    juce::Graphics g (layer);
    // Fixed seed, so the bubble layout is the same on every run.
    SeededRandom random (61u);
    const auto area = jellyBounds.reduced (16.0f);

    // Stops after 46 bubbles or 2000 attempts, whichever comes first, so rejected positions cannot
    // loop forever.
    for (int placed = 0, attempt = 0; placed < 46 && attempt < 2000; ++attempt)
    {
        // Squaring the random value favours small bubbles; values from 0 to 1 give radii from 1.2
        // to 5.2 px.
        const auto radius = 1.2f + 4.0f * std::pow (random.nextFloat(), 2.0f);
        const juce::Point<float> centre (random.nextFloat (area.getX(), area.getRight()),
                                         random.nextFloat (area.getY(), area.getBottom()));
        const auto bubble = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);

        const auto overText = std::any_of (std::begin (jellyKeepClear), std::end (jellyKeepClear),
                                           [centre] (const auto& keepClear) { return keepClear.contains (centre); });

        // Rejects centres over any keep-clear area and bubbles that do not fit wholly inside the
        // tray inset by 16 px.
        if (overText || ! area.contains (bubble))
            continue;

        ++placed;
        // Radial gradient, clear at the centre and more opaque at the rim, so each bubble reads as
        // a lens with a bright edge.
        juce::ColourGradient body (juce::Colour (0x00f8c070), centre.x, centre.y,
                                   juce::Colour (0x70ffd9a0), centre.x + radius, centre.y, true);
        g.setGradientFill (body);
        g.fillEllipse (bubble);
        g.setColour (juce::Colour (0x80401004));
        g.drawEllipse (bubble.reduced (0.3f), 0.7f);
        g.setColour (juce::Colour (0xd0fff4e0));
        const auto spot = radius * 0.45f;
        // Highlight spot 0.45 radius across, centred 0.45 radius up and left: radius 4 gives a 1.8
        // px spot 1.8 px from the centre on each axis.
        g.fillEllipse (centre.x - radius * 0.45f - spot * 0.5f, centre.y - radius * 0.45f - spot * 0.5f, spot, spot);
    }

    raster.composite (layer, Raster::Blend::normal);
}

/** Reflections on the wet surface: slanted window streaks and a few hot spots. */
void paintJellyGloss (Raster& raster)
{
    auto layer = createLayer (canvasWidth, canvasHeight);
    {
        // The Graphics lives in this inner scope so it is done with the layer before the composite
        // below.
        juce::Graphics g (layer);
        // Clipping to the tray's rounded shape keeps streaks and glints inside the jelly.
        g.reduceClipRegion (juce::Path ([&]
        {
            juce::Path clip;
            clip.addRoundedRectangle (jellyBounds, jellyCorner);
            return clip;
        }()));

        // Each streak is a parallelogram from y 164 to 540 leaning 46 px left at the bottom,
        // fading from alpha at the top to nothing by y 470.
        auto streak = [&g] (float x, float width, float alpha)
        {
            juce::Path path;
            path.startNewSubPath (x, 164.0f);
            path.lineTo (x + width, 164.0f);
            path.lineTo (x + width - 46.0f, 540.0f);
            path.lineTo (x - 46.0f, 540.0f);
            path.closeSubPath();
            g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (alpha), 0.0f, 164.0f,
                                                     juce::Colours::white.withAlpha (0.0f), 0.0f, 470.0f, false));
            g.fillPath (path);
        };
        streak (566.0f, 30.0f, 0.13f);
        streak (604.0f, 9.0f, 0.10f);
        streak (1116.0f, 14.0f, 0.07f);

        // Radial white glint, at full alpha in the centre and clear at radius.
        auto glint = [&g] (juce::Point<float> centre, float radius, float alpha)
        {
            g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (alpha), centre,
                                                     juce::Colours::white.withAlpha (0.0f), centre.translated (radius, 0.0f), true));
            g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
        };
        glint ({ 541.0f, 170.0f }, 7.0f, 0.45f);
        glint ({ 1128.0f, 170.0f }, 6.0f, 0.35f);
    }

    // Additive blending only brightens, as reflected light would.
    raster.composite (layer, Raster::Blend::add);
}
} // namespace

void paintJelly (Raster& raster, const Relief& relief)
{
    const std::vector<ColourStop> jellyRamp {
        { 0.00f, rgb (0x240802) }, { 0.28f, rgb (0x621d05) }, { 0.55f, rgb (0xa8400b) },
        { 0.80f, rgb (0xd86818) }, { 1.00f, rgb (0xf4a240) },
    };
    // Only pixels in the integer rectangle around the tray are visited; coverage then trims the
    // rounded corners.
    const auto area = jellyBounds.getSmallestIntegerContainer();

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const juce::Point<float> p ((float) x + 0.5f, (float) y + 0.5f);
            const auto signedDistance = roundedRectDistance (p, jellyBounds, jellyCorner);
            const auto coverage = coverageOf (signedDistance);

            if (coverage <= 0.0f)
                continue;

            // Depth in px from the nearest wall, 0 at and beyond the outline.
            const auto inside = std::max (0.0f, -signedDistance);
            const auto v = (p.y - jellyBounds.getY()) / jellyBounds.getHeight();

            // Light glows from inside, brightest in a band behind the knobs; clouds and wisps
            // of denser jelly drift through it.
            const auto band = std::exp (-(square ((p.x - 836.0f) / 370.0f) + square ((p.y - 380.0f) / 100.0f)));
            // At (836, 380) band is 1 and core about 0.99, giving a base glow near 0.17 + 0.40 +
            // 0.22 = 0.79 before noise.
            const auto core = std::exp (-(square ((p.x - 836.0f) / 200.0f) + square ((p.y - 388.0f) / 78.0f)));
            const auto clouds = fractalNoise (p.x / 150.0f, p.y / 100.0f, 51u, 4) - 0.5f;
            const auto warp = fractalNoise (p.x / 90.0f, p.y / 90.0f, 52u, 3);
            // Cubing leaves only sparse bright wisps; dividing y by 18 and x by 70, with a noise
            // warp, stretches them sideways.
            const auto wisps = std::pow (fractalNoise (p.x / 70.0f + 3.0f * warp, p.y / 18.0f, 53u, 3), 3.0f);
            // The last term darkens the jelly by up to 0.10 next to the walls, fading over about
            // 26 px.
            auto glow = 0.17f + 0.40f * band + 0.22f * core + 0.18f * clouds + 0.10f * wisps
                        - 0.10f * std::exp (-inside / 26.0f);
            // A per-pixel hash of at most ±0.01 breaks banding in the ramp lookup.
            glow += 0.02f * (latticeHash (x, y, 54u) - 0.5f);

            auto colour = sampleRamp (jellyRamp, glow);

            // Light gathers where the jelly meets the glass: a meniscus all round, a caustic along the bottom.
            const auto meniscus = 0.16f * std::exp (-inside / 2.2f);
            // The caustic appears only in the lower part, as v goes from 0.55 to 0.97 of the
            // height.
            const auto caustic = 0.30f * std::exp (-inside / 5.0f) * smoothStep (0.55f, 0.97f, v);
            colour = colour + colours::gold * (meniscus + caustic);

            // The top of the surface mirrors the light above: a soft band that thins out towards the sides.
            const auto fromSide = std::min (p.x - jellyBounds.getX(), jellyBounds.getRight() - p.x);
            // Sheen peaks 13 px below the top edge and fades in between 6 and 90 px from either
            // side.
            const auto sheen = 0.2f * std::exp (-square ((p.y - jellyBounds.getY() - 13.0f) / 7.0f)) * smoothStep (6.0f, 90.0f, fromSide);
            colour = colour + lightColour * sheen;
            // Relief shadows remove up to 55% of the body colour.
            colour = colour * (1.0f - 0.55f * relief.shadows.at (x, y));
            raster.at (x, y) = mix (raster.at (x, y), colour, coverage);
        }
    }

    // Bubbles and gloss come after the body so they sit on top of it.
    paintJellyBubbles (raster);
    paintJellyGloss (raster);
}

void addJellyGlowSpill (Raster& raster, const Relief& relief)
{
    for (int y = 0; y < canvasHeight; ++y)
    {
        for (int x = 0; x < canvasWidth; ++x)
        {
            const juce::Point<float> p ((float) x + 0.5f, (float) y + 0.5f);
            const auto outside = roundedRectDistance (p, jellyBounds, jellyCorner);

            if (outside <= 0.0f)
                continue;

            const auto spill = 0.07f * std::exp (-outside / 22.0f) + 0.035f * std::exp (-outside / 120.0f);
            raster.at (x, y) = raster.at (x, y) + colours::amber * (spill * (1.0f - relief.shadows.at (x, y) * 0.5f));
        }
    }
}

} // namespace artwork::background
