#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Runs an edit the user made as one named step of the edit history. */
using EditRecorder = std::function<void (const juce::String& stepName, const std::function<void()>& edit)>;
