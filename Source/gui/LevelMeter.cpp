/*
 * Keeps the ballistics of a two-channel meter and paints it in its parent's coordinates. takePeaks
 * feeds each tick's peaks through Channel::take, which lowers the bar, holds and then lowers the
 * hold, and counts down the clip. It compares a Shown snapshot from before and after, and repaints
 * only when they differ. Every rectangle comes from frame and scale, which setFrame sets; with the
 * default empty frame all of them are empty. paintBackdrop draws the parts that stay and paint the
 * parts that move, both from the same layout.
 */
#include "LevelMeter.h"
#include "look/Palette.h"

namespace
{
    // The bar's factor per tick, about -1.3 dB: ten silent ticks leave 0.86^10 ≈ 0.22 of the
    // level.
    constexpr float fallPerTick = 0.86f;
    // Counted in ticks, not time, so how long a hold waits depends on how often takePeaks is
    // called.
    constexpr int holdTicksAfterPeak = 36;
    constexpr float holdFallPerTick = 0.94f;
    // A peak at or above clipLevel keeps clipTicks above zero for this many ticks.
    constexpr int clipTicksAfterPeak = 45;
    constexpr float clipLevel = 0.999f;
    // 0.001 is -60 dB, the bar's floor: below it the readout shows -inf dB, and at or below it no
    // hold marker is drawn.
    constexpr float silence = 0.001f;
    constexpr int segments = 28;

    /** Where a level sits on a bar spanning -60 dB to 0 dB, as a fraction 0..1. */
    float barFraction (float gain)
    {
        // Example: gain 0.1 is -20 dB, 40 dB above the floor, so 40 / 60 ≈ 0.667. Zero or negative
        // gain has no logarithm, so it goes straight to the floor.
        const auto decibelsAboveFloor = gain > 0.0f ? juce::jmax (20.0f * std::log10 (gain), -60.0f) + 60.0f
                                                    : 0.0f;
        return juce::jlimit (0.0f, 1.0f, decibelsAboveFloor / 60.0f);
    }

    /** How many segments, from the left, a level lights. */
    int litSegments (float gain)
    {
        const auto fraction = barFraction (gain);
        int lit = 0;

        // Counts the segments whose left edge lies below the fraction: 0.667 lights 19 of 28,
        // since 18/28 ≈ 0.643 is below it and 19/28 ≈ 0.679 is not. Full scale lights all 28 and
        // the floor none.
        while (lit < segments && fraction > (float) lit / (float) segments)
            ++lit;

        return lit;
    }

    juce::Colour segmentColour (float position)
    {
        // Positions are segment starts i / 28: above 0.9 means segments 26 and 27, above 0.7
        // segments 20 to 25.
        if (position > 0.9f)  return juce::Colour (0xfff53a30);
        if (position > 0.7f)  return juce::Colour (0xfff8cf34);
        return juce::Colour (0xff40dc5b);
    }
}

LevelMeter::LevelMeter (const juce::String& meterCaption)
    : caption (meterCaption)
{
    setInterceptsMouseClicks (false, false);
}

void LevelMeter::Channel::take (float peak)
{
    // The bar jumps to a new peak at once and otherwise falls: level 0.5 with a silent tick gives
    // 0.43.
    level = juce::jmax (level * fallPerTick, peak);

    // An equal peak also restarts the wait, so a steady level keeps the hold still.
    if (peak >= hold)
    {
        hold = peak;
        holdTicks = holdTicksAfterPeak;
    }
    else if (holdTicks > 0)
    {
        --holdTicks;
    }
    else
    {
        hold *= holdFallPerTick;
    }

    if (peak >= clipLevel)
        clipTicks = clipTicksAfterPeak;
    else if (clipTicks > 0)
        --clipTicks;
}

void LevelMeter::takePeaks (float leftPeak, float rightPeak)
{
    // Must be taken before either take call, or no change would ever be seen.
    const auto before = shown();
    channels[0].take (leftPeak);
    channels[1].take (rightPeak);

    if (shown() != before)
        repaint();
}

bool LevelMeter::Shown::operator== (const Shown& other) const
{
    return litSegments == other.litSegments && holdMarkers == other.holdMarkers
        && clipped == other.clipped && readout == other.readout;
}

LevelMeter::Shown LevelMeter::shown() const
{
    const auto rows = layout().rows;
    Shown picture;

    for (size_t i = 0; i < channels.size(); ++i)
    {
        const auto& channel = channels[i];
        picture.litSegments[i] = litSegments (channel.level);
        picture.holdMarkers[i] = holdMarker (channel, barOf (rows[i]));
        // A clip shows only where a marker exists, as in drawChannel, which colours only a drawn
        // marker.
        picture.clipped[i] = ! picture.holdMarkers[i].isEmpty() && channel.clipTicks > 0;
    }

    picture.readout = readout (juce::jmax (channels[0].hold, channels[1].hold));
    return picture;
}

void LevelMeter::setFrame (juce::Rectangle<float> frameInParent, float newScale)
{
    frame = frameInParent;
    scale = newScale;
    // setBounds does nothing when the integer bounds stay the same, yet the frame or the scale may
    // have moved by a fraction.
    repaint();
    // A pixel of margin holds the outline's antialiased edge.
    setBounds (frameInParent.getSmallestIntegerContainer().expanded (1));
}

juce::String LevelMeter::readout (float gain)
{
    if (gain < silence)
        return "-inf dB";

    // Gains from 0.001 upward are at least -60 dB, so the -100 floor is never reached: 0.5 reads
    // "-6.0 dB" and 2.0 reads "6.0 dB".
    return juce::String (juce::Decibels::gainToDecibels (gain, -100.0f), 1) + " dB";
}

void LevelMeter::paint (juce::Graphics& g)
{
    // Drawn in the parent's coordinates, so the segments and the texts land on the same sub-pixel
    // positions as the backdrop and everything else painted on the canvas.
    g.setOrigin (-getPosition());

    const auto [header, rows] = layout();
    g.setFont (plainFont (12.0f * scale));
    g.setColour (Palette::cream);
    g.drawText (readout (juce::jmax (channels[0].hold, channels[1].hold)), header,
                juce::Justification::centredRight, true);

    drawChannel (g, channels[0], rows[0]);
    drawChannel (g, channels[1], rows[1]);
}

void LevelMeter::paintBackdrop (juce::Graphics& g) const
{
    g.setColour (juce::Colour (0xe0000000));
    g.fillRoundedRectangle (frame, 5.0f);
    g.setColour (Palette::cream.withAlpha ((juce::uint8) 0x3d));
    g.drawRoundedRectangle (frame, 5.0f, 1.0f);

    const auto [header, rows] = layout();
    g.setFont (plainFont (12.0f * scale));
    g.setColour (Palette::cream);
    g.drawText (caption, header, juce::Justification::centredLeft, true);

    g.setColour (Palette::cream.withAlpha ((juce::uint8) 0xb2));

    for (const auto& [row, side] : { std::pair { rows[0], "L" }, std::pair { rows[1], "R" } })
        g.drawText (side, juce::Rectangle<float> (row).removeFromLeft (sideWidth()), juce::Justification::centredLeft, true);
}

LevelMeter::Layout LevelMeter::layout() const
{
    const auto k = scale;
    // Example at scale 1 with a 120 x 60 frame: the inset leaves 108 x 50, the header takes 17,
    // and each row is 16.5 high, or 12.5 after losing 2 at top and bottom.
    auto area = frame.reduced (6.0f * k, 5.0f * k);
    const auto header = area.removeFromTop (17.0f * k);
    const auto left = area.removeFromTop (area.getHeight() / 2.0f).reduced (0.0f, 2.0f * k);
    const auto right = area.removeFromTop (area.getHeight()).reduced (0.0f, 2.0f * k);
    return { header, { left, right } };
}

juce::Rectangle<float> LevelMeter::barOf (juce::Rectangle<float> row) const
{
    row.removeFromLeft (sideWidth());
    return row;
}

float LevelMeter::sideWidth() const
{
    return 16.0f * scale;
}

juce::Rectangle<float> LevelMeter::holdMarker (const Channel& channel, juce::Rectangle<float> bar) const
{
    if (channel.hold <= silence)
        return {};

    const auto markerWidth = 2.0f * scale;
    // Clamped, so a hold at full scale puts the marker flush with the bar's right end.
    const auto x = bar.getX() + juce::jmin (barFraction (channel.hold) * bar.getWidth(), bar.getWidth() - markerWidth);
    return { x, bar.getY(), markerWidth, bar.getHeight() };
}

void LevelMeter::drawChannel (juce::Graphics& g, const Channel& channel, juce::Rectangle<float> row) const
{
    const auto k = scale;
    const auto bar = barOf (row);
    const auto lit = litSegments (channel.level);

    for (int i = 0; i < segments; ++i)
    {
        const auto t = (float) i / (float) segments;
        const auto colour = segmentColour (t);
        // The width leaves a gap of 1.5 scaled units between neighbouring segments.
        const juce::Rectangle<float> segment (bar.getX() + bar.getWidth() * t, bar.getY(),
                                              bar.getWidth() / (float) segments - 1.5f * k, bar.getHeight());

        if (i < lit)
        {
            // A lit segment gets a faint glow one scaled unit wider on each side beneath its
            // nearly opaque face.
            g.setColour (colour.withAlpha ((juce::uint8) 0x24));
            g.fillRoundedRectangle (segment.expanded (k), 2.0f * k);
            g.setColour (colour.withAlpha ((juce::uint8) 0xf2));
            g.fillRect (segment);
        }
        else
        {
            g.setColour (colour.withAlpha ((juce::uint8) 0x21));
            g.fillRect (segment);
        }
    }

    if (const auto marker = holdMarker (channel, bar); ! marker.isEmpty())
    {
        g.setColour (channel.clipTicks > 0 ? juce::Colours::orangered : Palette::cream);
        g.fillRect (marker);
    }
}
