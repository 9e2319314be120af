/*
 * Provides the numeric pieces the artwork is painted with: colour arithmetic and ramps, a seeded
 * generator, hash-based lattice noise, scalar Fields and a float Raster. Noise and dither are
 * computed from coordinates and seeds alone, with no hidden state, so repeated calls give the same
 * values. A picture is usually built by drawing with juce::Graphics into createLayer images and
 * compositing them onto a Raster, or by turning a path into a Field with fromPath, blurring it or
 * measuring distances, and blending colour through it with paintThrough. toImage is the last step
 * and quantises the float picture to dithered 8-bit RGB.
 */
#include "ArtworkRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace artwork
{

// Each byte is scaled to 0..1; for example 0xff8000 gives r = 1, g = 128/255 ≈ 0.502 and b = 0.
Rgb rgb (std::uint32_t hex) noexcept
{
    return { (float) ((hex >> 16) & 0xff) / 255.0f,
             (float) ((hex >> 8) & 0xff) / 255.0f,
             (float) (hex & 0xff) / 255.0f };
}

// t is not clamped: 0 gives a, 1 gives b, and values outside 0..1 extrapolate past either end.
Rgb mix (Rgb a, Rgb b, float t) noexcept
{
    return a + (b - a) * t;
}

// Needs a non-empty ramp sorted by ascending position; positions before the first stop or after
// the last one take that end stop's colour.
Rgb sampleRamp (const std::vector<ColourStop>& ramp, float position) noexcept
{
    if (position <= ramp.front().position)
        return ramp.front().colour;

    for (size_t i = 1; i < ramp.size(); ++i)
    {
        // Index i is only reached when position is above stop i-1, so two stops at the same
        // position make a hard edge and never divide by zero.
        if (position <= ramp[i].position)
        {
            const auto& lower = ramp[i - 1];
            // With stops at 0 (black) and 0.5 (white), position 0.25 gives t = 0.5, a mid grey.
            const auto t = (position - lower.position) / (ramp[i].position - lower.position);
            return mix (lower.colour, ramp[i].colour, t);
        }
    }

    return ramp.back().colour;
}

float clamp01 (float x) noexcept
{
    return std::clamp (x, 0.0f, 1.0f);
}

float smoothStep (float edge0, float edge1, float x) noexcept
{
    const auto t = clamp01 ((x - edge0) / (edge1 - edge0));
    // Hermite curve with zero slope at both edges; with edges 0 and 1, x = 0.25 gives 0.0625 × 2.5
    // = 0.15625.
    return t * t * (3.0f - 2.0f * t);
}

float roundedRectDistance (juce::Point<float> p, juce::Rectangle<float> r, float cornerRadius) noexcept
{
    const auto centre = r.getCentre();
    // Folds the point into one quadrant and measures it from the corner of the rectangle shrunk by
    // the radius; subtracting the radius at the end rounds the corners.
    const auto qx = std::abs (p.x - centre.x) - (r.getWidth() * 0.5f - cornerRadius);
    const auto qy = std::abs (p.y - centre.y) - (r.getHeight() * 0.5f - cornerRadius);
    const auto outside = std::hypot (std::max (qx, 0.0f), std::max (qy, 0.0f));
    // For a 10 × 10 square at the origin with radius 2, the centre gives qx = qy = −3, so 0 + (−3)
    // − 2 = −5, five pixels in from every side.
    return outside + std::min (std::max (qx, qy), 0.0f) - cornerRadius;
}

//==============================================================================
std::uint64_t SeededRandom::nextBits() noexcept
{
    // The state advances by a fixed increment on every call; only the returned copy is mixed.
    state += 0x9e3779b97f4a7c15ull;
    auto z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

float SeededRandom::nextFloat() noexcept
{
    // The top 24 bits over 2^24 are exact multiples of 2^-24, which a float holds exactly, so the
    // result never rounds up to 1.
    return (float) (nextBits() >> 40) / (float) (1ull << 24);
}

float SeededRandom::nextFloat (float low, float high) noexcept
{
    // If high is below low, the range simply runs the other way.
    return low + (high - low) * nextFloat();
}

//==============================================================================
namespace
{
    std::uint32_t scrambleBits (std::uint32_t x) noexcept
    {
        x ^= x >> 16;
        x *= 0x7feb352du;
        x ^= x >> 15;
        x *= 0x846ca68bu;
        x ^= x >> 16;
        return x;
    }

    float quinticFade (float t) noexcept
    {
        // 6t⁵ − 15t⁴ + 10t³: 0 maps to 0 and 1 to 1, with zero first and second derivatives there,
        // so neighbouring cells join smoothly; 0.5 maps to 0.5.
        return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
    }
}

float latticeHash (int x, int y, std::uint32_t seed) noexcept
{
    // y and the seed are hashed first, then combined with x and hashed again, so every input
    // changes every bit of the result.
    const auto h = scrambleBits ((std::uint32_t) x * 0x9e3779b1u
                                 ^ scrambleBits ((std::uint32_t) y + seed * 0x85ebca77u));
    return (float) (h >> 8) / (float) (1u << 24);
}

float valueNoise (float x, float y, std::uint32_t seed) noexcept
{
    // floor rather than truncation, so negative coordinates pick the cell below: x = −0.3 gives ix
    // = −1 and a fraction of 0.7.
    const auto fx = std::floor (x), fy = std::floor (y);
    const auto ix = (int) fx, iy = (int) fy;
    const auto tx = quinticFade (x - fx), ty = quinticFade (y - fy);

    // Bilinear blend of four corner hashes with faded weights; as a convex combination of values
    // in [0, 1) it stays in that range.
    const auto top = latticeHash (ix, iy, seed) + (latticeHash (ix + 1, iy, seed) - latticeHash (ix, iy, seed)) * tx;
    const auto bottom = latticeHash (ix, iy + 1, seed)
                        + (latticeHash (ix + 1, iy + 1, seed) - latticeHash (ix, iy + 1, seed)) * tx;
    return top + (bottom - top) * ty;
}

float fractalNoise (float x, float y, std::uint32_t seed, int octaves) noexcept
{
    float sum = 0.0f, weight = 1.0f, total = 0.0f;

    for (int octave = 0; octave < octaves; ++octave)
    {
        // Each octave gets its own seed offset, and scaling by 2.03 rather than 2 keeps the grid
        // lines of successive octaves from coinciding away from zero.
        sum += valueNoise (x, y, seed + (std::uint32_t) octave * 7919u) * weight;
        total += weight;
        x *= 2.03f;
        y *= 2.03f;
        weight *= 0.5f;
    }

    // Dividing by the total weight (1 + 0.5 + 0.25 = 1.75 for three octaves) keeps the sum in [0,
    // 1]; octaves must be at least one, or this is 0/0.
    return sum / total;
}

//==============================================================================
Field::Field (int w, int h, float initialValue)
    : width (w), height (h), values ((size_t) (w * h), initialValue)
{
}

Field Field::fromPath (const juce::Path& path, int w, int h)
{
    // Cleared to zero, so the white fill leaves each byte holding the path's antialiased coverage.
    juce::Image mask (juce::Image::SingleChannel, w, h, true);
    {
        juce::Graphics g (mask);
        g.setColour (juce::Colours::white);
        g.fillPath (path);
    }

    Field field (w, h);
    const juce::Image::BitmapData bitmap (mask, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            field.at (x, y) = (float) *bitmap.getPixelPointer (x, y) / 255.0f;

    return field;
}

float Field::clampedAt (int x, int y) const noexcept
{
    // Out-of-range coordinates repeat the nearest edge pixel.
    return at (std::clamp (x, 0, width - 1), std::clamp (y, 0, height - 1));
}

float Field::sample (float x, float y) const noexcept
{
    const auto fx = std::floor (x), fy = std::floor (y);
    const auto ix = (int) fx, iy = (int) fy;
    const auto tx = x - fx, ty = y - fy;
    const auto top = clampedAt (ix, iy) + (clampedAt (ix + 1, iy) - clampedAt (ix, iy)) * tx;
    const auto bottom = clampedAt (ix, iy + 1) + (clampedAt (ix + 1, iy + 1) - clampedAt (ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

void Field::boxBlurRows (int radius)
{
    std::vector<float> row ((size_t) width);
    // Running-sum box filter: cost per pixel does not depend on the radius, and the double
    // accumulator limits drift along long rows.
    const auto scale = 1.0f / (float) (2 * radius + 1);

    for (int y = 0; y < height; ++y)
    {
        auto* line = &values[(size_t) (y * width)];
        // The row is copied because line is overwritten while the window still needs the original
        // values.
        std::copy (line, line + width, row.begin());

        double sum = 0.0;
        // The first window is centred on x = 0; indices before the start clamp to the edge pixel,
        // so edges are extended rather than darkened.
        for (int i = -radius; i <= radius; ++i)
            sum += row[(size_t) std::clamp (i, 0, width - 1)];

        for (int x = 0; x < width; ++x)
        {
            line[x] = (float) sum * scale;
            // Slides the window one step. With radius 1 and row a b c: x = 0 outputs (2a + b)/3,
            // then adds c and drops a to give a + b + c for x = 1.
            sum += row[(size_t) std::min (x + radius + 1, width - 1)] - row[(size_t) std::max (x - radius, 0)];
        }
    }
}

void Field::boxBlurColumns (int radius)
{
    std::vector<float> column ((size_t) height);
    const auto scale = 1.0f / (float) (2 * radius + 1);

    for (int x = 0; x < width; ++x)
    {
        // The column is gathered first for the same reason as the row copy: its values are
        // overwritten during the pass.
        for (int y = 0; y < height; ++y)
            column[(size_t) y] = at (x, y);

        double sum = 0.0;
        for (int i = -radius; i <= radius; ++i)
            sum += column[(size_t) std::clamp (i, 0, height - 1)];

        for (int y = 0; y < height; ++y)
        {
            at (x, y) = (float) sum * scale;
            sum += column[(size_t) std::min (y + radius + 1, height - 1)] - column[(size_t) std::max (y - radius, 0)];
        }
    }
}

void Field::blur (int radius)
{
    if (radius <= 0)
        return;

    for (int pass = 0; pass < 3; ++pass)
    {
        boxBlurRows (radius);
        boxBlurColumns (radius);
    }
}

void Field::blurHorizontally (int radius)
{
    for (int pass = 0; pass < 3; ++pass)
        boxBlurRows (radius);
}

namespace
{
    /** One dimension of the exact squared distance transform (Felzenszwalb and Huttenlocher). */
    void squaredDistance1d (const std::vector<double>& f, std::vector<double>& d,
                            std::vector<int>& hull, std::vector<double>& boundaries)
    {
        const auto n = (int) f.size();
        constexpr auto infinity = std::numeric_limits<double>::infinity();
        int k = 0;
        // hull lists the parabolas (q − p)² + f[p] that form the lower envelope; hull[k] is lowest
        // between boundaries[k] and boundaries[k + 1].
        hull[0] = 0;
        boundaries[0] = -infinity;
        boundaries[1] = infinity;

        for (int q = 1; q < n; ++q)
        {
            auto intersection = [&] (int p)
            {
                // The x where the parabolas rooted at q and p cross.
                return ((f[(size_t) q] + (double) q * q) - (f[(size_t) p] + (double) p * p)) / (double) (2 * q - 2 * p);
            };

            auto s = intersection (hull[(size_t) k]);

            // Drops parabolas the new one hides; boundaries[0] is −∞, so k never drops below zero.
            while (s <= boundaries[(size_t) k])
            {
                --k;
                s = intersection (hull[(size_t) k]);
            }

            ++k;
            hull[(size_t) k] = q;
            boundaries[(size_t) k] = s;
            boundaries[(size_t) k + 1] = infinity;
        }

        k = 0;
        for (int q = 0; q < n; ++q)
        {
            // Second sweep: moves k forward to the parabola whose range holds q, then evaluates it
            // there.
            while (boundaries[(size_t) k + 1] < (double) q)
                ++k;

            const auto p = hull[(size_t) k];
            d[(size_t) q] = (double) (q - p) * (q - p) + f[(size_t) p];
        }
    }
}

Field Field::distanceTo (bool measureInside) const
{
    // Pixels on the far side of the edge are the targets (distance 0); the rest start unreachable.
    constexpr auto unreachable = 1.0e20;
    std::vector<double> squared (values.size());

    for (size_t i = 0; i < values.size(); ++i)
    {
        // Coverage of 0.5 or more counts as inside; targets get 0 and the pixels to be measured
        // start unreachable.
        const auto inside = values[i] >= 0.5f;
        // A large finite value rather than infinity, because infinity minus infinity in the
        // intersection would give NaN; a field with no target pixel at all comes out near 1e10
        // everywhere.
        squared[i] = (inside == measureInside) ? unreachable : 0.0;
    }

    // Scratch buffers sized for the longer side serve both passes; boundaries needs one slot more
    // for k + 1.
    const auto longest = std::max (width, height);
    std::vector<double> f, d, boundaries ((size_t) longest + 1);
    std::vector<int> hull ((size_t) longest);

    f.resize ((size_t) height);
    d.resize ((size_t) height);
    // Separable: exact squared distances down each column, then along each row.
    for (int x = 0; x < width; ++x)
    {
        for (int y = 0; y < height; ++y)
            f[(size_t) y] = squared[(size_t) (y * width + x)];
        squaredDistance1d (f, d, hull, boundaries);
        for (int y = 0; y < height; ++y)
            squared[(size_t) (y * width + x)] = d[(size_t) y];
    }

    f.resize ((size_t) width);
    d.resize ((size_t) width);
    Field result (width, height);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
            f[(size_t) x] = squared[(size_t) (y * width + x)];
        squaredDistance1d (f, d, hull, boundaries);
        for (int x = 0; x < width; ++x)
            result.at (x, y) = (float) std::sqrt (d[(size_t) x]);
    }

    return result;
}

Field Field::distanceInside() const
{
    return distanceTo (true);
}

Field Field::distanceOutside() const
{
    return distanceTo (false);
}

//==============================================================================
Raster::Raster (int w, int h, Rgb fill)
    : width (w), height (h), pixels ((size_t) (w * h), fill)
{
}

void Raster::composite (const juce::Image& layer, Blend blend, float opacity)
{
    // Reads width × height pixels, so the layer must be at least the raster's size.
    const juce::Image::BitmapData bitmap (layer, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto* pixel = reinterpret_cast<const juce::PixelARGB*> (bitmap.getPixelPointer (x, y));
            const auto alpha = (float) pixel->getAlpha() / 255.0f * opacity;

            if (alpha <= 0.0f)
                continue;

            // Colour channels are already premultiplied by alpha, so only the opacity is applied
            // to them.
            const Rgb premultiplied { (float) pixel->getRed() / 255.0f * opacity,
                                      (float) pixel->getGreen() / 255.0f * opacity,
                                      (float) pixel->getBlue() / 255.0f * opacity };
            auto& target = at (x, y);
            // add ignores alpha and brightens; normal is the over operation. Results can pass 1
            // and are only clamped in toImage.
            target = blend == Blend::add ? target + premultiplied
                                         : target * (1.0f - alpha) + premultiplied;
        }
    }
}

void Raster::paintThrough (const Field& coverage, Rgb colour, float opacity)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (const auto a = coverage.at (x, y) * opacity; a > 0.0f)
                at (x, y) = mix (at (x, y), colour, a);
}

juce::Image Raster::toImage (std::uint32_t ditherSeed) const
{
    juce::Image image (juce::Image::RGB, width, height, false);
    juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);

    auto toByte = [] (float value, float dither)
    {
        // Rounds and clamps, so channels pushed beyond 0..1 by compositing end at 0 or 255.
        return (juce::uint8) std::clamp ((int) std::lround (value * 255.0f + dither), 0, 255);
    };

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto c = at (x, y);
            // Triangular dither, different for each channel, hides the steps of dark gradients.
            auto dither = [&] (std::uint32_t channel)
            {
                // The difference of two uniform values in [0, 1) is triangular over (−1, 1), at
                // most one 8-bit step, and depends only on x, y and the seed.
                return latticeHash (x, y, ditherSeed + channel) - latticeHash (x, y, ditherSeed + channel + 17u);
            };
            auto* pixel = reinterpret_cast<juce::PixelRGB*> (bitmap.getPixelPointer (x, y));
            pixel->setARGB (255, toByte (c.r, dither (0)), toByte (c.g, dither (1)), toByte (c.b, dither (2)));
        }
    }

    return image;
}

juce::Image createLayer (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true);
}

} // namespace artwork
