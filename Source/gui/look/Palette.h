#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours of the window, shared by the editor, its look-and-feel, the artwork and the demo cards. */
namespace Palette
{
    inline const juce::Colour charcoal { 0xff141312 };
    inline const juce::Colour panel    { 0xff1f1d1b };
    inline const juce::Colour bread    { 0xffd2b280 };
    inline const juce::Colour crust    { 0xff743a18 };
    inline const juce::Colour amber    { 0xffca4e10 };
    inline const juce::Colour gold     { 0xfff4a743 };
    inline const juce::Colour cream    { 0xfff2e2c2 };
}

/** A plain font of the default typeface at the given height, the one font of the window and the demo cards. */
inline juce::Font plainFont (float height)
{
   #if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (height));
   #else
    return juce::Font (height);
   #endif
}
