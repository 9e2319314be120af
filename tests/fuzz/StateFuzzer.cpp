// Bytes a host hands back as the plug-in's state: a damaged or foreign project.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = fuzzSupport::processor();
    processor.setStateInformation (data, (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max()));

    fuzzSupport::requireParametersFinite (processor);
    fuzzSupport::requireStateRoundTrips (processor);
    return 0;
}
