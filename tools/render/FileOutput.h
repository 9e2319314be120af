#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** "name.wav" in quotes, as messages show files. */
juce::String quoted (const juce::File& file);

/** Writes a file so that a failure never leaves a partial one behind: `writeContent` fills a
    hidden temporary file beside the target (and closes the stream it is given, or lets it go out
    of scope), which replaces the target only once complete. */
juce::Result writeFileSafely (const juce::File& target,
                              const std::function<juce::Result (std::unique_ptr<juce::FileOutputStream>)>& writeContent);
