/*
 * Draws waveforms and spectrograms of an audio buffer. Both map each pixel column to a slice of
 * the first visibleLength samples through columnRange. drawWaveform gives each channel (at most
 * two) its own band, and for each column it draws the peak span and the RMS body on a decibel
 * scale. makeSpectrogram mixes the channels to one and analyses a Hann-windowed 2048-point FFT
 * centred on each column. It reads each row's band of bins on the logarithmic FrequencyScale and
 * colours the result from a 256-entry gradient table that is built once and shared with
 * colourForLevel.
 */
#include "AudioPictures.h"

#include <Palette.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>

namespace audioPictures
{
    namespace
    {
        // 2^11 gives 2048-sample frames; at 48 kHz the bins are about 23.4 Hz apart.
        constexpr int fftOrder = 11;
        constexpr int fftSize = 1 << fftOrder;

        /** The range of samples that pixel column x of `width` stands for. */
        juce::Range<int> columnRange (int x, int width, int visibleLength)
        {
            // Multiplies in int64 so long files do not overflow. With width 4 and 10 samples, the
            // columns cover 0–2, 2–5, 5–7 and 7–10.
            const auto start = (int) ((juce::int64) x * visibleLength / width);
            const auto end = (int) ((juce::int64) (x + 1) * visibleLength / width);
            // Each range holds at least one sample. With 10 columns over 4 samples, column 1 would
            // be empty (0 to 0) and becomes 0 to 1.
            return { start, juce::jmax (start + 1, end) };
        }

        struct ColumnLevels
        {
            float lowest = 0.0f, highest = 0.0f, rms = 0.0f;
        };

        ColumnLevels measureColumn (const float* samples, int available, juce::Range<int> range)
        {
            // Samples beyond `available` are left out, so columns past the audio's end read as
            // silence.
            const auto clipped = range.getIntersectionWith ({ 0, available });
            ColumnLevels levels;

            if (clipped.isEmpty())
                return levels;

            const auto extremes = juce::FloatVectorOperations::findMinAndMax (samples + clipped.getStart(), clipped.getLength());
            double sumOfSquares = 0.0;

            for (auto i = clipped.getStart(); i < clipped.getEnd(); ++i)
                sumOfSquares += (double) samples[i] * samples[i];

            levels.lowest = extremes.getStart();
            levels.highest = extremes.getEnd();
            // Divides by the unclipped length, so a column that runs partly past the end has its
            // RMS lowered in proportion.
            levels.rms = (float) std::sqrt (sumOfSquares / range.getLength());
            return levels;
        }

        void drawChannel (juce::Graphics& g, juce::Rectangle<int> band, const float* samples, int available,
                          int visibleLength, const WaveformColours& colours)
        {
            const auto centre = (float) band.getCentreY();
            const auto scale = (float) band.getHeight() * 0.5f;
            const auto yFor = [centre, scale] (float value)
            {
                // Height is linear in decibels. If the floor were -60 dB, a -6 dB sample would
                // reach 1 - (-6 / -60) = 0.9 of the half-band. Anything at or below the floor sits
                // on the centre line.
                const auto decibels = juce::Decibels::gainToDecibels (std::abs (value), waveformFloorDecibels);
                const auto height = juce::jlimit (0.0f, 1.0f, 1.0f - decibels / waveformFloorDecibels);
                // The sign is restored so that negative samples fall below the centre.
                return centre - (value < 0.0f ? -height : height) * scale;
            };

            g.setColour (colours.centre);
            g.fillRect ((float) band.getX(), centre - 0.5f, (float) band.getWidth(), 1.0f);

            for (int x = 0; x < band.getWidth(); ++x)
            {
                const auto levels = measureColumn (samples, available, columnRange (x, band.getWidth(), visibleLength));
                const auto left = (float) (band.getX() + x);

                g.setColour (colours.peaks);
                // The peak span runs from the highest to the lowest sample and is at least 1 px
                // tall, so quiet columns still show.
                g.fillRect (juce::Rectangle<float>::leftTopRightBottom (left, yFor (levels.highest), left + 1.0f,
                                                                       juce::jmax (yFor (levels.highest) + 1.0f, yFor (levels.lowest))));
                g.setColour (colours.body);
                // The RMS body is symmetric about the centre, from yFor (rms) above it to yFor
                // (-rms) below it.
                g.fillRect (juce::Rectangle<float>::leftTopRightBottom (left, yFor (levels.rms), left + 1.0f, yFor (-levels.rms)));
            }
        }

        /** The channels' mix, so a spectrogram shows what a listener hears from both speakers. */
        std::vector<float> mixDown (const juce::AudioBuffer<float>& audio)
        {
            std::vector<float> mix ((size_t) audio.getNumSamples(), 0.0f);
            // Averages the channels rather than summing them, and jmax avoids dividing by zero
            // when there are no channels.
            const auto gain = 1.0f / (float) juce::jmax (1, audio.getNumChannels());

            for (int channel = 0; channel < audio.getNumChannels(); ++channel)
                juce::FloatVectorOperations::addWithMultiply (mix.data(), audio.getReadPointer (channel), gain, audio.getNumSamples());

            return mix;
        }

        /** Magnitude spectra of frames centred on each pixel column, scaled so that a full-scale
            sine reads 1 in its bin. */
        class ColumnSpectra
        {
        public:
            ColumnSpectra (const juce::AudioBuffer<float>& audio, int visibleLengthIn, int widthIn)
                : mix (mixDown (audio)), visibleLength (visibleLengthIn), width (widthIn)
            {
                juce::dsp::WindowingFunction<float>::fillWindowingTables (window.data(), fftSize,
                                                                          juce::dsp::WindowingFunction<float>::hann, false);
                double windowSum = 0.0;

                for (auto w : window)
                    windowSum += w;

                // The Hann window sums to about fftSize / 2. A sine of amplitude A peaks near A ×
                // windowSum / 2 in its bin, so multiplying by 2 / windowSum makes it read A.
                magnitudeScale = (float) (2.0 / windowSum);
            }

            /** The spectrum of column x: fftSize / 2 + 1 magnitudes. */
            const float* analyse (int x)
            {
                // The first sample of the column is the centre of its frame.
                const auto centre = columnRange (x, width, visibleLength).getStart();
                // Zeroing first means parts of the frame before the start or after the end of the
                // mix stay silent.
                std::fill (frame.begin(), frame.end(), 0.0f);

                for (int i = 0; i < fftSize; ++i)
                    if (const auto source = centre - fftSize / 2 + i; juce::isPositiveAndBelow (source, (int) mix.size()))
                        frame[(size_t) i] = mix[(size_t) source] * window[(size_t) i];

                // The frame is 2 × fftSize long because the frequency-only transform works in
                // place across that space. The frame is reused, so the returned pointer holds only
                // until the next call to analyse.
                fft.performFrequencyOnlyForwardTransform (frame.data(), true);
                // Scales bins 0 to fftSize / 2, which are the ones the caller reads.
                juce::FloatVectorOperations::multiply (frame.data(), magnitudeScale, fftSize / 2 + 1);
                return frame.data();
            }

        private:
            std::vector<float> mix;
            int visibleLength, width;
            juce::dsp::FFT fft { fftOrder };
            std::array<float, fftSize> window {};
            std::array<float, 2 * fftSize> frame {};
            float magnitudeScale = 1.0f;
        };

        /** The largest magnitude between two fractional bins, read between bins where a pixel row
            is narrower than one bin (the low end of a logarithmic scale). */
        float magnitudeBetween (const float* spectrum, float lowBin, float highBin)
        {
            constexpr auto lastBin = fftSize / 2;

            // Rows narrower than one bin interpolate linearly at their middle. With bins 2.2 to
            // 2.6 the middle is 2.4, which is bin 2 plus 0.4 of the step to bin 3.
            if (highBin - lowBin < 1.0f)
            {
                const auto bin = juce::jlimit (0.0f, (float) lastBin, 0.5f * (lowBin + highBin));
                // Keeping below under lastBin lets below + 1 stay within the returned magnitudes.
                const auto below = juce::jmin ((int) bin, lastBin - 1);
                const auto share = bin - (float) below;
                return spectrum[below] + share * (spectrum[below + 1] - spectrum[below]);
            }

            // Wider rows take the maximum of the whole bins inside them; 3.4 to 7.8 reads bins 4
            // to 7. Clamping last to at least first always reads one bin.
            const auto first = juce::jlimit (0, lastBin, (int) std::ceil (lowBin));
            const auto last = juce::jlimit (first, lastBin, (int) std::floor (highBin));
            return juce::FloatVectorOperations::findMaximum (spectrum + first, last - first + 1);
        }

        const std::array<juce::PixelRGB, 256>& getLevelColours()
        {
            // The table is built once, on the first call.
            static const auto table = []
            {
                juce::ColourGradient gradient;
                gradient.addColour (0.00, Palette::charcoal);
                gradient.addColour (0.22, juce::Colour (0xff2e1a10));
                gradient.addColour (0.45, Palette::crust);
                gradient.addColour (0.68, Palette::amber);
                gradient.addColour (0.86, Palette::gold);
                gradient.addColour (1.00, Palette::cream);

                std::array<juce::PixelRGB, 256> colours;

                for (size_t i = 0; i < colours.size(); ++i)
                {
                    // 256 even steps along the gradient, from charcoal at 0 to cream at 1.
                    const auto colour = gradient.getColourAtPosition ((double) i / 255.0);
                    colours[i].setARGB (255, colour.getRed(), colour.getGreen(), colour.getBlue());
                }

                return colours;
            }();

            return table;
        }
    }

    void drawWaveform (juce::Graphics& g, juce::Rectangle<int> area, const juce::AudioBuffer<float>& audio,
                       int visibleLength, const WaveformColours& colours)
    {
        // Only the first two channels are ever drawn.
        const auto numChannels = juce::jmin (2, audio.getNumChannels());
        auto remaining = area;

        for (int channel = 0; channel < numChannels; ++channel)
        {
            // Each band is an equal share of the height; with an odd height and two channels, the
            // last pixel row stays unused.
            const auto band = remaining.removeFromTop (area.getHeight() / numChannels);
            drawChannel (g, band, audio.getReadPointer (channel), audio.getNumSamples(), visibleLength, colours);
        }
    }

    FrequencyScale::FrequencyScale (double sampleRate)
        : highest (juce::jmin (20000.0f, 0.5f * (float) sampleRate))
    {
    }

    float FrequencyScale::proportionFromTop (float frequency) const
    {
        // Logarithmic: `highest` maps to 0 at the top and `lowest` maps to 1 at the bottom.
        return 1.0f - std::log (frequency / lowest) / std::log (highest / lowest);
    }

    float FrequencyScale::frequencyAt (float proportion) const
    {
        // The inverse of proportionFromTop.
        return lowest * std::pow (highest / lowest, 1.0f - proportion);
    }

    juce::Colour colourForLevel (float proportion)
    {
        // Rounds to the nearest of the 256 entries; proportions outside 0..1 are clamped to the
        // ends.
        const auto& colour = getLevelColours()[(size_t) juce::jlimit (0, 255, juce::roundToInt (proportion * 255.0f))];
        return juce::Colour (colour.getRed(), colour.getGreen(), colour.getBlue());
    }

    juce::Image makeSpectrogram (const juce::AudioBuffer<float>& audio, double sampleRate,
                                 int visibleLength, int width, int height)
    {
        juce::Image image (juce::Image::RGB, width, height, false);
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        const FrequencyScale scale (sampleRate);
        // Converts hertz to fractional bins; at 48 kHz this is 2048 / 48000 ≈ 0.0427 bins per
        // hertz.
        const auto binsPerHertz = (float) fftSize / (float) sampleRate;
        const auto& colours = getLevelColours();

        std::vector<std::pair<float, float>> rowBins ((size_t) height);

        for (int y = 0; y < height; ++y)
            rowBins[(size_t) y] = { scale.frequencyAt (((float) y + 1.0f) / (float) height) * binsPerHertz,
                                    scale.frequencyAt ((float) y / (float) height) * binsPerHertz };

        ColumnSpectra spectra (audio, visibleLength, width);

        for (int x = 0; x < width; ++x)
        {
            const auto* spectrum = spectra.analyse (x);

            for (int y = 0; y < height; ++y)
            {
                const auto [lowBin, highBin] = rowBins[(size_t) y];
                // The -200 dB floor stands in for a magnitude of zero, so the logarithm never sees
                // zero.
                const auto decibels = juce::Decibels::gainToDecibels (magnitudeBetween (spectrum, lowBin, highBin), -200.0f);
                // The mapping is not clamped, so values outside the range are limited only when
                // the index is taken on the next line.
                const auto proportion = juce::jmap (decibels, quietestDecibels, loudestDecibels, 0.0f, 1.0f);
                const auto index = (size_t) juce::jlimit (0, 255, juce::roundToInt (proportion * 255.0f));
                *reinterpret_cast<juce::PixelRGB*> (pixels.getPixelPointer (x, y)) = colours[index];
            }
        }

        return image;
    }
}
