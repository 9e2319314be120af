/*
 * Paints the metal surfaces and the finishing passes: the backdrop and glossy floor with the
 * panel's drop shadow, the panel with brushed, blasted, spun and screw finishes lit from the
 * shared relief, a blurred mirror of the scene on the floor, and a vignette. paintBackdropAndFloor
 * assigns every pixel, so it must run first. paintFloorReflection reads the rows above the panel's
 * bottom edge, so it must follow everything painted there.
 */
#include "BackgroundScene.h"

#include <algorithm>
#include <cmath>

namespace artwork::background
{
namespace
{
// Builds horizontal streaks: per-pixel hash noise blurred along rows, scaled to a root-mean-square
// of 1, plus slow noise that changes along each stroke.
Field createBrushedTexture()
{
    Field brushed (canvasWidth, canvasHeight);

    for (int y = 0; y < canvasHeight; ++y)
        for (int x = 0; x < canvasWidth; ++x)
            brushed.at (x, y) = latticeHash (x, y, 7u) - 0.5f;

    brushed.blurHorizontally (18);

    // Normalise the streaks to unit strength, then add slow variations along each stroke.
    double sumOfSquares = 0.0;
    // Summed in double, since float accumulation over every canvas pixel would lose precision.
    for (int y = 0; y < canvasHeight; ++y)
        for (int x = 0; x < canvasWidth; ++x)
            sumOfSquares += (double) square (brushed.at (x, y));

    // Dividing by the root-mean-square makes the 0.075 weight in paintPanel independent of how
    // much the blur damped the noise.
    const auto scale = 1.0f / (float) std::sqrt (sumOfSquares / (double) (canvasWidth * canvasHeight));

    // valueNoise runs at x / 320 but y / 1.7, so it varies slowly along a row and quickly between
    // rows.
    for (int y = 0; y < canvasHeight; ++y)
        for (int x = 0; x < canvasWidth; ++x)
            brushed.at (x, y) = brushed.at (x, y) * scale
                                + 1.6f * (valueNoise ((float) x / 320.0f, (float) y / 1.7f, 8u) - 0.5f);

    return brushed;
}

/** Concentric grooves of a spun disc, with the bright bow tie such a finish shows under one light. */
float spunFinish (juce::Point<float> p, const Seat& seat) noexcept
{
    const auto offset = p - seat.centre;
    const auto radius = offset.getDistanceFromOrigin();
    const auto angle = std::atan2 (offset.y, offset.x);
    const auto lightAngle = std::atan2 (lightDirection.y, lightDirection.x);
    // Grooves depend on radius alone, so they form rings around the seat centre.
    const auto grooves = valueNoise (radius * 1.4f, 0.5f, 41u) - 0.5f;
    // abs and the power of 8 give two narrow lobes, along the light and opposite it; 30° off the
    // light gives 0.866^8 ≈ 0.32.
    const auto bowTie = std::pow (std::abs (std::cos (angle - lightAngle)), 8.0f);
    // The bow tie fades out within 20 px of the centre.
    return 0.55f * grooves + 0.9f * bowTie * smoothStep (0.0f, 20.0f, radius);
}
} // namespace

void paintBackdropAndFloor (Raster& raster)
{
    Field panelShadow (canvasWidth, canvasHeight);

    // The panel's coverage sampled 10 px higher shifts the shape down; blurred, it becomes the
    // drop shadow.
    for (int y = 0; y < canvasHeight; ++y)
        for (int x = 0; x < canvasWidth; ++x)
            panelShadow.at (x, y) = coverageOf (roundedRectDistance ({ (float) x + 0.5f, (float) y - 9.5f }, panelBounds, panelCorner));

    panelShadow.blur (9);

    const auto floorLine = panelBounds.getBottom();

    for (int y = 0; y < canvasHeight; ++y)
    {
        for (int x = 0; x < canvasWidth; ++x)
        {
            const auto fx = (float) x, fy = (float) y;
            // The backdrop brightens to 1.15 times near x 836 and falls towards 0.85 far from it.
            auto colour = rgb (0x0d0c0b) * (0.85f + 0.3f * std::exp (-square ((fx - 836.0f) / 700.0f)));

            if (fy >= floorLine)
            {
                // A glossy floor: a faint sheen band that runs across the picture.
                const auto depth = (fy - floorLine) / ((float) canvasHeight - floorLine);
                const auto sheen = std::exp (-square ((depth - 0.55f) / 0.35f)) * std::exp (-square ((fx - 836.0f) / 620.0f));
                const auto bounce = std::exp (-(square ((fx - 836.0f) / 420.0f) + square ((depth - 0.45f) / 0.5f)));
                colour = mix (rgb (0x0b0a0a), rgb (0x1e1a17), 0.7f * sheen) + colours::amber * (0.035f * bounce);
            }

            // The panel's shadow removes up to 80%; the hash then varies brightness by ±2.5% to
            // break banding.
            colour = colour * (1.0f - 0.8f * panelShadow.at (x, y));
            colour = colour * (1.0f + 0.05f * (latticeHash (x, y, 91u) - 0.5f));
            // Assigned, not blended, so this pass replaces whatever was there.
            raster.at (x, y) = colour;
        }
    }
}

void paintPanel (Raster& raster, const Relief& relief)
{
    const auto brushed = createBrushedTexture();
    const auto brushedMetal = rgb (0x2c2926);
    const auto blastedMetal = rgb (0x1a1817);
    const auto screwSteel = rgb (0x86807a);

    for (int y = 0; y < canvasHeight; ++y)
    {
        for (int x = 0; x < canvasWidth; ++x)
        {
            const juce::Point<float> p ((float) x + 0.5f, (float) y + 0.5f);
            const auto coverage = coverageOf (roundedRectDistance (p, panelBounds, panelCorner));

            if (coverage <= 0.0f)
                continue;

            // Normals, pocket floors, shadows and occlusion all come from the finished relief.
            const auto normal = surfaceNormal (relief.heights, x, y);
            const auto floorAmount = relief.pocketFloors.at (x, y);
            // Sum of two neighbouring hashes minus 1, a slightly smoother grain centred on 0.
            const auto grain = latticeHash (x, y, 13u) + latticeHash (x + 1, y, 13u) - 1.0f;

            // Pocket floors take the blasted finish and the rest the brushed one; floorAmount
            // blends the two across pocket walls.
            auto albedo = mix (brushedMetal * (1.0f + 0.075f * brushed.at (x, y)),
                               blastedMetal * (1.0f + 0.09f * grain),
                               floorAmount);

            auto shininess = 42.0f, gloss = 0.22f;

            // Each seat replaces the finish inside its radius with a spun disc, softened over 2
            // px.
            for (const auto& seat : knobSeats)
            {
                const auto onSeat = smoothStep (seat.radius + 1.0f, seat.radius - 1.0f, p.getDistanceFrom (seat.centre));
                albedo = mix (albedo, rgb (0x2e2a27) * (1.0f + 0.3f * spunFinish (p, seat)), onSeat);
            }

            const auto screw = screwShapeAt (p);
            // Screw heads take steel, darkened by up to 65% in the recess, plus a sharper
            // highlight that is also stronger except in the recess.
            albedo = mix (albedo, screwSteel * (1.0f + 0.06f * grain) * (1.0f - 0.65f * screw.recess), screw.head);
            shininess += 20.0f * screw.head;
            gloss += 0.5f * screw.head * (1.0f - screw.recess);

            const auto shadow = relief.shadows.at (x, y);
            // Occlusion darkens cavities on top of the cast shadow.
            const auto light = keyLight (p.x, p.y) * (0.4f + 0.6f * diffuseLight (normal))
                               * (1.0f - 0.7f * shadow) * relief.occlusion.at (x, y);
            const auto shine = gloss * highlight (normal, shininess) * (1.0f - shadow);
            const auto colour = albedo * light + lightColour * shine;
            raster.at (x, y) = mix (raster.at (x, y), colour, coverage);
        }
    }
}

void paintFloorReflection (Raster& raster)
{
    const auto floorLine = (int) panelBounds.getBottom();

    for (int y = floorLine; y < canvasHeight; ++y)
    {
        const auto distance = (float) (y - floorLine) + 0.5f;
        // Mirrors about the floor line: row floorLine reads floorLine - 1, the next reads
        // floorLine - 2, and so on. Every row read lies above floorLine, which this loop never
        // writes.
        const auto sourceY = std::max (0, 2 * floorLine - y - 1);
        // The blur widens with distance: at 40.5 px spread is 9, sampled in steps of 3, giving
        // seven taps.
        const auto spread = (int) (1.0f + distance / 5.0f);
        const auto strength = 0.6f * std::exp (-distance / 34.0f);

        for (int x = 0; x < canvasWidth; ++x)
        {
            Rgb reflected;
            int count = 0;

            for (int dx = -spread; dx <= spread; dx += std::max (1, spread / 3))
            {
                // Taps past the canvas edge reuse the edge column.
                reflected = reflected + raster.at (std::clamp (x + dx, 0, canvasWidth - 1), sourceY);
                ++count;
            }

            // Darkens the floor by up to 60% right at the line, a contact shadow fading over about
            // 4 px.
            const auto contact = 1.0f - 0.6f * std::exp (-distance / 4.0f);
            // Dividing by count keeps the reflection's strength independent of the number of taps.
            raster.at (x, y) = raster.at (x, y) * contact + reflected * (strength / (float) count);
        }
    }
}

void applyVignette (Raster& raster)
{
    for (int y = 0; y < canvasHeight; ++y)
    {
        for (int x = 0; x < canvasWidth; ++x)
        {
            // Elliptical falloff around (836, 430); at the top-left corner it is about 0.73 + 0.48
            // = 1.21, darkening that pixel to 0.64.
            const auto falloff = square (((float) x - 836.0f) / 980.0f) + square (((float) y - 430.0f) / 620.0f);
            raster.at (x, y) = raster.at (x, y) * (1.0f - 0.3f * falloff);
        }
    }
}

} // namespace artwork::background
