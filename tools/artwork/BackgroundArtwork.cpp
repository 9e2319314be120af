#include "Artwork.h"
#include "ArtworkRaster.h"

#include <CanvasGeometry.h>
#include <Palette.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace artwork
{
namespace
{
constexpr int canvasWidth = CanvasGeometry::width;
constexpr int canvasHeight = CanvasGeometry::height;

//==============================================================================
struct Vec3
{
    float x, y, z;
};

Vec3 normalised (Vec3 v) noexcept
{
    const auto length = std::sqrt (v.x * v.x + v.y * v.y + v.z * v.z);
    return { v.x / length, v.y / length, v.z / length };
}

float dot (Vec3 a, Vec3 b) noexcept
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

float square (float x) noexcept
{
    return x * x;
}

// One key light from the upper left (x right, y down, z towards the viewer), and the half vector
// between it and the viewer for the highlights.
const Vec3 lightDirection = normalised ({ -0.42f, -0.72f, 0.62f });
const Vec3 halfVector = normalised ({ lightDirection.x, lightDirection.y, lightDirection.z + 1.0f });
const Rgb lightColour = rgb (0xfff1e2);

namespace colours
{
    const Rgb amber = rgb (Palette::amber.getARGB());
    const Rgb gold = rgb (Palette::gold.getARGB());
}

//==============================================================================
// Geometry of the picture, in pixels of the 1672 x 941 canvas the editor lays its controls on.

const juce::Rectangle<float> panelBounds { 12.0f, 10.0f, 1648.0f, 864.0f };
constexpr float panelCorner = 22.0f;
constexpr float panelBevelWidth = 9.0f;
constexpr float panelBevelDepth = 10.0f;
constexpr float pocketWallWidth = 3.5f;

struct Pocket
{
    juce::Rectangle<float> bounds;
    float corner, depth;
};

const juce::Rectangle<float> jellyBounds { 517.0f, 158.0f, 638.0f, 387.0f };
constexpr float jellyCorner = 18.0f;
constexpr float trayDepth = 8.0f;

// Milled pockets: the jelly tray, the bay behind the mode buttons, the two meter bays (the right one
// also holds the output bar), the recipe console and the logo's inlay.
const Pocket pockets[] = {
    { jellyBounds.expanded (9.0f), 26.0f, trayDepth },
    { { 536.0f, 560.0f, 610.0f, 50.0f }, 16.0f, 4.0f },
    { { 50.0f, 646.0f, 324.0f, 120.0f }, 12.0f, 5.0f },
    { { 1316.0f, 646.0f, 324.0f, 162.0f }, 12.0f, 5.0f },
    { { 394.0f, 662.0f, 540.0f, 128.0f }, 14.0f, 4.0f },
    { { 74.0f, 79.0f, 240.0f, 72.0f }, 8.0f, 3.0f },
};

struct Slice
{
    juce::Rectangle<float> bounds;
    std::uint32_t seed;
};

const Slice slices[] = {
    { { 35.0f, 158.0f, 455.0f, 387.0f }, 11u },
    { { 1182.0f, 158.0f, 456.0f, 387.0f }, 29u },
};

constexpr float slicePocketMargin = 10.0f;
constexpr float slicePocketDepth = 8.0f;
constexpr float sliceThickness = 6.0f;

// Where the editor writes dark captions on the bread the crumb is kept calm, and where it writes on
// the jelly there are no bubbles.
const auto& breadCaptionAreas = CanvasGeometry::breadCalmAreas;
const auto& jellyKeepClear = CanvasGeometry::jellyCalmAreas;

const juce::Point<float> screwCentres[] = { { 40.0f, 38.0f }, { 1632.0f, 38.0f }, { 40.0f, 846.0f }, { 1632.0f, 846.0f } };
constexpr float screwRadius = 11.0f;

// Spun-metal seats under the toast and bite knobs, centred on their dials.
struct Seat
{
    juce::Point<float> centre;
    float radius;
};

const Seat knobSeats[] = { { { 1029.0f, 699.5f }, 55.0f }, { { 1203.0f, 684.5f }, 70.0f } };
constexpr float seatDepth = 1.5f;

//==============================================================================
float roundedEdgeProfile (float distanceInside, float width) noexcept
{
    const auto t = 1.0f - clamp01 (distanceInside / width);
    return std::sqrt (std::max (0.0f, 1.0f - t * t));
}

float coverageOf (float signedDistance) noexcept
{
    return clamp01 (0.5f - signedDistance);
}

Vec3 surfaceNormal (const Field& heights, int x, int y) noexcept
{
    const auto dx = (heights.clampedAt (x + 1, y) - heights.clampedAt (x - 1, y)) * 0.5f;
    const auto dy = (heights.clampedAt (x, y + 1) - heights.clampedAt (x, y - 1)) * 0.5f;
    return normalised ({ -dx, -dy, 1.0f });
}

/** Lambert term relative to a flat surface, so flat areas keep their albedo. */
float diffuseLight (Vec3 normal) noexcept
{
    return std::max (0.0f, dot (normal, lightDirection)) / lightDirection.z;
}

float highlight (Vec3 normal, float shininess) noexcept
{
    return std::pow (std::max (0.0f, dot (normal, halfVector)), shininess);
}

/** A broad, soft pool of light from above the panel, falling off towards its lower corners. */
float keyLight (float x, float y) noexcept
{
    return 0.72f + 0.46f * std::exp (-(square ((x - 780.0f) / 780.0f) + square ((y - 40.0f) / 470.0f)));
}

/** A slice of sandwich bread: a straight-sided body with rounded lower corners under a wider domed
    crown, every slice a little different. */
juce::Path createSliceOutline (juce::Rectangle<float> bounds, SeededRandom& random)
{
    auto jitter = [&random] (float amount) { return random.nextFloat (-amount, amount); };

    const auto w = bounds.getWidth(), h = bounds.getHeight();
    const auto leftSide = 14.0f + jitter (2.0f), rightSide = w - 14.0f + jitter (2.0f);
    const auto leftShoulder = 0.29f * h + jitter (5.0f), rightShoulder = 0.29f * h + jitter (5.0f);
    const auto leftWaist = 0.43f * h + jitter (4.0f), rightWaist = 0.43f * h + jitter (4.0f);
    const auto crownTop = jitter (2.0f) + 2.0f;
    const auto crownPeak = 0.5f * w + jitter (14.0f);
    constexpr auto corner = 46.0f;

    juce::Path outline;
    outline.startNewSubPath (leftSide, h - corner);
    outline.cubicTo (leftSide - 3.0f, 0.72f * h, leftSide + 2.0f, 0.55f * h, leftSide, leftWaist);
    outline.cubicTo (leftSide, leftWaist - 0.05f * h, 0.0f, leftShoulder + 0.07f * h, 0.0f, leftShoulder);
    outline.cubicTo (0.0f, 0.08f * h, 0.15f * w, crownTop, crownPeak, crownTop);
    outline.cubicTo (0.85f * w, crownTop, w, 0.08f * h, w, rightShoulder);
    outline.cubicTo (w, rightShoulder + 0.07f * h, rightSide, rightWaist - 0.05f * h, rightSide, rightWaist);
    outline.cubicTo (rightSide - 2.0f, 0.55f * h, rightSide + 3.0f, 0.72f * h, rightSide, h - corner);
    outline.cubicTo (rightSide, h - corner * 0.4f, rightSide - corner * 0.4f, h, rightSide - corner, h);
    outline.lineTo (leftSide + corner, h);
    outline.cubicTo (leftSide + corner * 0.4f, h, leftSide, h - corner * 0.4f, leftSide, h - corner);
    outline.closeSubPath();

    outline.applyTransform (juce::AffineTransform::translation (bounds.getX(), bounds.getY()));
    return outline;
}

//==============================================================================
class BackgroundPainter
{
public:
    BackgroundPainter()
    {
        for (const auto& slice : slices)
            sliceShapes.push_back (createSliceShape (slice));
    }

    juce::Image paint()
    {
        buildHeights();
        traceShadows();
        buildAmbientOcclusion();

        paintBackdropAndFloor();
        paintPanel();

        for (size_t i = 0; i < sliceShapes.size(); ++i)
            paintSlice (sliceShapes[i], slices[i]);

        paintJelly();
        addJellyGlowSpill();
        paintFloorReflection();
        applyVignette();

        return raster.toImage (0x5eedu);
    }

private:
    struct SliceShape
    {
        Field coverage, inside, outside;
        juce::Rectangle<int> area;
        juce::Rectangle<float> bounds;
    };

    static SliceShape createSliceShape (const Slice& slice)
    {
        SeededRandom random (slice.seed);
        auto outline = createSliceOutline (slice.bounds, random);
        auto coverage = Field::fromPath (outline, canvasWidth, canvasHeight);
        auto inside = coverage.distanceInside();
        auto outside = coverage.distanceOutside();
        const auto area = slice.bounds.expanded (slicePocketMargin + 4.0f).getSmallestIntegerContainer();
        return { std::move (coverage), std::move (inside), std::move (outside), area, slice.bounds };
    }

    //==========================================================================
    void buildHeights()
    {
        for (int y = 0; y < canvasHeight; ++y)
        {
            for (int x = 0; x < canvasWidth; ++x)
            {
                const juce::Point<float> p ((float) x + 0.5f, (float) y + 0.5f);
                auto height = panelSurfaceHeight (p);
                auto floorAmount = 0.0f;

                for (const auto& pocket : pockets)
                {
                    const auto amount = smoothStep (-0.5f, pocketWallWidth, -roundedRectDistance (p, pocket.bounds, pocket.corner));
                    height -= pocket.depth * amount;
                    floorAmount = std::max (floorAmount, amount);
                }

                for (const auto& shape : sliceShapes)
                {
                    const auto pocketAmount = smoothStep (-0.5f, pocketWallWidth, slicePocketMargin - shape.outside.at (x, y));
                    height -= slicePocketDepth * pocketAmount;
                    height += sliceThickness * roundedEdgeProfile (shape.inside.at (x, y), 10.0f);
                    floorAmount = std::max (floorAmount, pocketAmount);
                }

                height += jellyHeight (p) + screwHeight (p) - seatDepth * seatAmount (p);
                heights.at (x, y) = height;
                pocketFloors.at (x, y) = floorAmount;
            }
        }
    }

    static float panelSurfaceHeight (juce::Point<float> p) noexcept
    {
        const auto inside = -roundedRectDistance (p, panelBounds, panelCorner);
        return -panelBevelDepth * (1.0f - roundedEdgeProfile (inside, panelBevelWidth));
    }

    /** The jelly stands in its tray, its surface rising in a meniscus where it meets the walls. */
    static float jellyHeight (juce::Point<float> p) noexcept
    {
        const auto signedDistance = roundedRectDistance (p, jellyBounds, jellyCorner);
        const auto inside = std::max (0.0f, -signedDistance);
        return coverageOf (signedDistance) * (5.0f + 1.5f * std::exp (-inside / 4.0f));
    }

    struct ScrewShape
    {
        float countersink = 0.0f, head = 0.0f, dome = 0.0f, recess = 0.0f;
    };

    /** Countersunk screw heads, domed, with a cross recess turned a little differently on each. */
    static ScrewShape screwShapeAt (juce::Point<float> p) noexcept
    {
        for (size_t index = 0; index < std::size (screwCentres); ++index)
        {
            const auto offset = p - screwCentres[index];
            const auto distance = offset.getDistanceFromOrigin();

            if (distance > screwRadius + 4.0f)
                continue;

            const auto angle = 0.35f + 0.61f * (float) index;
            const auto along = std::abs (offset.x * std::cos (angle) + offset.y * std::sin (angle));
            const auto across = std::abs (-offset.x * std::sin (angle) + offset.y * std::cos (angle));
            auto arm = [] (float width, float length) { return smoothStep (2.0f, 1.0f, width) * smoothStep (7.0f, 5.5f, length); };

            ScrewShape shape;
            shape.countersink = smoothStep (screwRadius + 3.5f, screwRadius + 1.0f, distance);
            shape.head = smoothStep (screwRadius + 1.0f, screwRadius - 0.5f, distance);
            shape.dome = std::sqrt (std::max (0.0f, 1.0f - square (distance / (screwRadius + 1.0f))));
            shape.recess = std::max (arm (along, across), arm (across, along));
            return shape;
        }

        return {};
    }

    static float screwHeight (juce::Point<float> p) noexcept
    {
        const auto screw = screwShapeAt (p);
        return -2.0f * screw.countersink + 4.0f * screw.dome - 2.0f * screw.recess;
    }

    static float seatAmount (juce::Point<float> p) noexcept
    {
        float amount = 0.0f;

        for (const auto& seat : knobSeats)
            amount = std::max (amount, smoothStep (seat.radius + 1.5f, seat.radius - 1.5f, p.getDistanceFrom (seat.centre)));

        return amount;
    }

    /** Soft shadows of the key light: march towards the light and look for anything taller. */
    void traceShadows()
    {
        const auto planar = std::hypot (lightDirection.x, lightDirection.y);
        const auto stepX = lightDirection.x / planar, stepY = lightDirection.y / planar;
        const auto rise = lightDirection.z / planar;

        for (int y = 0; y < canvasHeight; ++y)
        {
            for (int x = 0; x < canvasWidth; ++x)
            {
                const auto start = heights.at (x, y);
                float blocked = 0.0f;

                for (float t = 1.5f; t <= 30.0f; t += 1.5f)
                {
                    const auto blocker = heights.sample ((float) x + stepX * t, (float) y + stepY * t);
                    blocked = std::max (blocked, clamp01 ((blocker - start - rise * t) / 1.5f));
                }

                shadows.at (x, y) = blocked;
            }
        }

        shadows.blur (2);
    }

    /** Cavities are darker: compare each height with the average around it. */
    void buildAmbientOcclusion()
    {
        Field surroundings = heights;
        surroundings.blur (9);

        for (int y = 0; y < canvasHeight; ++y)
            for (int x = 0; x < canvasWidth; ++x)
                occlusion.at (x, y) = clamp01 (1.0f - 0.07f * std::max (0.0f, surroundings.at (x, y) - heights.at (x, y)));
    }

    //==========================================================================
    void paintBackdropAndFloor()
    {
        Field panelShadow (canvasWidth, canvasHeight);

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
                auto colour = rgb (0x0d0c0b) * (0.85f + 0.3f * std::exp (-square ((fx - 836.0f) / 700.0f)));

                if (fy >= floorLine)
                {
                    // A glossy floor: a faint sheen band that runs across the picture.
                    const auto depth = (fy - floorLine) / ((float) canvasHeight - floorLine);
                    const auto sheen = std::exp (-square ((depth - 0.55f) / 0.35f)) * std::exp (-square ((fx - 836.0f) / 620.0f));
                    const auto bounce = std::exp (-(square ((fx - 836.0f) / 420.0f) + square ((depth - 0.45f) / 0.5f)));
                    colour = mix (rgb (0x0b0a0a), rgb (0x1e1a17), 0.7f * sheen) + colours::amber * (0.035f * bounce);
                }

                colour = colour * (1.0f - 0.8f * panelShadow.at (x, y));
                colour = colour * (1.0f + 0.05f * (latticeHash (x, y, 91u) - 0.5f));
                raster.at (x, y) = colour;
            }
        }
    }

    Field createBrushedTexture() const
    {
        Field brushed (canvasWidth, canvasHeight);

        for (int y = 0; y < canvasHeight; ++y)
            for (int x = 0; x < canvasWidth; ++x)
                brushed.at (x, y) = latticeHash (x, y, 7u) - 0.5f;

        brushed.blurHorizontally (18);

        // Normalise the streaks to unit strength, then add slow variations along each stroke.
        double sumOfSquares = 0.0;
        for (int y = 0; y < canvasHeight; ++y)
            for (int x = 0; x < canvasWidth; ++x)
                sumOfSquares += (double) square (brushed.at (x, y));

        const auto scale = 1.0f / (float) std::sqrt (sumOfSquares / (double) (canvasWidth * canvasHeight));

        for (int y = 0; y < canvasHeight; ++y)
            for (int x = 0; x < canvasWidth; ++x)
                brushed.at (x, y) = brushed.at (x, y) * scale
                                    + 1.6f * (valueNoise ((float) x / 320.0f, (float) y / 1.7f, 8u) - 0.5f);

        return brushed;
    }

    /** Concentric grooves of a spun disc, with the bright bow tie such a finish shows under one light. */
    static float spunFinish (juce::Point<float> p, const Seat& seat) noexcept
    {
        const auto offset = p - seat.centre;
        const auto radius = offset.getDistanceFromOrigin();
        const auto angle = std::atan2 (offset.y, offset.x);
        const auto lightAngle = std::atan2 (lightDirection.y, lightDirection.x);
        const auto grooves = valueNoise (radius * 1.4f, 0.5f, 41u) - 0.5f;
        const auto bowTie = std::pow (std::abs (std::cos (angle - lightAngle)), 8.0f);
        return 0.55f * grooves + 0.9f * bowTie * smoothStep (0.0f, 20.0f, radius);
    }

    void paintPanel()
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

                const auto normal = surfaceNormal (heights, x, y);
                const auto floorAmount = pocketFloors.at (x, y);
                const auto grain = latticeHash (x, y, 13u) + latticeHash (x + 1, y, 13u) - 1.0f;

                auto albedo = mix (brushedMetal * (1.0f + 0.075f * brushed.at (x, y)),
                                   blastedMetal * (1.0f + 0.09f * grain),
                                   floorAmount);

                auto shininess = 42.0f, gloss = 0.22f;

                for (const auto& seat : knobSeats)
                {
                    const auto onSeat = smoothStep (seat.radius + 1.0f, seat.radius - 1.0f, p.getDistanceFrom (seat.centre));
                    albedo = mix (albedo, rgb (0x2e2a27) * (1.0f + 0.3f * spunFinish (p, seat)), onSeat);
                }

                const auto screw = screwShapeAt (p);
                albedo = mix (albedo, screwSteel * (1.0f + 0.06f * grain) * (1.0f - 0.65f * screw.recess), screw.head);
                shininess += 20.0f * screw.head;
                gloss += 0.5f * screw.head * (1.0f - screw.recess);

                const auto shadow = shadows.at (x, y);
                const auto light = keyLight (p.x, p.y) * (0.4f + 0.6f * diffuseLight (normal))
                                   * (1.0f - 0.7f * shadow) * occlusion.at (x, y);
                const auto shine = gloss * highlight (normal, shininess) * (1.0f - shadow);
                const auto colour = albedo * light + lightColour * shine;
                raster.at (x, y) = mix (raster.at (x, y), colour, coverage);
            }
        }
    }

    //==========================================================================
    static float crustWidthAt (juce::Point<float> p, juce::Rectangle<float> bounds, std::uint32_t seed) noexcept
    {
        // The domed top bakes longest and carries the thickest crust.
        const auto top = smoothStep (0.36f, 0.1f, (p.y - bounds.getY()) / bounds.getHeight());
        return 14.0f + 6.0f * fractalNoise (p.x / 45.0f, p.y / 45.0f, seed + 1u, 3) + 7.0f * top;
    }

    static float captionCalm (juce::Point<float> p) noexcept
    {
        float calm = 0.0f;

        for (const auto& area : breadCaptionAreas)
            calm = std::max (calm, coverageOf (roundedRectDistance (p, area.expanded (4.0f), 10.0f) / 8.0f + 0.5f));

        return calm;
    }

    struct CellDistances
    {
        float nearest, secondNearest, openness;
    };

    /** Distances to the two nearest points of a jittered lattice, and a random value for the nearest one's cell. */
    static CellDistances nearestCells (juce::Point<float> p, float cellSize, std::uint32_t seed) noexcept
    {
        const auto gx = (int) std::floor (p.x / cellSize), gy = (int) std::floor (p.y / cellSize);
        CellDistances cells { 1.0e9f, 1.0e9f, 0.0f };

        for (int j = -1; j <= 1; ++j)
        {
            for (int i = -1; i <= 1; ++i)
            {
                const auto cx = gx + i, cy = gy + j;
                const auto fx = ((float) cx + 0.1f + 0.8f * latticeHash (cx, cy, seed)) * cellSize;
                const auto fy = ((float) cy + 0.1f + 0.8f * latticeHash (cx, cy, seed + 1u)) * cellSize;
                const auto distance = std::hypot (p.x - fx, p.y - fy);

                if (distance < cells.nearest)
                {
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
    static float crumbPoreDepth (juce::Point<float> p, std::uint32_t seed) noexcept
    {
        const juce::Point<float> warped { p.x + 5.0f * (fractalNoise (p.x / 23.0f, p.y / 23.0f, seed + 20u, 2) - 0.5f),
                                          0.8f * (p.y + 5.0f * (fractalNoise (p.x / 23.0f, p.y / 23.0f, seed + 21u, 2) - 0.5f)) };

        const auto fine = nearestCells (warped, 5.5f, seed + 22u);
        const auto fineOpening = 2.6f * std::pow (fine.openness, 0.7f);
        auto depth = (0.5f + 1.1f * fine.openness) * smoothStep (fineOpening + 0.9f, fineOpening - 0.9f, fine.nearest);

        const auto coarse = nearestCells (warped, 17.0f, seed + 23u);
        if (coarse.openness > 0.72f)
        {
            const auto opening = 2.0f + 14.0f * (coarse.openness - 0.72f);
            depth = std::max (depth, (1.6f + 2.0f * (coarse.openness - 0.72f))
                                         * smoothStep (opening + 1.2f, opening - 1.2f, coarse.nearest));
        }

        return -depth * (1.0f - 0.5f * captionCalm (p));
    }

    void paintSlice (const SliceShape& shape, const Slice& slice)
    {
        const auto seed = slice.seed;
        Field pores (canvasWidth, canvasHeight);
        Field relief (canvasWidth, canvasHeight);
        Field crumbAmount (canvasWidth, canvasHeight);
        const auto area = shape.area;

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const juce::Point<float> p ((float) x + 0.5f, (float) y + 0.5f);
                const auto inside = shape.inside.at (x, y);
                const auto crustWidth = crustWidthAt (p, shape.bounds, seed);
                const auto crumb = smoothStep (crustWidth - 2.5f, crustWidth + 2.5f, inside);
                pores.at (x, y) = crumbPoreDepth (p, seed) * smoothStep (crustWidth, crustWidth + 4.0f, inside);

                // A rounded outer edge, a slight lip where crust meets crumb, the crumb a little lower.
                const auto macro = 7.0f * roundedEdgeProfile (inside, 9.0f)
                                   + 1.4f * std::exp (-square ((inside - crustWidth + 3.0f) / 3.5f))
                                   - 0.6f * crumb;
                const auto crumbTexture = 0.6f * (fractalNoise (p.x / 5.0f, p.y / 5.0f, seed + 2u, 3) - 0.5f) + pores.at (x, y);
                const auto crustTexture = 1.1f * (fractalNoise (p.x / 3.5f, p.y / 3.5f, seed + 3u, 3) - 0.5f)
                                          + 0.6f * (fractalNoise (p.x / 16.0f, p.y / 16.0f, seed + 4u, 2) - 0.5f);
                relief.at (x, y) = macro + crumbTexture * crumb + crustTexture * (1.0f - crumb);
                crumbAmount.at (x, y) = crumb;
            }
        }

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

                if (coverage <= 0.0f)
                    continue;

                const juce::Point<float> p ((float) x + 0.5f, (float) y + 0.5f);
                const auto inside = shape.inside.at (x, y);
                const auto crustWidth = crustWidthAt (p, shape.bounds, seed);
                const auto crumb = crumbAmount.at (x, y);
                const auto top = smoothStep (0.36f, 0.1f, (p.y - shape.bounds.getY()) / shape.bounds.getHeight());

                // Browner towards the crust and in broad patches, as a real toaster leaves it.
                const auto edgeBrowning = std::exp (-std::max (0.0f, inside - crustWidth) / 28.0f);
                const auto toast = 0.36f + 0.3f * edgeBrowning
                                   + 0.32f * (fractalNoise (p.x / 110.0f, p.y / 110.0f, seed + 5u, 4) - 0.5f)
                                   + 0.08f * (fractalNoise (p.x / 14.0f, p.y / 14.0f, seed + 6u, 3) - 0.5f)
                                   - 0.05f * captionCalm (p);
                // Inside the pores the crumb escaped the heat: paler, but in its own shade.
                const auto cavity = clamp01 (-pores.at (x, y) / 2.0f);
                const auto crumbColour = mix (sampleRamp (toastRamp, toast - 0.14f * cavity), rgb (0x7c4a20), 0.3f * cavity);

                const auto crustShade = clamp01 (inside / crustWidth) + 0.25f * (fractalNoise (p.x / 9.0f, p.y / 9.0f, seed + 7u, 3) - 0.5f);
                const auto crustColour = sampleRamp (crustRamp, crustShade) * (1.0f - 0.2f * top);
                const auto albedo = mix (crustColour, crumbColour, crumb);

                const auto normal = surfaceNormal (relief, x, y);
                const auto shadow = shadows.at (x, y);
                const auto light = keyLight (p.x, p.y) * (0.5f + 0.55f * diffuseLight (normal)) * (1.0f - 0.5f * shadow);
                const auto shine = (0.16f * (1.0f - crumb) * highlight (normal, 22.0f) + 0.03f * crumb * highlight (normal, 8.0f))
                                   * (1.0f - shadow);
                const auto colour = albedo * light + lightColour * shine;
                raster.at (x, y) = mix (raster.at (x, y), colour, coverage);
            }
        }
    }

    //==========================================================================
    void paintJelly()
    {
        const std::vector<ColourStop> jellyRamp {
            { 0.00f, rgb (0x240802) }, { 0.28f, rgb (0x621d05) }, { 0.55f, rgb (0xa8400b) },
            { 0.80f, rgb (0xd86818) }, { 1.00f, rgb (0xf4a240) },
        };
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

                const auto inside = std::max (0.0f, -signedDistance);
                const auto v = (p.y - jellyBounds.getY()) / jellyBounds.getHeight();

                // Light glows from inside, brightest in a band behind the knobs; clouds and wisps
                // of denser jelly drift through it.
                const auto band = std::exp (-(square ((p.x - 836.0f) / 370.0f) + square ((p.y - 380.0f) / 100.0f)));
                const auto core = std::exp (-(square ((p.x - 836.0f) / 200.0f) + square ((p.y - 388.0f) / 78.0f)));
                const auto clouds = fractalNoise (p.x / 150.0f, p.y / 100.0f, 51u, 4) - 0.5f;
                const auto warp = fractalNoise (p.x / 90.0f, p.y / 90.0f, 52u, 3);
                const auto wisps = std::pow (fractalNoise (p.x / 70.0f + 3.0f * warp, p.y / 18.0f, 53u, 3), 3.0f);
                auto glow = 0.17f + 0.40f * band + 0.22f * core + 0.18f * clouds + 0.10f * wisps
                            - 0.10f * std::exp (-inside / 26.0f);
                glow += 0.02f * (latticeHash (x, y, 54u) - 0.5f);

                auto colour = sampleRamp (jellyRamp, glow);

                // Light gathers where the jelly meets the glass: a meniscus all round, a caustic along the bottom.
                const auto meniscus = 0.16f * std::exp (-inside / 2.2f);
                const auto caustic = 0.30f * std::exp (-inside / 5.0f) * smoothStep (0.55f, 0.97f, v);
                colour = colour + colours::gold * (meniscus + caustic);

                // The top of the surface mirrors the light above: a soft band that thins out towards the sides.
                const auto fromSide = std::min (p.x - jellyBounds.getX(), jellyBounds.getRight() - p.x);
                const auto sheen = 0.2f * std::exp (-square ((p.y - jellyBounds.getY() - 13.0f) / 7.0f)) * smoothStep (6.0f, 90.0f, fromSide);
                colour = colour + lightColour * sheen;
                colour = colour * (1.0f - 0.55f * shadows.at (x, y));
                raster.at (x, y) = mix (raster.at (x, y), colour, coverage);
            }
        }

        paintJellyBubbles();
        paintJellyGloss();
    }

    void paintJellyBubbles()
    {
        auto layer = createLayer (canvasWidth, canvasHeight);
        juce::Graphics g (layer);
        SeededRandom random (61u);
        const auto area = jellyBounds.reduced (16.0f);

        for (int placed = 0, attempt = 0; placed < 46 && attempt < 2000; ++attempt)
        {
            const auto radius = 1.2f + 4.0f * std::pow (random.nextFloat(), 2.0f);
            const juce::Point<float> centre (random.nextFloat (area.getX(), area.getRight()),
                                             random.nextFloat (area.getY(), area.getBottom()));
            const auto bubble = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);

            const auto overText = std::any_of (std::begin (jellyKeepClear), std::end (jellyKeepClear),
                                               [centre] (const auto& keepClear) { return keepClear.contains (centre); });

            if (overText || ! area.contains (bubble))
                continue;

            ++placed;
            juce::ColourGradient body (juce::Colour (0x00f8c070), centre.x, centre.y,
                                       juce::Colour (0x70ffd9a0), centre.x + radius, centre.y, true);
            g.setGradientFill (body);
            g.fillEllipse (bubble);
            g.setColour (juce::Colour (0x80401004));
            g.drawEllipse (bubble.reduced (0.3f), 0.7f);
            g.setColour (juce::Colour (0xd0fff4e0));
            const auto spot = radius * 0.45f;
            g.fillEllipse (centre.x - radius * 0.45f - spot * 0.5f, centre.y - radius * 0.45f - spot * 0.5f, spot, spot);
        }

        raster.composite (layer, Raster::Blend::normal);
    }

    /** Reflections on the wet surface: slanted window streaks and a few hot spots. */
    void paintJellyGloss()
    {
        auto layer = createLayer (canvasWidth, canvasHeight);
        {
            juce::Graphics g (layer);
            g.reduceClipRegion (juce::Path ([&]
            {
                juce::Path clip;
                clip.addRoundedRectangle (jellyBounds, jellyCorner);
                return clip;
            }()));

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

            auto glint = [&g] (juce::Point<float> centre, float radius, float alpha)
            {
                g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (alpha), centre,
                                                         juce::Colours::white.withAlpha (0.0f), centre.translated (radius, 0.0f), true));
                g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
            };
            glint ({ 541.0f, 170.0f }, 7.0f, 0.45f);
            glint ({ 1128.0f, 170.0f }, 6.0f, 0.35f);
        }

        raster.composite (layer, Raster::Blend::add);
    }

    /** The jelly lights the metal around its tray and the crust edges that face it. */
    void addJellyGlowSpill()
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
                raster.at (x, y) = raster.at (x, y) + colours::amber * (spill * (1.0f - shadows.at (x, y) * 0.5f));
            }
        }
    }

    /** The floor mirrors the panel's lower edge, fading and blurring with distance. */
    void paintFloorReflection()
    {
        const auto floorLine = (int) panelBounds.getBottom();

        for (int y = floorLine; y < canvasHeight; ++y)
        {
            const auto distance = (float) (y - floorLine) + 0.5f;
            const auto sourceY = std::max (0, 2 * floorLine - y - 1);
            const auto spread = (int) (1.0f + distance / 5.0f);
            const auto strength = 0.6f * std::exp (-distance / 34.0f);

            for (int x = 0; x < canvasWidth; ++x)
            {
                Rgb reflected;
                int count = 0;

                for (int dx = -spread; dx <= spread; dx += std::max (1, spread / 3))
                {
                    reflected = reflected + raster.at (std::clamp (x + dx, 0, canvasWidth - 1), sourceY);
                    ++count;
                }

                const auto contact = 1.0f - 0.6f * std::exp (-distance / 4.0f);
                raster.at (x, y) = raster.at (x, y) * contact + reflected * (strength / (float) count);
            }
        }
    }

    void applyVignette()
    {
        for (int y = 0; y < canvasHeight; ++y)
        {
            for (int x = 0; x < canvasWidth; ++x)
            {
                const auto falloff = square (((float) x - 836.0f) / 980.0f) + square (((float) y - 430.0f) / 620.0f);
                raster.at (x, y) = raster.at (x, y) * (1.0f - 0.3f * falloff);
            }
        }
    }

    //==========================================================================
    std::vector<SliceShape> sliceShapes;
    Field heights { canvasWidth, canvasHeight };
    Field pocketFloors { canvasWidth, canvasHeight };
    Field shadows { canvasWidth, canvasHeight };
    Field occlusion { canvasWidth, canvasHeight };
    Raster raster { canvasWidth, canvasHeight, rgb (0x0d0c0b) };
};

} // namespace

juce::Image paintBackground()
{
    return BackgroundPainter().paint();
}

} // namespace artwork
