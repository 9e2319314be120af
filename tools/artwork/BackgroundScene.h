#pragma once

#include "ArtworkRaster.h"

#include <CanvasGeometry.h>
#include <Palette.h>

#include <vector>

/** The background's scene, shared by its layers: where the panel, its pockets, the slices, the jelly,
    the screws and the knob seats lie, the one key light, and the relief every layer is lit by. */
namespace artwork::background
{
constexpr int canvasWidth = CanvasGeometry::width;
constexpr int canvasHeight = CanvasGeometry::height;

//==============================================================================
struct Vec3
{
    float x, y, z;
};

inline Vec3 normalised (Vec3 v) noexcept
{
    const auto length = std::sqrt (v.x * v.x + v.y * v.y + v.z * v.z);
    return { v.x / length, v.y / length, v.z / length };
}

inline float dot (Vec3 a, Vec3 b) noexcept
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline float square (float x) noexcept
{
    return x * x;
}

// One key light from the upper left (x right, y down, z towards the viewer), and the half vector
// between it and the viewer for the highlights.
inline const Vec3 lightDirection = normalised ({ -0.42f, -0.72f, 0.62f });
inline const Vec3 halfVector = normalised ({ lightDirection.x, lightDirection.y, lightDirection.z + 1.0f });
inline const Rgb lightColour = rgb (0xfff1e2);

namespace colours
{
    inline const Rgb amber = rgb (Palette::amber.getARGB());
    inline const Rgb gold = rgb (Palette::gold.getARGB());
}

//==============================================================================
// Geometry of the picture, in pixels of the 1672 x 941 canvas the editor lays its controls on.

inline const juce::Rectangle<float> panelBounds { 12.0f, 10.0f, 1648.0f, 864.0f };
constexpr float panelCorner = 22.0f;
constexpr float panelBevelWidth = 9.0f;
constexpr float panelBevelDepth = 10.0f;
constexpr float pocketWallWidth = 3.5f;

struct Pocket
{
    juce::Rectangle<float> bounds;
    float corner, depth;
};

inline const juce::Rectangle<float> jellyBounds { 517.0f, 158.0f, 638.0f, 387.0f };
constexpr float jellyCorner = 18.0f;
constexpr float trayDepth = 8.0f;

// Milled pockets: the jelly tray, the bay behind the mode buttons, the two meter bays (the right one
// also holds the output bar), the recipe console and the logo's inlay.
inline const Pocket pockets[] = {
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

inline const Slice slices[] = {
    { { 35.0f, 158.0f, 455.0f, 387.0f }, 11u },
    { { 1182.0f, 158.0f, 456.0f, 387.0f }, 29u },
};

constexpr float slicePocketMargin = 10.0f;
constexpr float slicePocketDepth = 8.0f;
constexpr float sliceThickness = 6.0f;

// Where the editor writes dark captions on the bread the crumb is kept calm, and where it writes on
// the jelly there are no bubbles.
inline const auto& breadCaptionAreas = CanvasGeometry::breadCalmAreas;
inline const auto& jellyKeepClear = CanvasGeometry::jellyCalmAreas;

inline const juce::Point<float> screwCentres[] = { { 40.0f, 38.0f }, { 1632.0f, 38.0f }, { 40.0f, 846.0f }, { 1632.0f, 846.0f } };
constexpr float screwRadius = 11.0f;

// Spun-metal seats under the toast and bite knobs, centred on their dials.
struct Seat
{
    juce::Point<float> centre;
    float radius;
};

inline const Seat knobSeats[] = { { CanvasGeometry::dialCentre (CanvasGeometry::toastKnob), 55.0f },
                                  { CanvasGeometry::dialCentre (CanvasGeometry::biteKnob), 70.0f } };
constexpr float seatDepth = 1.5f;

inline float roundedEdgeProfile (float distanceInside, float width) noexcept
{
    const auto t = 1.0f - clamp01 (distanceInside / width);
    return std::sqrt (std::max (0.0f, 1.0f - t * t));
}

inline float coverageOf (float signedDistance) noexcept
{
    return clamp01 (0.5f - signedDistance);
}

inline Vec3 surfaceNormal (const Field& heights, int x, int y) noexcept
{
    const auto dx = (heights.clampedAt (x + 1, y) - heights.clampedAt (x - 1, y)) * 0.5f;
    const auto dy = (heights.clampedAt (x, y + 1) - heights.clampedAt (x, y - 1)) * 0.5f;
    return normalised ({ -dx, -dy, 1.0f });
}

/** Lambert term relative to a flat surface, so flat areas keep their albedo. */
inline float diffuseLight (Vec3 normal) noexcept
{
    return std::max (0.0f, dot (normal, lightDirection)) / lightDirection.z;
}

inline float highlight (Vec3 normal, float shininess) noexcept
{
    return std::pow (std::max (0.0f, dot (normal, halfVector)), shininess);
}

/** A broad, soft pool of light from above the panel, falling off towards its lower corners. */
inline float keyLight (float x, float y) noexcept
{
    return 0.72f + 0.46f * std::exp (-(square ((x - 780.0f) / 780.0f) + square ((y - 40.0f) / 470.0f)));
}

//==============================================================================
/** One slice's outline as coverage and as distances in from its edge and out from it. */
struct SliceShape
{
    Field coverage, inside, outside;
    juce::Rectangle<int> area;
    juce::Rectangle<float> bounds;
};

/** The height of every pixel of the picture, with what the lighting derives from it. */
struct Relief
{
    std::vector<SliceShape> sliceShapes;
    Field heights { canvasWidth, canvasHeight };
    Field pocketFloors { canvasWidth, canvasHeight };
    Field shadows { canvasWidth, canvasHeight };
    Field occlusion { canvasWidth, canvasHeight };
};

struct ScrewShape
{
    float countersink = 0.0f, head = 0.0f, dome = 0.0f, recess = 0.0f;
};

/** Countersunk screw heads, domed, with a cross recess turned a little differently on each. */
ScrewShape screwShapeAt (juce::Point<float> p) noexcept;

//==============================================================================
// The layers, in the order they are painted.

/** The heights of the panel, its pockets, the slices, the jelly, the screws and the seats; their shadows and occlusion. */
Relief buildRelief();

/** The dark backdrop and the glossy floor under the panel's shadow. */
void paintBackdropAndFloor (Raster& raster);

/** The brushed metal panel with its blasted pockets, spun knob seats and screws. */
void paintPanel (Raster& raster, const Relief& relief);

/** A toasted slice: crust, crumb and pores, kept calm under the captions. */
void paintSlice (Raster& raster, const Relief& relief, const SliceShape& shape, const Slice& slice);

/** The glowing jelly in its tray, with bubbles and gloss. */
void paintJelly (Raster& raster, const Relief& relief);

/** The jelly lights the metal around its tray and the crust edges that face it. */
void addJellyGlowSpill (Raster& raster, const Relief& relief);

/** The floor mirrors the panel's lower edge, fading and blurring with distance. */
void paintFloorReflection (Raster& raster);

void applyVignette (Raster& raster);

} // namespace artwork::background
