#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

/**
    The two ways the engine can do its costliest arithmetic. Every stage's process takes one as a
    template argument.

    PlainArithmetic is the formulas as written, sample by sample, with the standard library's
    functions: the engine's reference, bit for bit what it has always produced. FastArithmetic
    gives the same results to within a few parts in ten million, at a fraction of the cost; the
    plug-in runs on it.
*/
struct PlainArithmetic
{
    static float tanh (float x) noexcept   { return std::tanh (x); }

    /** numerator / denominator, where reciprocal is 1 / denominator worked out beforehand. */
    static float divide (float numerator, float denominator, float) noexcept   { return numerator / denominator; }

    /** The sine of an oscillator's phase (in cycles), computed afresh for every sample. */
    class Sine
    {
    public:
        void start (double, double) noexcept {}
        /** sin (2π phase). */
        double next (double phase) const noexcept   { return std::sin (juce::MathConstants<double>::twoPi * phase); }
    };

    /** asin (sin (y)) in single precision: a triangle of period 2π and peak π/2. */
    static float triangleFold (float y) noexcept   { return std::asin (std::sin (y)); }
};

/** A value that each arithmetic works out for itself, such as a shaper's response to its bias
    alone: an engine takes the one of the arithmetic it runs on, so that what it takes away
    matches what it computes to the bit. */
struct PerArithmetic
{
    float plain, fast;

    template <typename Arithmetic>
    float of() const noexcept   { return std::is_same_v<Arithmetic, PlainArithmetic> ? plain : fast; }
};

struct FastArithmetic
{
    /** tanh from a polynomial 2^x: within 2e-7 of std::tanh for every input. A NaN stays NaN. */
    static float tanh (float x) noexcept
    {
        // Beyond ±9, tanh is 1 to within a float's precision.
        const auto limited = std::abs (x) < 9.0f ? x : std::copysign (9.0f, x);
        const auto e = exp2 (2.8853900818f * limited);   // e^(2x)
        const auto result = (e - 1.0f) / (e + 1.0f);
        return x == x ? result : x;
    }

    /** The triangle asin (sin (y)) worked out in closed form: y less the nearest multiple of π,
        mirrored for odd multiples. The library's single-precision functions part from the true
        triangle near its peaks, where the arcsine's slope amplifies the sine's rounding without
        bound; away from them (|fold| ≤ 1.5, within 0.07 of a peak) they stay within
        0.56 ulp (the sine) / sin (0.07) + 1 ulp (the arcsine) + ½ ulp (this rounding), 7e-7 of it. */
    struct TriangleFold
    {
        static constexpr double inversePi = 0.318309886183790671538;
        static constexpr double roundingShift = 6755399441055744.0;   // 1.5 · 2^52: adding it rounds to a whole number
        static constexpr double piHigh = 3.14159265346825122833;      // π's first 33 bits: k · piHigh is exact for |k| < 2^20
        static constexpr double piLow = 1.21542010130123844986e-10;   // π − piHigh
        static constexpr double foldLimit = 1.5;
        static constexpr float inputLimit = 65536.0f;

        static double closedForm (float y) noexcept
        {
            const auto shifted = (double) y * inversePi + roundingShift;
            const auto turns = shifted - roundingShift;
            const auto reduced = ((double) y - turns * piHigh) - turns * piLow;

            std::uint64_t shiftedBits;
            std::memcpy (&shiftedBits, &shifted, sizeof (shiftedBits));
            return (shiftedBits & 1) != 0 ? -reduced : reduced;   // odd multiples of π mirror the triangle
        }

        /** Whether the closed form stands in for the library here; false for a NaN or an infinity. */
        static bool standsIn (float y, double folded) noexcept
        {
            return std::abs (y) <= inputLimit && std::abs (folded) <= foldLimit;
        }
    };

    /** asin (sin (y)): the closed-form triangle, within 7e-7 of the library's, and the library itself
        near the peaks and beyond ±65536. */
    static float triangleFold (float y) noexcept
    {
        const auto folded = TriangleFold::closedForm (y);
        return TriangleFold::standsIn (y, folded) ? (float) folded : std::asin (std::sin (y));
    }

    /** numerator / denominator as a multiplication by the reciprocal worked out beforehand:
        within a unit in the last place of the quotient. */
    static float divide (float numerator, float, float reciprocal) noexcept   { return numerator * reciprocal; }

    /** The sine of an oscillator's phase, turned on by a rotation from one sample to the next and
        taken afresh from the exact phase at the start of every block. In double precision a
        block's rotations stay within 1e-12 of the exact sine. */
    class Sine
    {
    public:
        void start (double phase, double increment) noexcept
        {
            constexpr auto twoPi = juce::MathConstants<double>::twoPi;
            sine = std::sin (twoPi * phase);
            cosine = std::cos (twoPi * phase);
            stepSine = std::sin (twoPi * increment);
            stepCosine = std::cos (twoPi * increment);
        }

        /** sin (2π phase) for the phase that has moved on by the increment since the last call. */
        double next (double) noexcept
        {
            const auto value = sine;
            const auto turned = sine * stepCosine + cosine * stepSine;
            cosine = cosine * stepCosine - sine * stepSine;
            sine = turned;
            return value;
        }

    private:
        double sine = 0.0, cosine = 1.0, stepSine = 0.0, stepCosine = 1.0;
    };

private:
    /** 2^y for |y| ≤ 26: a degree-6 polynomial on the fraction (relative error 3e-9) times the
        power of two of the whole part, built from its bits. */
    static float exp2 (float y) noexcept
    {
        const auto whole = (std::int32_t) (y + 32.0f) - 32;   // floor, as y + 32 > 0
        const auto f = y - (float) whole;

        auto p = 2.1865784790e-4f;
        p = p * f + 1.2391331834e-3f;
        p = p * f + 9.6841863104e-3f;
        p = p * f + 5.5480630197e-2f;
        p = p * f + 2.4023045441e-1f;
        p = p * f + 6.9314693276e-1f;
        p = p * f + 1.0000000025f;

        const auto bits = (std::uint32_t) (whole + 127) << 23;
        float scale;
        std::memcpy (&scale, &bits, sizeof (scale));
        return p * scale;
    }
};
