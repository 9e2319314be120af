#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <cstring>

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
