/*
 * Paints one slice of toast in two passes over the slice's pixel area. The first pass builds
 * height and crumb-weight fields from the slice's inside distance: a crust band of varying width,
 * pores from a jittered cell lattice, and fractal noise textures. The second pass turns those into
 * colour, from a toast ramp for the crumb and a crust ramp near the outline. It lights the result
 * with normals from its own height field and the shared relief shadows, then blends it over
 * existing pixels by the slice's coverage. Caption areas get shallower pores and slightly paler
 * toast.
 */
#include "BackgroundScene.h"

#include <algorithm>
#include <cmath>

namespace artwork::background
{
namespace
{
float crustWidthAt (juce::Point<float> p, juce::Rectangle<float> bounds, std::uint32_t seed) noexcept
{
    // The domed top bakes longest and carries the thickest crust.
    const auto top = smoothStep (0.36f, 0.1f, (p.y - bounds.getY()) / bounds.getHeight());
    // Base width of 14 px, up to 6 more from noise and 7 more under the dome; with noise 0.5 where
    // top is 1 this gives 14 + 3 + 7 = 24 px.
    return 14.0f + 6.0f * fractalNoise (p.x / 45.0f, p.y / 45.0f, seed + 1u, 3) + 7.0f * top;
}

// Takes the highest coverage over all caption areas, so the result stays 0 when p is clear of
// every area or the list is empty.
float captionCalm (juce::Point<float> p) noexcept
{
    float calm = 0.0f;

    for (const auto& area : breadCaptionAreas)
        calm = std::max (calm, coverageOf (roundedRectDistance (p, area.expanded (4.0f), 10.0f) / 8.0f + 0.5f));

    return calm;
}

struct CellDistances
{
    // openness belongs to the nearest point only and is replaced together with nearest.
    float nearest, secondNearest, openness;
};

/** Distances to the two nearest points of a jittered lattice, and a random value for the nearest one's cell. */
CellDistances nearestCells (juce::Point<float> p, float cellSize, std::uint32_t seed) noexcept
{
    // Cell holding p; its 3x3 neighbourhood is searched because the nearest jittered point can sit
    // in an adjacent cell.
    const auto gx = (int) std::floor (p.x / cellSize), gy = (int) std::floor (p.y / cellSize);
    // 1.0e9 means no point found yet, so the first of the nine candidates always becomes nearest.
    CellDistances cells { 1.0e9f, 1.0e9f, 0.0f };

    for (int j = -1; j <= 1; ++j)
    {
        for (int i = -1; i <= 1; ++i)
        {
            const auto cx = gx + i, cy = gy + j;
            // Each cell's point is offset by 0.1 plus 0.8 times a hash, with separate seeds for x
            // and y, so the same cell yields the same point on every call.
            const auto fx = ((float) cx + 0.1f + 0.8f * latticeHash (cx, cy, seed)) * cellSize;
            const auto fy = ((float) cy + 0.1f + 0.8f * latticeHash (cx, cy, seed + 1u)) * cellSize;
            const auto distance = std::hypot (p.x - fx, p.y - fy);

            if (distance < cells.nearest)
            {
                // A new nearest pushes the old one into second place, which keeps the pair
                // ordered.
                cells.secondNearest = cells.nearest;
                cells.nearest = distance;
                cells.openness = latticeHash (cx, cy, seed + 2u);
            }
            else if (distance < cells.secondNearest)
            {
                cells.secondNearest = distance;
            }
        }
    }

    return cells;
}

/** Depth of the crumb's pores: densely packed small cells, each open by a different amount, and
    here and there a larger hole. The lattice is warped and stretched upwards, as dough rises. */
float crumbPoreDepth (juce::Point<float> p, std::uint32_t seed) noexcept
{
    // The warp shifts p by noise scaled by 5 around its midpoint, and y is multiplied by 0.8, so
    // cells span 1 / 0.8 = 1.25 times as far vertically.
    const juce::Point<float> warped { p.x + 5.0f * (fractalNoise (p.x / 23.0f, p.y / 23.0f, seed + 20u, 2) - 0.5f),
                                      0.8f * (p.y + 5.0f * (fractalNoise (p.x / 23.0f, p.y / 23.0f, seed + 21u, 2) - 0.5f)) };

    const auto fine = nearestCells (warped, 5.5f, seed + 22u);
    // Pore radius grows with openness: openness 0.5 gives 2.6 * 0.5^0.7 ≈ 1.6 px, softened over
    // 0.9 px either side.
    const auto fineOpening = 2.6f * std::pow (fine.openness, 0.7f);
    // Depth is 0.5 to 1.6 times a disc around the nearest point, so more open cells are also
    // deeper.
    auto depth = (0.5f + 1.1f * fine.openness) * smoothStep (fineOpening + 0.9f, fineOpening - 0.9f, fine.nearest);

    const auto coarse = nearestCells (warped, 17.0f, seed + 23u);
    // Only coarse cells with openness above 0.72 become large holes; openness 0.9 gives a radius
    // of 2 + 14 * 0.18 ≈ 4.5 px and a depth of 1.6 + 0.36 = 1.96.
    if (coarse.openness > 0.72f)
    {
        const auto opening = 2.0f + 14.0f * (coarse.openness - 0.72f);
        // max keeps whichever of the fine pore and the large hole is deeper instead of adding
        // them.
        depth = std::max (depth, (1.6f + 2.0f * (coarse.openness - 0.72f))
                                     * smoothStep (opening + 1.2f, opening - 1.2f, coarse.nearest));
    }

    // Negated so pores sink into the relief; at full caption calm their depth is halved.
    return -depth * (1.0f - 0.5f * captionCalm (p));
}
} // namespace

// Pass one must fill sliceRelief over the whole area before pass two, because surfaceNormal reads
// neighbouring heights.
void paintSlice (Raster& raster, const Relief& relief, const SliceShape& shape, const Slice& slice)
{
    const auto seed = slice.seed;
    // Fields span the whole canvas so x and y index them directly; only the slice's area is
    // written.
    Field pores (canvasWidth, canvasHeight);
    Field sliceRelief (canvasWidth, canvasHeight);
    Field crumbAmount (canvasWidth, canvasHeight);
    const auto area = shape.area;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const juce::Point<float> p ((float) x + 0.5f, (float) y + 0.5f);
            const auto inside = shape.inside.at (x, y);
            const auto crustWidth = crustWidthAt (p, shape.bounds, seed);
            // crumb rises from 0 in the crust to 1 in the crumb over 5 px centred on the crust
            // width.
            const auto crumb = smoothStep (crustWidth - 2.5f, crustWidth + 2.5f, inside);
            // Pores start at the crust line and reach full depth 4 px further in, so the crust
            // itself stays closed.
            pores.at (x, y) = crumbPoreDepth (p, seed) * smoothStep (crustWidth, crustWidth + 4.0f, inside);

            // A rounded outer edge, a slight lip where crust meets crumb, the crumb a little lower.
            const auto macro = 7.0f * roundedEdgeProfile (inside, 9.0f)
                               + 1.4f * std::exp (-square ((inside - crustWidth + 3.0f) / 3.5f))
                               - 0.6f * crumb;
            const auto crumbTexture = 0.6f * (fractalNoise (p.x / 5.0f, p.y / 5.0f, seed + 2u, 3) - 0.5f) + pores.at (x, y);
            const auto crustTexture = 1.1f * (fractalNoise (p.x / 3.5f, p.y / 3.5f, seed + 3u, 3) - 0.5f)
                                      + 0.6f * (fractalNoise (p.x / 16.0f, p.y / 16.0f, seed + 4u, 2) - 0.5f);
            // Height combines the rounded outline, the lip peaking 3 px inside the crust line, and
            // the crumb or crust texture chosen by crumb.
            sliceRelief.at (x, y) = macro + crumbTexture * crumb + crustTexture * (1.0f - crumb);
            crumbAmount.at (x, y) = crumb;
        }
    }

    // toastRamp runs from pale to dark, so a higher toast value gives a browner crumb; crustRamp
    // runs from its darkest stop at 0 to lighter at 1.
    const std::vector<ColourStop> toastRamp {
        { 0.00f, rgb (0xf0dcae) }, { 0.30f, rgb (0xe2b062) }, { 0.52f, rgb (0xcb8838) },
        { 0.72f, rgb (0x9e5820) }, { 1.00f, rgb (0x5a2a10) },
    };
    const std::vector<ColourStop> crustRamp {
        { 0.00f, rgb (0x2f150a) }, { 0.40f, rgb (0x5e2a12) }, { 0.75f, rgb (0x84431c) }, { 1.00f, rgb (0xa1622b) },
    };

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto coverage = shape.coverage.at (x, y);

            // Pixels outside the outline are skipped; partial coverage at the edge is blended at
            // the end.
            if (coverage <= 0.0f)
                continue;

            const juce::Point<float> p ((float) x + 0.5f, (float) y + 0.5f);
            const auto inside = shape.inside.at (x, y);
            const auto crustWidth = crustWidthAt (p, shape.bounds, seed);
            const auto crumb = crumbAmount.at (x, y);
            // Same dome weight as in crustWidthAt, used here to darken the top crust by up to 20%.
            const auto top = smoothStep (0.36f, 0.1f, (p.y - shape.bounds.getY()) / shape.bounds.getHeight());

            // Browner towards the crust and in broad patches, as a real toaster leaves it.
            const auto edgeBrowning = std::exp (-std::max (0.0f, inside - crustWidth) / 28.0f);
            // edgeBrowning is 1 up to the crust line and falls to e^-1 ≈ 0.37 at 28 px further in,
            // so toast starts near 0.66 beside the crust and tends to 0.36 deep in the crumb.
            const auto toast = 0.36f + 0.3f * edgeBrowning
                               + 0.32f * (fractalNoise (p.x / 110.0f, p.y / 110.0f, seed + 5u, 4) - 0.5f)
                               + 0.08f * (fractalNoise (p.x / 14.0f, p.y / 14.0f, seed + 6u, 3) - 0.5f)
                               - 0.05f * captionCalm (p);
            // Inside the pores the crumb escaped the heat: paler, but in its own shade.
            const auto cavity = clamp01 (-pores.at (x, y) / 2.0f);
            // A pore of depth 1 gives cavity 0.5, which moves the ramp lookup 0.07 paler and mixes
            // in 15% of the fixed shade.
            const auto crumbColour = mix (sampleRamp (toastRamp, toast - 0.14f * cavity), rgb (0x7c4a20), 0.3f * cavity);

            // inside / crustWidth runs from 0 at the outline to 1 at the crust line, so the rim
            // takes the darkest crust colour.
            const auto crustShade = clamp01 (inside / crustWidth) + 0.25f * (fractalNoise (p.x / 9.0f, p.y / 9.0f, seed + 7u, 3) - 0.5f);
            const auto crustColour = sampleRamp (crustRamp, crustShade) * (1.0f - 0.2f * top);
            const auto albedo = mix (crustColour, crumbColour, crumb);

            const auto normal = surfaceNormal (sliceRelief, x, y);
            const auto shadow = relief.shadows.at (x, y);
            // Surfaces facing away still keep half of the key light, and full shadow removes at
            // most half.
            const auto light = keyLight (p.x, p.y) * (0.5f + 0.55f * diffuseLight (normal)) * (1.0f - 0.5f * shadow);
            // The crust gets a tighter, stronger highlight than the crumb; shadow removes both.
            const auto shine = (0.16f * (1.0f - crumb) * highlight (normal, 22.0f) + 0.03f * crumb * highlight (normal, 8.0f))
                               * (1.0f - shadow);
            const auto colour = albedo * light + lightColour * shine;
            // Blending by coverage gives the slice a soft outline over what is already painted.
            raster.at (x, y) = mix (raster.at (x, y), colour, coverage);
        }
    }
}

} // namespace artwork::background
