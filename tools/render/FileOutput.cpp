/*
 * Writes files through a hidden temporary beside the target, replacing the target only after the
 * content is fully written, and quotes paths for error messages.
 */
#include "FileOutput.h"

juce::String quoted (const juce::File& file)
{
    return "\"" + file.getFullPathName() + "\"";
}

juce::Result writeFileSafely (const juce::File& target,
                              const std::function<juce::Result (std::unique_ptr<juce::FileOutputStream>)>& writeContent)
{
    // The temporary sits beside the target, and its destructor deletes it on each failing return.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());

    if (stream->failedToOpen())
        return juce::Result::fail ("cannot write " + quoted (target) + ": " + stream->getStatus().getErrorMessage());

    // The stream is moved into the writer and destroyed when the writer returns, so it is closed
    // before the temporary replaces the target.
    if (auto written = writeContent (std::move (stream)); written.failed())
        return juce::Result::fail ("cannot write " + quoted (target) + ": " + written.getErrorMessage());

    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("cannot write " + quoted (target) + ": it could not replace the file there");

    return juce::Result::ok();
}
