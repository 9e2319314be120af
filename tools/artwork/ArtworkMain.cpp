#include "Artwork.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    // FileOutputStream appends to an existing file: start from nothing so every run writes the same bytes.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}
}

/** Paints the plug-in's two embedded pictures, the same bytes on every run:
    vortelin-artwork <output-folder> */
int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: vortelin-artwork <output-folder>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));

    if (! folder.createDirectory())
    {
        std::cerr << "vortelin-artwork: cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    if (! writePng (artwork::paintBackground(), folder.getChildFile ("vortelin-background.png"))
        || ! writePng (artwork::paintLogo(), folder.getChildFile ("dunmarrow-logo.png")))
    {
        std::cerr << "vortelin-artwork: cannot write the pictures to " << folder.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
