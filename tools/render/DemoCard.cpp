/*
 * Paints one demo card into an RGB image and saves it as a PNG. paintDemoCard cuts the card's
 * rectangle from the top into a header, a thin rule and a settings band, then from the bottom into
 * a footer, and leaves the rest to the audio columns. Each helper gets its rectangle and carves it
 * further with removeFrom calls, so the order of those calls decides the layout. A card without
 * settings groups shows its description and a guide to the pictures instead of settings, and a
 * card without processed audio shows one dry column. writePng hands the encoding to
 * writeFileSafely.
 */
#include "DemoCard.h"
#include "AudioFiles.h"
#include "AudioPictures.h"
#include "FileOutput.h"

#include <Palette.h>

#include <cmath>

namespace
{
    // Horizontal inset of the card's content from the image edges; the vertical inset is 30
    // pixels, set in paintDemoCard.
    constexpr int margin = 40;
    // Space between the dry and processed audio columns when both are shown.
    constexpr int columnGap = 28;

    // Shared by the header rule and by both columns' waveform colours.
    const juce::Colour faintLine = Palette::cream.withAlpha (0.08f);

    /** Small capitals with air between the letters, for captions above a value. */
    void drawCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Colour colour,
                      juce::Justification justification = juce::Justification::centredLeft)
    {
        g.setColour (colour);
        g.setFont (plainFont (14.0f).withExtraKerningFactor (0.16f));
        // Passing false turns ellipses off, so a caption too long for its area is cut, while
        // drawText below shortens text that doesn't fit with an ellipsis.
        g.drawText (text.toUpperCase(), area, justification, false);
    }

    void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, float height,
                   juce::Colour colour, juce::Justification justification = juce::Justification::centredLeft)
    {
        g.setColour (colour);
        g.setFont (plainFont (height));
        g.drawText (text, area, justification, true);
    }

    /** Numbers with a true minus sign, which lines up with the digits. */
    juce::String withMinusSign (const juce::String& text)
    {
        // Every hyphen in the text is replaced, not just a leading one, so text passed here should
        // contain hyphens only as signs.
        return text.replace ("-", juce::String::charToString ((juce::juce_wchar) 0x2212));
    }

    juce::String describeLevels (const juce::AudioBuffer<float>& audio)
    {
        // Levels are measured over the whole buffer, tail included, and each is shown to one
        // decimal place.
        const auto levels = measureLevels (audio);
        return withMinusSign ("peak " + juce::String (levels.peakDecibels, 1) + " dBFS   RMS "
                              + juce::String (levels.rmsDecibels, 1) + " dBFS");
    }

    juce::String describeSeconds (double seconds)
    {
        return juce::String (seconds, 1) + " s";
    }

    void fillPanel (juce::Graphics& g, juce::Rectangle<int> area, float cornerSize)
    {
        g.setColour (Palette::panel);
        g.fillRoundedRectangle (area.toFloat(), cornerSize);
        g.setColour (Palette::cream.withAlpha (0.06f));
        g.drawRoundedRectangle (area.toFloat().reduced (0.5f), cornerSize, 1.0f);
    }

    //==============================================================================
    void paintHeader (juce::Graphics& g, juce::Rectangle<int> area, const DemoCard& card, const juce::AudioBuffer<float>& shown)
    {
        // The right 560 pixels hold the caption, the levels and the format line; the kicker and
        // the title share what is left on the left.
        auto right = area.removeFromRight (560);
        drawCaption (g, card.kicker, area.removeFromTop (22), Palette::amber);
        drawText (g, card.title, area.withTrimmedTop (4), 56.0f, Palette::cream, juce::Justification::topLeft);

        drawCaption (g, "The Vortelin", right.removeFromTop (22), Palette::gold, juce::Justification::centredRight);
        right.removeFromTop (12);
        drawText (g, describeLevels (shown), right.removeFromTop (28), 21.0f, Palette::cream, juce::Justification::centredRight);

        // clipLength is in samples, so dividing by the rate gives seconds, e.g. 384000 samples at
        // 48000 Hz is 8.0 s. The tail is whatever the shown buffer has beyond the clip; when it
        // has nothing more, the "+ tail" part is left out.
        const auto clipSeconds = card.clipLength / card.sampleRate;
        const auto tailSeconds = (shown.getNumSamples() - card.clipLength) / card.sampleRate;
        // The rate in kHz to one decimal with a trailing ".0" dropped: 48000 gives "48.0" and then
        // "48 kHz", while 44100 keeps "44.1" because no ".0" is found and the whole string is
        // returned. Any channel count other than one reads as stereo.
        auto format = juce::String (card.sampleRate / 1000.0, 1).upToLastOccurrenceOf (".0", false, false) + " kHz   "
                    + (shown.getNumChannels() == 1 ? "mono" : "stereo") + "   " + describeSeconds (clipSeconds) + " clip";

        if (tailSeconds > 0.0)
            format << " + " << describeSeconds (tailSeconds) << " tail";

        drawText (g, format, right.removeFromTop (24), 16.0f, Palette::cream.withAlpha (0.55f), juce::Justification::centredRight);
    }

    void paintSettingBar (juce::Graphics& g, juce::Rectangle<float> track, float position)
    {
        g.setColour (Palette::charcoal);
        g.fillRoundedRectangle (track, track.getHeight() * 0.5f);

        // The filled part follows the position clamped to 0..1, but never gets narrower than the
        // track height, so at position 0 a round stub as wide as the track is tall stays under the
        // knob.
        const auto filled = track.withWidth (juce::jmax (track.getHeight(), track.getWidth() * juce::jlimit (0.0f, 1.0f, position)));
        // The gradient spans the whole track, not only the filled part, so a bar set halfway ends
        // in the colour halfway between the two.
        g.setGradientFill (juce::ColourGradient (Palette::crust, track.getX(), 0.0f, Palette::gold, track.getRight(), 0.0f, false));
        g.fillRoundedRectangle (filled, track.getHeight() * 0.5f);

        g.setColour (Palette::cream);
        // The knob is 4 pixels larger than the track height and is centred on the middle of the
        // filled part's rounded end.
        g.fillEllipse (juce::Rectangle<float> (track.getHeight() + 4.0f, track.getHeight() + 4.0f)
                           .withCentre ({ filled.getRight() - track.getHeight() * 0.5f, track.getCentreY() }));
    }

    void paintSetting (juce::Graphics& g, juce::Rectangle<int> area, const DemoCard::Setting& setting)
    {
        // Name and value share one 22-pixel line, the name dimmed on the left and the value on the
        // right; the bar sits in the 16 pixels below it, drawn 5 pixels thick and centred.
        auto line = area.removeFromTop (22);
        drawText (g, setting.name, line, 15.0f, Palette::cream.withAlpha (0.55f));
        drawText (g, withMinusSign (setting.text), line, 18.0f, Palette::cream, juce::Justification::centredRight);
        paintSettingBar (g, area.removeFromTop (16).withSizeKeepingCentre (area.getWidth(), 5).toFloat(), setting.position);
    }

    /** How the pictures on every card read, said once on the dry clip's card. */
    juce::String describePictures()
    {
        // The cast to int truncates towards zero, so a fractional floor shows as a whole number of
        // decibels.
        const auto decibels = [] (float value) { return withMinusSign (juce::String ((int) value)) + " dBFS"; };

        return "Waveforms: the left channel above, the right below; the outline shows the peaks and the bright body "
               "the RMS level, in decibels from " + decibels (audioPictures::waveformFloorDecibels) + " at the centre "
               "to full scale. Spectrograms: 30 Hz to 20 kHz upwards, levels from dark to cream as the scale at the "
               "bottom shows. A dashed line marks where the clip ends and the tail begins.";
    }

    void paintParagraph (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& caption, const juce::String& text)
    {
        drawCaption (g, caption, area.removeFromTop (18), Palette::amber);
        area.removeFromTop (10);
        g.setColour (Palette::cream.withAlpha (0.85f));
        g.setFont (plainFont (19.0f));
        g.drawFittedText (text, area, juce::Justification::topLeft, 5, 1.0f);
    }

    void paintIntroduction (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& description)
    {
        fillPanel (g, area, 12.0f);
        auto inner = area.reduced (26, 18);
        // Two equal paragraphs with 48 pixels between them: the inner width less the gap, halved.
        const auto half = (inner.getWidth() - 48) / 2;

        paintParagraph (g, inner.removeFromLeft (half), "The clip", description);
        paintParagraph (g, inner.removeFromRight (half), "Reading the cards", describePictures());
    }

    /** Settings sit in two rows, or in one when there are three or fewer. */
    int columnsFor (const DemoCard::SettingsGroup& group)
    {
        // With 0 settings this gives 1 column, which keeps paintSettingsGroup from dividing by
        // zero. With 3 it gives 3 columns in one row, with 4 it gives 2, and with 5 it gives 3,
        // leaving 2 in the second row.
        const auto count = (int) group.settings.size();
        return juce::jmax (1, count <= 3 ? count : (count + 1) / 2);
    }

    void paintSettingsGroup (juce::Graphics& g, juce::Rectangle<int> area, const DemoCard::SettingsGroup& group)
    {
        fillPanel (g, area, 12.0f);
        auto inner = area.reduced (22, 16);

        drawCaption (g, group.title, inner.removeFromTop (18), Palette::amber);
        drawText (g, group.headline, inner.removeFromTop (38), 29.0f, Palette::cream);
        inner.removeFromTop (6);

        const auto columns = columnsFor (group);
        // Each cell is 24 pixels narrower than its stride, and adding 24 to the width first makes
        // the last cell end at the inner right edge: a width of 576 with 3 columns gives a stride
        // of 200 and cells 176 wide, the third ending at 576.
        const auto cellWidth = (inner.getWidth() + 24) / columns;
        // The height is always split into two rows, so a group whose settings fit in one row
        // leaves the lower half empty.
        const auto cellHeight = inner.getHeight() / 2;

        for (size_t i = 0; i < group.settings.size(); ++i)
        {
            // Settings fill the grid row by row, from left to right.
            const auto column = (int) i % columns, row = (int) i / columns;
            const juce::Rectangle<int> cell (inner.getX() + column * cellWidth, inner.getY() + row * cellHeight,
                                             cellWidth - 24, cellHeight);
            paintSetting (g, cell, group.settings[i]);
        }
    }

    void paintSettings (juce::Graphics& g, juce::Rectangle<int> area, const DemoCard& card)
    {
        // A card with no groups gets the two-paragraph introduction in place of settings.
        if (card.groups.empty())
        {
            paintIntroduction (g, area, card.description);
            return;
        }

        int totalColumns = 0;

        for (const auto& group : card.groups)
            totalColumns += columnsFor (group);

        constexpr int gap = 20;
        // The width left after the gaps is shared out by column count: 1520 pixels with two groups
        // of 3 and 2 columns gives (1520 − 20) / 5 = 300 per column, so the groups are 900 and 600
        // wide.
        const auto widthPerColumn = (float) (area.getWidth() - gap * ((int) card.groups.size() - 1)) / (float) totalColumns;

        for (const auto& group : card.groups)
        {
            const auto width = juce::roundToInt (widthPerColumn * (float) columnsFor (group));
            paintSettingsGroup (g, area.removeFromLeft (width), group);
            area.removeFromLeft (gap);
        }
    }

    //==============================================================================
    struct ColumnStyle
    {
        juce::String caption;
        juce::Colour captionColour;
        audioPictures::WaveformColours waveform;
    };

    int xForSample (juce::Rectangle<int> area, int sample, int visibleLength)
    {
        // Maps a sample index linearly across the area's width. The product is formed in 64 bits
        // so that width times a long sample count can't overflow an int, and jmax keeps a zero
        // length from dividing by zero. Example: 746 wide with 480000 samples visible puts sample
        // 384000 at x + 596.
        return area.getX() + (int) ((juce::int64) area.getWidth() * sample / juce::jmax (1, visibleLength));
    }

    void paintFrequencyGrid (juce::Graphics& g, juce::Rectangle<int> area, double sampleRate)
    {
        const audioPictures::FrequencyScale scale (sampleRate);

        for (const auto& [frequency, text] : { std::pair (100.0f, "100 Hz"), std::pair (1000.0f, "1 kHz"), std::pair (10000.0f, "10 kHz") })
        {
            // Grid lines at or above the highest frequency the scale reaches at this sample rate
            // are skipped.
            if (frequency >= scale.highest)
                continue;

            // The line is placed by the scale's proportion from the top, and its label sits in the
            // 16 pixels just above it.
            const auto y = area.getY() + juce::roundToInt (scale.proportionFromTop (frequency) * (float) area.getHeight());
            g.setColour (Palette::cream.withAlpha (0.12f));
            g.fillRect (area.getX(), y, area.getWidth(), 1);
            drawText (g, text, { area.getX() + 8, y - 17, 80, 16 }, 13.0f, Palette::cream.withAlpha (0.6f));
        }
    }

    void paintTimeAxis (juce::Graphics& g, juce::Rectangle<int> area, double sampleRate, int visibleLength)
    {
        const auto seconds = visibleLength / sampleRate;
        // Tick spacing follows the visible length: every 4 s beyond 16 s, every 2 s beyond 8 s,
        // every second beyond 2 s, otherwise every quarter second. A 10 s span gets ticks at 0, 2,
        // 4, 6, 8 and 10.
        const auto step = seconds > 16.0 ? 4.0 : seconds > 8.0 ? 2.0 : seconds > 2.0 ? 1.0 : 0.25;

        // The small tolerance keeps the final tick when repeated addition lands a hair above the
        // exact length.
        for (double t = 0.0; t <= seconds + 1.0e-9; t += step)
        {
            const auto x = xForSample (area, (int) std::lround (t * sampleRate), visibleLength);
            g.setColour (Palette::cream.withAlpha (0.3f));
            g.fillRect (x, area.getY(), 1, 5);

            // Quarter-second ticks show two decimals and the others whole seconds; only the zero
            // label carries the unit, as in "0 s", "2", "4".
            const auto label = (step < 1.0 ? juce::String (t, 2) : juce::String ((int) std::lround (t))) + (t == 0.0 ? " s" : "");
            // Labels within 30 pixels of either edge are anchored to that side so that they stay
            // inside the area.
            const auto atStart = x < area.getX() + 30, atEnd = x > area.getRight() - 30;
            const auto labelArea = atStart ? juce::Rectangle<int> (x, area.getY() + 6, 60, 16)
                                 : atEnd   ? juce::Rectangle<int> (x - 60, area.getY() + 6, 60, 16)
                                           : juce::Rectangle<int> (x - 30, area.getY() + 6, 60, 16);
            const auto justification = atStart ? juce::Justification::centredLeft
                                     : atEnd   ? juce::Justification::centredRight
                                               : juce::Justification::centred;

            drawText (g, label, labelArea, 13.0f, Palette::cream.withAlpha (0.5f), justification);
        }
    }

    /** A dashed line where the clip ends and its tail begins. */
    void paintClipEnd (juce::Graphics& g, int x, int top, int bottom, bool labelled)
    {
        g.setColour (Palette::gold.withAlpha (0.75f));

        // Dashes 5 pixels long every 9 pixels; the last dash is cut short where it would pass the
        // bottom.
        for (int y = top; y < bottom; y += 9)
            g.fillRect (x, y, 1, juce::jmin (5, bottom - y));

        // Only the waveform's line carries the caption; paintAudioColumn passes false for the
        // spectrogram's.
        if (labelled)
            drawCaption (g, "tail", { x + 8, top + 6, 80, 16 }, Palette::gold.withAlpha (0.9f));
    }

    void paintAudioColumn (juce::Graphics& g, juce::Rectangle<int> area, const ColumnStyle& style,
                           const juce::AudioBuffer<float>& audio, int visibleLength, const DemoCard& card)
    {
        // The column caption on the left and the column's levels on the right share one 22-pixel
        // row.
        auto captionRow = area.removeFromTop (22);
        drawCaption (g, style.caption, captionRow, style.captionColour);
        drawText (g, describeLevels (audio), captionRow, 14.0f, Palette::cream.withAlpha (0.55f), juce::Justification::centredRight);
        area.removeFromTop (8);

        const auto waveBox = area.removeFromTop (150);
        fillPanel (g, waveBox, 8.0f);
        // The waveform is inset 8 pixels top and bottom inside its 150-pixel panel.
        audioPictures::drawWaveform (g, waveBox.reduced (0, 8), audio, visibleLength, style.waveform);

        area.removeFromTop (12);
        // The spectrogram takes all but the last 24 pixels, which are left for the time axis. In
        // the 473-pixel audio area paintDemoCard leaves, 22 + 8 + 150 + 12 pixels go first, and
        // the spectrogram gets 257 of the remaining 281.
        const auto spectrumBox = area.removeFromTop (area.getHeight() - 24);
        {
            // The saved state restores the clip region when this block ends, so the clip-end lines
            // and the time axis below are drawn outside the rounded clip.
            juce::Graphics::ScopedSaveState saved (g);
            juce::Path rounded;
            rounded.addRoundedRectangle (spectrumBox.toFloat(), 8.0f);
            g.reduceClipRegion (rounded);
            // The spectrogram is made at the box's own pixel size, so it is drawn without scaling.
            g.drawImageAt (audioPictures::makeSpectrogram (audio, card.sampleRate, visibleLength,
                                                           spectrumBox.getWidth(), spectrumBox.getHeight()),
                           spectrumBox.getX(), spectrumBox.getY());
            paintFrequencyGrid (g, spectrumBox, card.sampleRate);
        }

        // The clip-end marker appears only when the visible span runs past clipLength.
        if (card.clipLength < visibleLength)
        {
            const auto x = xForSample (waveBox, card.clipLength, visibleLength);
            paintClipEnd (g, x, waveBox.getY(), waveBox.getBottom(), true);
            paintClipEnd (g, x, spectrumBox.getY(), spectrumBox.getBottom(), false);
        }

        paintTimeAxis (g, area.withTrimmedTop (4), card.sampleRate, visibleLength);
    }

    void paintAudio (juce::Graphics& g, juce::Rectangle<int> area, const DemoCard& card)
    {
        const ColumnStyle dryStyle { "dry", Palette::cream.withAlpha (0.7f),
                                     { Palette::cream.withAlpha (0.4f), Palette::cream.withAlpha (0.7f), faintLine } };
        const ColumnStyle processedStyle { "through " + card.title, Palette::amber,
                                           { Palette::amber.withAlpha (0.85f), Palette::gold.withAlpha (0.9f), faintLine } };

        // Without processed audio one column fills the whole width, scaled to the dry buffer's own
        // length.
        if (card.processed == nullptr)
        {
            paintAudioColumn (g, area, dryStyle, *card.dry, card.dry->getNumSamples(), card);
            return;
        }

        // Both columns use the longer of the two lengths, so the same x stands for the same time
        // in each column.
        const auto visibleLength = juce::jmax (card.dry->getNumSamples(), card.processed->getNumSamples());
        // Each column is (1520 − 28) / 2 = 746 pixels wide, with the gap left between them.
        const auto columnWidth = (area.getWidth() - columnGap) / 2;
        paintAudioColumn (g, area.removeFromLeft (columnWidth), dryStyle, *card.dry, visibleLength, card);
        paintAudioColumn (g, area.removeFromRight (columnWidth), processedStyle, *card.processed, visibleLength, card);
    }

    void paintFooter (juce::Graphics& g, juce::Rectangle<int> area)
    {
        drawCaption (g, "Dunmarrow audio   vortelin-render --demo", area, Palette::cream.withAlpha (0.35f));

        const auto labelColour = Palette::cream.withAlpha (0.5f);
        // The legend is built leftwards from the right edge: the loudest label in 74 pixels, a bar
        // 220 by 8, an 8-pixel gap, the quietest label in 34, a 14-pixel gap, then its caption in
        // the rest. The caption on the left is drawn across the full area.
        auto legend = area.removeFromRight (560);
        drawText (g, withMinusSign (juce::String ((int) audioPictures::loudestDecibels) + " dBFS"), legend.removeFromRight (74),
                  13.0f, labelColour, juce::Justification::centredRight);
        const auto bar = legend.removeFromRight (220).withSizeKeepingCentre (220, 8);
        legend.removeFromRight (8);
        drawText (g, withMinusSign (juce::String ((int) audioPictures::quietestDecibels)), legend.removeFromRight (34),
                  13.0f, labelColour, juce::Justification::centredRight);
        legend.removeFromRight (14);
        drawCaption (g, "spectrogram level", legend, Palette::cream.withAlpha (0.35f), juce::Justification::centredRight);

        for (int x = 0; x < bar.getWidth(); ++x)
        {
            // x / (width − 1) runs from 0 at the first pixel to exactly 1 at the last, over pixels
            // 0 to 219 of the 220-pixel bar.
            g.setColour (audioPictures::colourForLevel ((float) x / (float) (bar.getWidth() - 1)));
            g.fillRect (bar.getX() + x, bar.getY(), 1, bar.getHeight());
        }
    }
}

juce::Image paintDemoCard (const DemoCard& card)
{
    // The dry buffer is required; processed audio is optional.
    jassert (card.dry != nullptr);

    // The image has no alpha channel and isn't cleared on creation; fillAll covers every pixel.
    juce::Image image (juce::Image::RGB, demoCardWidth, demoCardHeight, false);
    juce::Graphics g (image);
    g.fillAll (Palette::charcoal);

    // A content area of 1520 by 840 pixels.
    auto area = image.getBounds().reduced (margin, 30);
    // The header describes the processed audio when there is any, otherwise the dry clip.
    const auto& shown = card.processed != nullptr ? *card.processed : *card.dry;

    // The vertical budget from the top is 100 for the header, 10, a 1-pixel rule, 18, 176 for
    // settings and 24. From the bottom it is 20 for the footer and 18, which leaves 840 − 367 =
    // 473 pixels for the audio.
    paintHeader (g, area.removeFromTop (100), card, shown);
    area.removeFromTop (10);
    g.setColour (faintLine);
    g.fillRect (area.removeFromTop (1));
    area.removeFromTop (18);

    paintSettings (g, area.removeFromTop (176), card);
    area.removeFromTop (24);

    // The footer is cut off before the audio is painted, so the audio gets exactly what remains.
    paintFooter (g, area.removeFromBottom (20));
    area.removeFromBottom (18);
    paintAudio (g, area, card);

    return image;
}

juce::Result writePng (const juce::Image& image, const juce::File& target)
{
    // The lambda owns the stream it is handed. Any failed Result it returns makes writeFileSafely
    // fail without replacing the target.
    return writeFileSafely (target, [&image] (std::unique_ptr<juce::FileOutputStream> stream)
    {
        juce::PNGImageFormat png;

        // The stream's status is checked as well as the encoder's result, so an error in writing
        // to the stream also fails.
        if (! png.writeImageToStream (image, *stream) || ! stream->getStatus().wasOk())
            return juce::Result::fail ("the picture could not be written");

        return juce::Result::ok();
    });
}
