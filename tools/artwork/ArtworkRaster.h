#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

/** Building blocks of the artwork generator: a float picture to compose in, scalar fields for masks,
    heights and shadows, and noise that depends only on coordinates and seeds, so that every run
    paints exactly the same pixels. */
namespace artwork
{

/** A colour with float channels, sRGB-encoded, nominally 0..1. */
struct Rgb
{
    float r = 0.0f, g = 0.0f, b = 0.0f;

    Rgb operator+ (Rgb o) const noexcept { return { r + o.r, g + o.g, b + o.b }; }
    Rgb operator- (Rgb o) const noexcept { return { r - o.r, g - o.g, b - o.b }; }
    Rgb operator* (float k) const noexcept { return { r * k, g * k, b * k }; }
};

/** 0xRRGGBB as an Rgb. */
Rgb rgb (std::uint32_t hex) noexcept;
Rgb mix (Rgb a, Rgb b, float t) noexcept;

/** Colour stops along 0..1, looked up with linear interpolation between neighbours. */
struct ColourStop
{
    float position;
    Rgb colour;
};
Rgb sampleRamp (const std::vector<ColourStop>& ramp, float position) noexcept;

float clamp01 (float x) noexcept;
float smoothStep (float edge0, float edge1, float x) noexcept;

/** Signed distance from a point to a rounded rectangle: negative inside, positive outside. */
float roundedRectDistance (juce::Point<float> p, juce::Rectangle<float> r, float cornerRadius) noexcept;

/** splitmix64: a small generator of our own, seeded explicitly. */
class SeededRandom
{
public:
    explicit SeededRandom (std::uint64_t seed) noexcept : state (seed) {}

    std::uint64_t nextBits() noexcept;
    float nextFloat() noexcept;                        // [0, 1)
    float nextFloat (float low, float high) noexcept;  // [low, high)

private:
    std::uint64_t state;
};

/** Uniform value in [0, 1) for an integer lattice point. */
float latticeHash (int x, int y, std::uint32_t seed) noexcept;

/** Smoothly interpolated lattice noise in [0, 1]. */
float valueNoise (float x, float y, std::uint32_t seed) noexcept;

/** Sum of octaves of valueNoise, each twice as fine and half as strong; stays in [0, 1]. */
float fractalNoise (float x, float y, std::uint32_t seed, int octaves) noexcept;

/** A scalar per pixel: coverage masks, height maps, shadow maps, distances. */
class Field
{
public:
    Field (int width, int height, float initialValue = 0.0f);

    /** Antialiased coverage (0..1) of a filled path. */
    static Field fromPath (const juce::Path& path, int width, int height);

    float& at (int x, int y) noexcept { return values[(size_t) (y * width + x)]; }
    float at (int x, int y) const noexcept { return values[(size_t) (y * width + x)]; }

    /** Value at (x, y) with coordinates clamped to the field. */
    float clampedAt (int x, int y) const noexcept;

    /** Bilinear sample with clamped coordinates. */
    float sample (float x, float y) const noexcept;

    /** Approximate Gaussian blur: three box passes in each direction. */
    void blur (int radius);

    /** Box blur along rows only, three passes: brushed streaks. */
    void blurHorizontally (int radius);

    /** Treating coverage of one half or more as inside: for each inside pixel, its Euclidean
        distance in pixels to the nearest outside pixel (0 outside). */
    Field distanceInside() const;

    /** For each outside pixel, its distance to the nearest inside pixel (0 inside). */
    Field distanceOutside() const;

private:
    Field distanceTo (bool measureInside) const;
    void boxBlurRows (int radius);
    void boxBlurColumns (int radius);

    int width, height;
    std::vector<float> values;
};

/** The picture being composed, in float RGB. */
class Raster
{
public:
    enum class Blend { normal, add };

    Raster (int width, int height, Rgb fill);

    Rgb& at (int x, int y) noexcept { return pixels[(size_t) (y * width + x)]; }
    Rgb at (int x, int y) const noexcept { return pixels[(size_t) (y * width + x)]; }

    /** Lays a premultiplied ARGB image of the same size over the picture. */
    void composite (const juce::Image& layer, Blend blend, float opacity = 1.0f);

    /** Blends a colour in wherever the coverage field says so. */
    void paintThrough (const Field& coverage, Rgb colour, float opacity);

    /** 8-bit RGB image with a fixed triangular dither, so gradients do not band. */
    juce::Image toImage (std::uint32_t ditherSeed) const;

private:
    int width, height;
    std::vector<Rgb> pixels;
};

/** A transparent ARGB image to draw a layer into with juce::Graphics. */
juce::Image createLayer (int width, int height);

} // namespace artwork
