#pragma once

#include "BreadStage.h"
#include "FillingState.h"

/** The three layers in their order: Bread 1, the filling, Bread 2. */
class Chain
{
public:
    /** What the chain runs for one block. breadTwo is used only in free mode. */
    struct Settings
    {
        BreadType breadType = BreadType::filter;
        BreadMode breadMode = BreadMode::link;
        FillingType fillingType = FillingType::granular;
        BreadControls breadOne, breadTwo;
        FillingControls filling;
    };

    /** Sizes every stage for the sample rate and block size; may allocate. */
    void prepare (double sampleRate, int maximumBlockSize);
    /** Silences every line, filter and reverb memory in constant time. */
    void reset() noexcept;
    /** Runs Bread 1, the filling and Bread 2 in place. A stage before a lo-fi stage runs on plain
        arithmetic whatever Arithmetic is: lo-fi's quantiser would turn the smallest difference at
        its input into a whole step. */
    template <typename Arithmetic = FastArithmetic>
    void process (juce::AudioBuffer<float>& buffer, const Settings& settings) noexcept;

    /** Bread 2's controls: Bread 1's in link mode, mirrored in mirror mode, its own in free mode. */
    static BreadControls breadTwoControls (const Settings& settings) noexcept;

    const BreadStage& getBreadOneStage() const noexcept               { return breadOneStage; }
    const BreadStage& getBreadTwoStage() const noexcept               { return breadTwoStage; }
    const FillingState& getFillingState() const noexcept              { return fillingState; }
    const FillingState& getBreadOneFillingState() const noexcept      { return breadOneFillingState; }
    const FillingState& getBreadTwoFillingState() const noexcept      { return breadTwoFillingState; }

private:
    /** A bread of a filling's type is that filling with its third control held at the middle. */
    template <typename Arithmetic>
    static void runBread (juce::AudioBuffer<float>& buffer, BreadStage& stage, FillingState& filling,
                          BreadType type, const BreadControls& controls) noexcept;

    BreadStage breadOneStage, breadTwoStage;
    FillingState fillingState, breadOneFillingState, breadTwoFillingState;
};
