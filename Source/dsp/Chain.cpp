/*
 * Runs Bread 1, the filling and Bread 2 in place, in that fixed order. Each bread goes either to
 * its BreadStage or, when its type is a filling type, to that bread's own FillingState. prepare
 * and reset reach both bread stages and all three filling engines. A stage whose output later
 * reaches a lo-fi stage runs on plain arithmetic.
 */
#include "Chain.h"

void Chain::prepare (double sampleRate, int maximumBlockSize)
{
    for (auto* stage : { &breadOneStage, &breadTwoStage })
        stage->prepare (sampleRate);

    for (auto* filling : { &fillingState, &breadOneFillingState, &breadTwoFillingState })
        filling->prepare (sampleRate, maximumBlockSize);
}

void Chain::reset() noexcept
{
    for (auto* stage : { &breadOneStage, &breadTwoStage })
        stage->reset();

    for (auto* filling : { &fillingState, &breadOneFillingState, &breadTwoFillingState })
        filling->reset();
}

template <typename Arithmetic>
void Chain::process (juce::AudioBuffer<float>& buffer, const Settings& settings) noexcept
{
    const auto lofiBread = settings.breadType == BreadType::lofi;
    // Both breads share breadType, so a lo-fi bread type makes Bread 2 lo-fi too; Bread 1 then
    // feeds a lo-fi stage whether the bread or the filling is lo-fi.
    const auto lofiAfterBreadOne = lofiBread || settings.fillingType == FillingType::lofi;

    if (lofiAfterBreadOne)
        runBread<PlainArithmetic> (buffer, breadOneStage, breadOneFillingState, settings.breadType, settings.breadOne);
    else
        runBread<Arithmetic> (buffer, breadOneStage, breadOneFillingState, settings.breadType, settings.breadOne);

    // The filling comes before only Bread 2, so it drops to plain arithmetic only when the bread
    // type is lo-fi.
    if (lofiBread)
        fillingState.process<PlainArithmetic> (buffer, settings.fillingType, settings.filling);
    else
        fillingState.process<Arithmetic> (buffer, settings.fillingType, settings.filling);

    // Bread 2 is last, with nothing after it, so it always takes the requested Arithmetic.
    runBread<Arithmetic> (buffer, breadTwoStage, breadTwoFillingState, settings.breadType, breadTwoControls (settings));
}

BreadControls Chain::breadTwoControls (const Settings& settings) noexcept
{
    const auto& breadOne = settings.breadOne;

    switch (settings.breadMode)
    {
        case BreadMode::link:    return breadOne;
        // Example: first 0.2 and second 0.7 become 0.8 and 0.3; amount is kept as it is.
        case BreadMode::mirror:  return { 1.0f - breadOne.first, 1.0f - breadOne.second, breadOne.amount };
        case BreadMode::free:    break;
    }

    return settings.breadTwo;
}

template <typename Arithmetic>
void Chain::runBread (juce::AudioBuffer<float>& buffer, BreadStage& stage, FillingState& filling,
                      BreadType type, const BreadControls& controls) noexcept
{
    // For a filling bread type, the bread's first two controls and amount are passed through, with
    // the third control fixed at heldThirdControl.
    if (const auto fillingType = fillingTypeOf (type))
        filling.template process<Arithmetic> (buffer, *fillingType, { controls.first, controls.second, heldThirdControl, controls.amount });
    else
        stage.template process<Arithmetic> (buffer, type, controls);
}

template void Chain::process<PlainArithmetic> (juce::AudioBuffer<float>&, const Settings&) noexcept;
template void Chain::process<FastArithmetic> (juce::AudioBuffer<float>&, const Settings&) noexcept;
