/*
 * Synthesises the demo clip into a stereo buffer. Chords, bass and drums are each scheduled by
 * note times through one Mixer, which adds voices into the buffer. The end of the music is then
 * faded, the rest silenced and the whole clip normalised. Voices are callables that the Mixer
 * calls once per sample in order, and some keep state between calls. The chord and drum voices
 * draw from one random generator with a fixed seed, so the output repeats exactly only while the
 * calls keep their order.
 */
#include "DemoClip.h"

#include <cmath>

namespace
{
    constexpr double beatsPerMinute = 128.0;
    // 60 / 128 = 0.46875 s per beat, so a bar of four beats lasts 1.875 s.
    constexpr double secondsPerBeat = 60.0 / beatsPerMinute;
    constexpr int beatsPerBar = 4;

    /** Share of the clip left quiet at its end. */
    constexpr double quietShare = 0.22;

    /** A minor-key progression, one chord a bar, as MIDI note numbers from the bass up. */
    struct Chord
    {
        // The bass note is played by addBass; the four upper notes are played by addChords.
        int bass;
        int notes[4];
    };

    constexpr Chord progression[] {
        { 45, { 57, 60, 64, 69 } },   // A minor
        { 41, { 57, 60, 65, 69 } },   // F major
        { 48, { 55, 60, 64, 67 } },   // C major
        { 43, { 55, 59, 62, 67 } },   // G major
    };

    double frequencyOf (int midiNote)
    {
        // Equal temperament from note 69 at 440 Hz: note 57 gives 220 Hz and note 45 gives 110 Hz.
        return 440.0 * std::pow (2.0, (midiNote - 69) / 12.0);
    }

    /** Adds a mono voice into both channels with an equal-power pan (-1 left to 1 right). */
    class Mixer
    {
    public:
        Mixer (juce::AudioBuffer<float>& bufferIn, double sampleRateIn) : buffer (bufferIn), sampleRate (sampleRateIn) {}

        template <typename Voice>
        void add (double startSeconds, double lengthSeconds, float pan, float gain, Voice&& voice)
        {
            // Start and end are rounded to samples, and the end is clamped to the buffer, so notes
            // that would run past the clip are cut off.
            const auto start = (int) std::lround (startSeconds * sampleRate);
            const auto end = juce::jmin (buffer.getNumSamples(), start + (int) std::lround (lengthSeconds * sampleRate));
            // A pan of −1 gives angle 0, left only; 0 gives π/4, both sides at about 0.707 of the
            // gain; 1 gives π/2, right only. Since cos² + sin² = 1, the total power is the same at
            // any pan.
            const auto angle = (pan + 1.0f) * juce::MathConstants<float>::pi * 0.25f;
            const float gains[] { gain * std::cos (angle), gain * std::sin (angle) };

            for (int i = start; i < end; ++i)
            {
                // Each voice gets the time in seconds since its own note started.
                const auto sample = voice ((double) (i - start) / sampleRate);

                for (int channel = 0; channel < 2; ++channel)
                    buffer.addSample (channel, i, gains[channel] * sample);
            }
        }

        double getSampleRate() const   { return sampleRate; }

    private:
        juce::AudioBuffer<float>& buffer;
        double sampleRate;
    };

    /** A plucked string: a burst of noise circulating in a damped delay line (Karplus-Strong). */
    class PluckedString
    {
    public:
        PluckedString (double frequency, double sampleRate, juce::Random& random)
            : line ((size_t) juce::jmax (2, (int) std::lround (sampleRate / frequency)))
        {
            for (auto& sample : line)
                sample = random.nextFloat() * 2.0f - 1.0f;
        }

        // The time argument is ignored, and each call advances one sample, so the voice has to be
        // called once per sample, in order.
        float operator() (double)
        {
            const auto next = (position + 1) % line.size();
            const auto output = line[position];
            // Averaging neighbouring samples smooths the tone, and a factor just under 0.5 takes a
            // little energy away on each pass, so the note dies out.
            line[position] = 0.498f * (line[position] + line[next]);
            position = next;
            return output;
        }

    private:
        std::vector<float> line;
        size_t position = 0;
    };

    void addChords (Mixer& mixer, double musicEnd, juce::Random& random)
    {
        // The chord is struck on beats 1, 2-and and 4 of each bar, strummed upwards.
        constexpr double strikes[] { 0.0, 1.5, 3.0 };
        constexpr double strumSpacing = 0.012;

        // Bars go on until a bar or a strike would start at or after musicEnd. Notes struck
        // earlier can ring past it and are removed later by synthesiseDemoClip. With an 8 s clip,
        // musicEnd is 6.24 s, bars start at 0, 1.875, 3.75 and 5.625, and the last bar's second
        // strike, at 6.33 s, ends the loop.
        for (int bar = 0;; ++bar)
        {
            const auto& chord = progression[(size_t) bar % std::size (progression)];
            const auto barStart = bar * beatsPerBar * secondsPerBeat;

            if (barStart >= musicEnd)
                return;

            for (auto strike : strikes)
            {
                const auto time = barStart + strike * secondsPerBeat;

                if (time >= musicEnd)
                    return;

                // Four notes 12 ms apart, panned −0.6, −0.2, 0.2 and 0.6 from low to high, each
                // lasting 1.6 s at gain 0.16.
                for (int n = 0; n < 4; ++n)
                    mixer.add (time + n * strumSpacing, 1.6, -0.6f + 0.4f * (float) n, 0.16f,
                               PluckedString (frequencyOf (chord.notes[n]), mixer.getSampleRate(), random));
            }
        }
    }

    void addBass (Mixer& mixer, double musicEnd)
    {
        for (int beat = 0; beat * secondsPerBeat < musicEnd; ++beat)
        {
            // The chord changes each bar, and the bass plays its root once per beat.
            const auto& chord = progression[(size_t) (beat / beatsPerBar) % std::size (progression)];
            const auto frequency = frequencyOf (chord.bass);

            mixer.add (beat * secondsPerBeat, secondsPerBeat * 0.9, 0.0f, 0.22f, [frequency] (double t)
            {
                // A linear rise over 2.5 ms, where t × 400 reaches 1, keeps the onset from
                // clicking, and exp(−5t) then lets the note decay.
                const auto envelope = std::exp (-t * 5.0) * juce::jmin (1.0, t * 400.0);
                const auto phase = juce::MathConstants<double>::twoPi * frequency * t;
                // The fundamental plus its second harmonic at a quarter of the strength.
                return (float) (envelope * (std::sin (phase) + 0.25 * std::sin (2.0 * phase)));
            });
        }
    }

    void addDrums (Mixer& mixer, double musicEnd, juce::Random& random)
    {
        const auto eighth = secondsPerBeat * 0.5;

        // One step per eighth note, two to a beat.
        for (int step = 0; step * eighth < musicEnd; ++step)
        {
            const auto time = step * eighth;
            // Over the eight steps of a bar, beatInBar runs 0, 0, 1, 1, 2, 2, 3, 3.
            const auto beatInBar = (step / 2) % beatsPerBar;
            const auto onBeat = step % 2 == 0;

            // A kick on the first and third beats of each bar.
            if (onBeat && (beatInBar == 0 || beatInBar == 2))
                mixer.add (time, 0.35, 0.0f, 0.55f, [] (double t)
                {
                    // The pitch falls from 110 Hz towards 45 Hz; the phase is its integral.
                    const auto phase = juce::MathConstants<double>::twoPi * (45.0 * t + 65.0 * (1.0 - std::exp (-t * 30.0)) / 30.0);
                    return (float) (std::exp (-t * 9.0) * std::sin (phase));
                });

            // A snare on the second and fourth beats, panned slightly right.
            if (onBeat && (beatInBar == 1 || beatInBar == 3))
                mixer.add (time, 0.25, 0.1f, 0.3f, [&random] (double t)
                {
                    const auto noise = random.nextFloat() * 2.0f - 1.0f;
                    const auto tone = std::sin (juce::MathConstants<double>::twoPi * 185.0 * t);
                    return (float) (std::exp (-t * 18.0) * (0.7 * noise + 0.5 * tone));
                });

            // A hat on every eighth, louder on the beat; each hat voice keeps its own previous
            // noise sample.
            mixer.add (time, 0.06, -0.3f, onBeat ? 0.08f : 0.05f, [&random, previous = 0.0f] (double t) mutable
            {
                // Differenced noise leans towards the top of the spectrum, like a closed hat.
                const auto noise = random.nextFloat() * 2.0f - 1.0f;
                const auto bright = noise - previous;
                previous = noise;
                return (float) std::exp (-t * 60.0) * bright;
            });
        }
    }
}

AudioClip synthesiseDemoClip (double sampleRate, double seconds)
{
    AudioClip clip;
    clip.sampleRate = sampleRate;
    // The length is rounded from seconds, e.g. 8 s at 48000 Hz gives 384000 samples.
    clip.samples.setSize (2, (int) std::lround (seconds * sampleRate));
    clip.samples.clear();

    // Music fills the first 78 per cent: 6.24 s of an 8 s clip.
    const auto musicEnd = seconds * (1.0 - quietShare);
    // A fixed seed, so the noise is the same on every run, given the same sequence of draws.
    juce::Random random (0x566f7274);
    Mixer mixer (clip.samples, sampleRate);

    addChords (mixer, musicEnd, random);
    addBass (mixer, musicEnd);
    addDrums (mixer, musicEnd, random);

    // Everything stops at the end of the music, with a short fade so that nothing clicks.
    const auto musicEndSample = juce::jmin (clip.samples.getNumSamples(), (int) std::lround (musicEnd * sampleRate));
    // A 0.25 s fade, 12000 samples at 48 kHz, ending at musicEnd. jmin keeps the fade's start from
    // going below zero in a very short clip.
    const auto fadeLength = juce::jmin (musicEndSample, (int) (0.25 * sampleRate));
    clip.samples.applyGainRamp (musicEndSample - fadeLength, fadeLength, 1.0f, 0.0f);
    // Everything after musicEnd is zeroed, including notes still ringing.
    clip.samples.clear (musicEndSample, clip.samples.getNumSamples() - musicEndSample);

    // Leave headroom for the effects: the loudest sample sits at -6 dBFS.
    const auto peak = clip.samples.getMagnitude (0, clip.samples.getNumSamples());

    // A silent buffer is left as it is, which avoids dividing by zero.
    if (peak > 0.0f)
        clip.samples.applyGain (juce::Decibels::decibelsToGain (-6.0f) / peak);

    return clip;
}
