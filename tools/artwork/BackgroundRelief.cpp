/*
 * Builds the shared Relief that the painters read. For each bread slice it rasterises an outline
 * and derives inside and outside distance fields. It then computes a height field for the panel
 * bevel, its pockets, knob seats, screws, slices and jelly. Shadows marched toward the light and
 * an occlusion term follow, both from those heights. The steps must run in that order, since
 * heights need the slice distances and shadows and occlusion read the finished heights;
 * screwShapeAt also feeds the panel's colours, so screws agree in colour and height.
 */
#include "BackgroundScene.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace artwork::background
{
namespace
{
/** A slice of sandwich bread: a straight-sided body with rounded lower corners under a wider domed
    crown, every slice a little different. */
juce::Path createSliceOutline (juce::Rectangle<float> bounds, SeededRandom& random)
{
    // Offsets are drawn in a fixed order, so the same seeded generator gives the same outline;
    // reordering the draws changes every slice.
    auto jitter = [&random] (float amount) { return random.nextFloat (-amount, amount); };

    const auto w = bounds.getWidth(), h = bounds.getHeight();
    // The body sits about 14 px in from each side, the shoulders flare out to the full width, and
    // the crown top lies 0 to 4 px below the top.
    const auto leftSide = 14.0f + jitter (2.0f), rightSide = w - 14.0f + jitter (2.0f);
    const auto leftShoulder = 0.29f * h + jitter (5.0f), rightShoulder = 0.29f * h + jitter (5.0f);
    const auto leftWaist = 0.43f * h + jitter (4.0f), rightWaist = 0.43f * h + jitter (4.0f);
    const auto crownTop = jitter (2.0f) + 2.0f;
    const auto crownPeak = 0.5f * w + jitter (14.0f);
    constexpr auto corner = 46.0f;

    juce::Path outline;
    // Traced in local coordinates from the lower left side up over the crown, down the right side
    // and back along the rounded bottom, then moved into place.
    outline.startNewSubPath (leftSide, h - corner);
    outline.cubicTo (leftSide - 3.0f, 0.72f * h, leftSide + 2.0f, 0.55f * h, leftSide, leftWaist);
    outline.cubicTo (leftSide, leftWaist - 0.05f * h, 0.0f, leftShoulder + 0.07f * h, 0.0f, leftShoulder);
    outline.cubicTo (0.0f, 0.08f * h, 0.15f * w, crownTop, crownPeak, crownTop);
    outline.cubicTo (0.85f * w, crownTop, w, 0.08f * h, w, rightShoulder);
    outline.cubicTo (w, rightShoulder + 0.07f * h, rightSide, rightWaist - 0.05f * h, rightSide, rightWaist);
    outline.cubicTo (rightSide - 2.0f, 0.55f * h, rightSide + 3.0f, 0.72f * h, rightSide, h - corner);
    // Bottom corners use a 46 px radius, approximated with control points at 0.4 of it.
    outline.cubicTo (rightSide, h - corner * 0.4f, rightSide - corner * 0.4f, h, rightSide - corner, h);
    outline.lineTo (leftSide + corner, h);
    outline.cubicTo (leftSide + corner * 0.4f, h, leftSide, h - corner * 0.4f, leftSide, h - corner);
    outline.closeSubPath();

    outline.applyTransform (juce::AffineTransform::translation (bounds.getX(), bounds.getY()));
    return outline;
}

SliceShape createSliceShape (const Slice& slice)
{
    SeededRandom random (slice.seed);
    auto outline = createSliceOutline (slice.bounds, random);
    // Both distance fields come from the coverage; they drive the crust, the pocket around the
    // slice and its raised edge.
    auto coverage = Field::fromPath (outline, canvasWidth, canvasHeight);
    auto inside = coverage.distanceInside();
    auto outside = coverage.distanceOutside();
    // The painted area covers the slice, its pocket margin and 4 px more.
    const auto area = slice.bounds.expanded (slicePocketMargin + 4.0f).getSmallestIntegerContainer();
    return { std::move (coverage), std::move (inside), std::move (outside), area, slice.bounds };
}

float panelSurfaceHeight (juce::Point<float> p) noexcept
{
    const auto inside = -roundedRectDistance (p, panelBounds, panelCorner);
    // Zero in the interior where the profile reaches 1, sinking by up to panelBevelDepth towards
    // the outline.
    return -panelBevelDepth * (1.0f - roundedEdgeProfile (inside, panelBevelWidth));
}

/** The jelly stands in its tray, its surface rising in a meniscus where it meets the walls. */
float jellyHeight (juce::Point<float> p) noexcept
{
    const auto signedDistance = roundedRectDistance (p, jellyBounds, jellyCorner);
    const auto inside = std::max (0.0f, -signedDistance);
    // 5 units high, plus 1.5 at the wall fading over 4 px, and faded by coverage at the edge.
    return coverageOf (signedDistance) * (5.0f + 1.5f * std::exp (-inside / 4.0f));
}

float screwHeight (juce::Point<float> p) noexcept
{
    const auto screw = screwShapeAt (p);
    // The countersink sinks 2, the dome rises 4, and the slot recess cuts 2 back in.
    return -2.0f * screw.countersink + 4.0f * screw.dome - 2.0f * screw.recess;
}

float seatAmount (juce::Point<float> p) noexcept
{
    float amount = 0.0f;

    // The strongest seat wins, so overlapping seats do not add up.
    for (const auto& seat : knobSeats)
        amount = std::max (amount, smoothStep (seat.radius + 1.5f, seat.radius - 1.5f, p.getDistanceFrom (seat.centre)));

    return amount;
}

void buildHeights (Relief& relief)
{
    for (int y = 0; y < canvasHeight; ++y)
    {
        for (int x = 0; x < canvasWidth; ++x)
        {
            const juce::Point<float> p ((float) x + 0.5f, (float) y + 0.5f);
            auto height = panelSurfaceHeight (p);
            auto floorAmount = 0.0f;

            // Each pocket lowers the surface by its depth, with walls sloping over pocketWallWidth
            // px inward from its outline.
            for (const auto& pocket : pockets)
            {
                const auto amount = smoothStep (-0.5f, pocketWallWidth, -roundedRectDistance (p, pocket.bounds, pocket.corner));
                height -= pocket.depth * amount;
                // floorAmount records how much of this pixel is pocket floor, for the blasted
                // finish in paintPanel.
                floorAmount = std::max (floorAmount, amount);
            }

            for (const auto& shape : relief.sliceShapes)
            {
                // The slice's pocket follows its outline grown by slicePocketMargin, and the slice
                // then rises sliceThickness out of it with a rounded edge.
                const auto pocketAmount = smoothStep (-0.5f, pocketWallWidth, slicePocketMargin - shape.outside.at (x, y));
                height -= slicePocketDepth * pocketAmount;
                height += sliceThickness * roundedEdgeProfile (shape.inside.at (x, y), 10.0f);
                floorAmount = std::max (floorAmount, pocketAmount);
            }

            height += jellyHeight (p) + screwHeight (p) - seatDepth * seatAmount (p);
            relief.heights.at (x, y) = height;
            relief.pocketFloors.at (x, y) = floorAmount;
        }
    }
}

/** Soft shadows of the key light: march towards the light and look for anything taller. */
void traceShadows (Relief& relief)
{
    // Each step moves one pixel in the plane toward the light while the ray climbs rise units of
    // height.
    const auto planar = std::hypot (lightDirection.x, lightDirection.y);
    const auto stepX = lightDirection.x / planar, stepY = lightDirection.y / planar;
    const auto rise = lightDirection.z / planar;

    const auto& heights = relief.heights;

    for (int y = 0; y < canvasHeight; ++y)
    {
        for (int x = 0; x < canvasWidth; ++x)
        {
            const auto start = heights.at (x, y);
            float blocked = 0.0f;

            // Twenty samples 1.5 px apart, out to 30 px; starting 1.5 px away keeps a pixel from
            // shadowing itself.
            for (float t = 1.5f; t <= 30.0f; t += 1.5f)
            {
                const auto blocker = heights.sample ((float) x + stepX * t, (float) y + stepY * t);
                // A blocker 1.5 units above the ray gives full shadow; with rise 0.5 at t = 6 the
                // ray is 3 up, and a blocker 4 up gives (4 - 3) / 1.5 ≈ 0.67.
                blocked = std::max (blocked, clamp01 ((blocker - start - rise * t) / 1.5f));
            }

            relief.shadows.at (x, y) = blocked;
        }
    }

    // Blurring softens the stepped edges left by the march.
    relief.shadows.blur (2);
}

/** Cavities are darker: compare each height with the average around it. */
void buildAmbientOcclusion (Relief& relief)
{
    Field surroundings = relief.heights;
    surroundings.blur (9);

    for (int y = 0; y < canvasHeight; ++y)
        for (int x = 0; x < canvasWidth; ++x)
            relief.occlusion.at (x, y) = clamp01 (1.0f - 0.07f * std::max (0.0f, surroundings.at (x, y) - relief.heights.at (x, y)));
}
} // namespace

ScrewShape screwShapeAt (juce::Point<float> p) noexcept
{
    // The first screw within 4 px beyond its radius wins; a pixel near none gets a default
    // ScrewShape.
    for (size_t index = 0; index < std::size (screwCentres); ++index)
    {
        const auto offset = p - screwCentres[index];
        const auto distance = offset.getDistanceFromOrigin();

        if (distance > screwRadius + 4.0f)
            continue;

        // Each screw's slot is turned 0.61 rad further than the previous, starting at 0.35.
        const auto angle = 0.35f + 0.61f * (float) index;
        const auto along = std::abs (offset.x * std::cos (angle) + offset.y * std::sin (angle));
        const auto across = std::abs (-offset.x * std::sin (angle) + offset.y * std::cos (angle));
        // An arm is full within about 1.5 px of its axis and out to about 6.25 px along it; the
        // two crossed arms make a cross recess.
        auto arm = [] (float width, float length) { return smoothStep (2.0f, 1.0f, width) * smoothStep (7.0f, 5.5f, length); };

        ScrewShape shape;
        shape.countersink = smoothStep (screwRadius + 3.5f, screwRadius + 1.0f, distance);
        shape.head = smoothStep (screwRadius + 1.0f, screwRadius - 0.5f, distance);
        // Hemisphere profile: 1 at the centre, 0 at radius + 1.
        shape.dome = std::sqrt (std::max (0.0f, 1.0f - square (distance / (screwRadius + 1.0f))));
        shape.recess = std::max (arm (along, across), arm (across, along));
        return shape;
    }

    return {};
}

Relief buildRelief()
{
    Relief relief;

    // Shapes are stored in the order of slices, which paintBackground relies on when pairing them
    // by index.
    for (const auto& slice : slices)
        relief.sliceShapes.push_back (createSliceShape (slice));

    // heights must exist before shadows and occlusion, which only read them.
    buildHeights (relief);
    traceShadows (relief);
    buildAmbientOcclusion (relief);
    return relief;
}

} // namespace artwork::background
