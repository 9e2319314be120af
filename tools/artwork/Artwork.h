#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{

/** The editor's background, 1672 x 941: a screwed metal panel on a reflective floor with two bread
    slices and a jelly plate inset across its upper part. */
juce::Image paintBackground();

/** The maker's logo, 1983 x 793: a wordmark under a sweep of flowing lines, with wide dark margins. */
juce::Image paintLogo();

} // namespace artwork
