#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** A stereo level meter: a caption and the held level's readout over two bars of lit segments
    from -60 dB to 0 dB, each with a hold marker that turns orangered after a clip.

    The window hands it each tick's peaks; it keeps the ballistics and repaints itself only when
    what it would draw changes, so a still or silent meter costs the message thread nothing.
*/
class LevelMeter : public juce::Component
{
public:
    explicit LevelMeter (const juce::String& caption);

    /** One tick: each channel's highest peak since the last tick. */
    void takePeaks (float leftPeak, float rightPeak);

    /** Places the meter's frame, in its parent's coordinates, drawn at the window's scale. The
        frame need not lie on whole pixels: the meter draws it at exactly the place given. */
    void setFrame (juce::Rectangle<float> frameInParent, float scale);

    /** Paints the bars, the hold markers and the readout. */
    void paint (juce::Graphics&) override;

    /** Draws what never changes between ticks, in the parent's coordinates: the frame, the caption
        and the channels' letters. The window draws it once per size into its canvas layer, under
        where the meter paints. */
    void paintBackdrop (juce::Graphics&) const;

    /** A meter's level readout: "-inf dB" below 0.001, else the level in decibels to one decimal. */
    static juce::String readout (float gain);

    /** One channel's ballistics: the bar falls by a factor per tick, the hold waits, then falls too,
        and a clip keeps the marker orangered for a while. */
    struct Channel
    {
        void take (float peak);

        float level = 0.0f, hold = 0.0f;
        int holdTicks = 0, clipTicks = 0;
    };

    /** Left and right, public so the tests can read and set the ballistics. */
    std::array<Channel, 2> channels;

private:
    /** Everything that changes from one paint to the next: two meters that show the same have
        identical pixels. */
    struct Shown
    {
        std::array<int, 2> litSegments;
        std::array<juce::Rectangle<float>, 2> holdMarkers;
        std::array<bool, 2> clipped;
        juce::String readout;

        bool operator== (const Shown&) const;
        bool operator!= (const Shown& other) const { return ! (*this == other); }
    };

    /** The readout's strip and the two bar rows, in the parent's coordinates. */
    struct Layout
    {
        juce::Rectangle<float> header;
        std::array<juce::Rectangle<float>, 2> rows;
    };

    Layout layout() const;
    Shown shown() const;
    /** The width of a row's "L" or "R" before its bar. */
    float sideWidth() const;
    juce::Rectangle<float> barOf (juce::Rectangle<float> row) const;
    /** The hold marker's place on the bar, or an empty rectangle when the hold is silent. */
    juce::Rectangle<float> holdMarker (const Channel&, juce::Rectangle<float> bar) const;
    void drawChannel (juce::Graphics&, const Channel&, juce::Rectangle<float> row) const;

    juce::String caption;
    juce::Rectangle<float> frame;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeter)
};
