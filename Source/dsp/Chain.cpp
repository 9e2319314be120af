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

void Chain::process (juce::AudioBuffer<float>& buffer, const Settings& settings) noexcept
{
    runBread (buffer, breadOneStage, breadOneFillingState, settings.breadType, settings.breadOne);
    fillingState.process (buffer, settings.fillingType, settings.filling);
    runBread (buffer, breadTwoStage, breadTwoFillingState, settings.breadType, breadTwoControls (settings));
}

BreadControls Chain::breadTwoControls (const Settings& settings) noexcept
{
    const auto& breadOne = settings.breadOne;

    switch (settings.breadMode)
    {
        case BreadMode::link:    return breadOne;
        case BreadMode::mirror:  return { 1.0f - breadOne.first, 1.0f - breadOne.second, breadOne.amount };
        case BreadMode::free:    break;
    }

    return settings.breadTwo;
}

void Chain::runBread (juce::AudioBuffer<float>& buffer, BreadStage& stage, FillingState& filling,
                      BreadType type, const BreadControls& controls) noexcept
{
    if (const auto fillingType = fillingTypeOf (type))
        filling.process (buffer, *fillingType, { controls.first, controls.second, heldThirdControl, controls.amount });
    else
        stage.process (buffer, type, controls);
}
