// What the meter ticks ask to repaint: nothing while the picture stays the same, and only the meter
// whose picture changed when it does.

#include "EditorFixture.h"

namespace
{
    /** Installed as the editor's cached image, it records every area that the editor or one of its
        children asks to repaint, in the editor's coordinates, and lets none reach a peer. */
    class RepaintRecorder : public juce::CachedComponentImage
    {
    public:
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { wholeWindow = true; return false; }
        bool invalidate (const juce::Rectangle<int>& area) override { areas.add (area); return false; }
        void releaseResources() override {}

        bool anything() const { return wholeWindow || ! areas.isEmpty(); }
        void forget() { wholeWindow = false; areas.clear(); }

        bool wholeWindow = false;
        juce::RectangleList<int> areas;
    };

    class MeterRepaintTest : public EditorFixture
    {
    protected:
        void SetUp() override { watchRepaints(); }

        /** Makes the editor visible, as in a host's window, so that repaints travel up to it. */
        void watchRepaints()
        {
            editor->setVisible (true);
            recorder = new RepaintRecorder();
            editor->setCachedComponentImage (recorder);
            recorder->forget();   // the repaint that installing it asks for
        }

        /** The meter alone, as it paints itself over a clear ground. */
        static juce::Image pictureOf (LevelMeter& meter)
        {
            juce::Image image (juce::Image::ARGB, meter.getWidth(), meter.getHeight(), true);
            juce::Graphics g (image);
            meter.paint (g);
            return image;
        }

        static bool samePixels (const juce::Image& a, const juce::Image& b)
        {
            for (int y = 0; y < a.getHeight(); ++y)
                for (int x = 0; x < a.getWidth(); ++x)
                    if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                        return false;

            return true;
        }

        RepaintRecorder* recorder = nullptr;
    };

    using Channel = LevelMeter::Channel;
    using Editor = VortelinAudioProcessorEditor;
}

TEST_F (MeterRepaintTest, NothingRepaintsWhileTheMetersAreSilent)
{
    tick (30);
    EXPECT_FALSE (recorder->anything());
}

TEST_F (MeterRepaintTest, APeakRepaintsOnlyItsOwnMetersArea)
{
    using Peaks = MeterPeaks;
    const struct
    {
        std::atomic<float> Peaks::* peak;
        LevelMeter Editor::* meter;
        LevelMeter Editor::* stillMeter;
    } cases[] {
        { &Peaks::inputLeft, &Editor::inputMeter, &Editor::outputMeter },
        { &Peaks::inputRight, &Editor::inputMeter, &Editor::outputMeter },
        { &Peaks::outputLeft, &Editor::outputMeter, &Editor::inputMeter },
        { &Peaks::outputRight, &Editor::outputMeter, &Editor::inputMeter },
    };

    for (const auto& c : cases)
    {
        editor = std::make_unique<VortelinAudioProcessorEditor> (processor);
        watchRepaints();

        (processor.getMeterPeaks().*c.peak).store (0.5f);
        tick();

        const auto meterArea = ((*editor).*c.meter).getBounds();
        const auto stillArea = ((*editor).*c.stillMeter).getBounds();
        EXPECT_FALSE (recorder->wholeWindow);
        EXPECT_TRUE (recorder->areas.containsRectangle (meterArea));
        EXPECT_EQ (recorder->areas.getBounds(), meterArea);
        EXPECT_FALSE (recorder->areas.intersectsRectangle (stillArea));
    }
}

TEST_F (MeterRepaintTest, ATickRepaintsTheMeterExactlyWhenItsPictureChanges)
{
    constexpr int holdTicks = 36, clipTicks = 45;

    // One channel's ballistics before a tick and the peak that tick brings; the other stays silent.
    const struct
    {
        const char* what;
        Channel before;
        float peak;
    } cases[] {
        { "silence stays silent", {}, 0.0f },
        { "a peak below -60 dB shows nothing", {}, 0.0005f },
        { "a level falling below -60 dB unseen", { 0.0009f, 0.0f, 0, 0 }, 0.0f },
        { "a level falling by a segment", { 0.5f, 0.0f, 0, 0 }, 0.0f },
        { "a level falling within its segment under a steady hold", { 0.5f, 0.49f, holdTicks, 0 }, 0.49f },
        { "a steady peak at the held level", { 0.5f, 0.5f, holdTicks, 0 }, 0.5f },
        { "a held marker waiting", { 0.0f, 0.5f, holdTicks, 0 }, 0.0f },
        { "a held marker starting to fall", { 0.0f, 0.5f, 0, 0 }, 0.0f },
        { "a falling marker going out at -60 dB", { 0.0f, 0.00105f, 0, 0 }, 0.0f },
        { "the clip light going out", { 0.0f, 0.5f, holdTicks, 1 }, 0.0f },
        { "the clip light staying on", { 0.0f, 0.5f, holdTicks, clipTicks }, 0.0f },
        { "a clip", { 0.5f, 0.5f, holdTicks, 0 }, 1.0f },
    };

    for (auto* meter : { &editor->inputMeter, &editor->outputMeter })
    {
        for (const auto& c : cases)
        {
            meter->channels = { c.before, Channel {} };
            const auto before = pictureOf (*meter);
            recorder->forget();

            meter->takePeaks (c.peak, 0.0f);

            const auto changed = ! samePixels (before, pictureOf (*meter));
            EXPECT_EQ (recorder->areas.intersectsRectangle (meter->getBounds()), changed) << c.what;
        }
    }
}

TEST_F (MeterRepaintTest, MetersStopRepaintingOnceAClipHasFallenOutOfSight)
{
    // The hold, set on the first tick, waits 36 ticks, then falls from 0 dB by 0.94 a tick below
    // -60 dB in ceil (ln (0.001) / ln (0.94)) = 112 ticks, when its marker and readout go; the bar
    // (0.86 a tick) and the clip light (45 ticks) are gone well before.
    constexpr int lastChangeTick = 1 + 36 + 112;

    auto& peaks = processor.getMeterPeaks();

    for (auto* peak : { &peaks.inputLeft, &peaks.inputRight, &peaks.outputLeft, &peaks.outputRight })
        peak->store (1.0f);

    int lastRepaintTick = 0;

    for (int n = 1; n <= lastChangeTick + 30; ++n)
    {
        recorder->forget();
        tick();

        if (recorder->anything())
            lastRepaintTick = n;
    }

    // A tick either way for the rounding of the repeated fall.
    EXPECT_NEAR (lastRepaintTick, lastChangeTick, 1);
}
