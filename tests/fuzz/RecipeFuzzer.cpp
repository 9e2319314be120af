// The text of a recipe file the user picked.

#include "FuzzSupport.h"
#include "state/StateReading.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = fuzzSupport::processor();
    const auto recipe = StateReading::fromRecipeText (data, size, processor.getValueTreeState().state.getType());

    // Only a valid recipe is restored; an invalid one leaves the current values, which must still
    // pass both checks below.
    if (recipe.isValid())
        restoreParameterTree (processor.getValueTreeState(), recipe);

    // The processor is shared across inputs and not reset here, so these checks also cover values
    // left by earlier recipes.
    fuzzSupport::requireParametersFinite (processor);
    fuzzSupport::requireStateRoundTrips (processor);
    return 0;
}
