#pragma once

#include "AudioFiles.h"

/** The built-in demo clip: plucked chords over bass and a small drum kit, stereo, with silence
    at the end so that echoes and reverbs can be heard ringing out. Synthesised, so the same
    samples come out every time. */
AudioClip synthesiseDemoClip (double sampleRate, double seconds);

inline constexpr double demoClipSeconds = 8.0;
inline constexpr double demoSampleRate = 48000.0;
