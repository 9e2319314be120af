#include <benchmark/benchmark.h>

#include "gui/PluginEditor.h"

// The meters repaint themselves, up to thirty times a second, on the host's message thread over the
// canvas behind them. These measure one frame at the opening size and at the largest size: the
// editor's own paint (its cached canvas layer of background, logo and titles), the whole window
// with every control and meter, and one meter's repaint as the window's peer paints it.

namespace
{
    /** An editor whose meters show a lively signal, so the lit segments and glows are drawn too. */
    struct PaintedEditor
    {
        PaintedEditor (int width, int height)
        {
            editor.setSize (width, height);
            // Made here, not with the members: those come before the editor takes its size.
            canvas = juce::Image (juce::Image::ARGB, width, height, true);
            const std::pair<LevelMeter*, std::array<float, 4>> meters[] {
                { &editor.inputMeter, { 0.5f, 0.7f, 0.6f, 0.8f } },
                { &editor.outputMeter, { 0.3f, 0.9f, 0.4f, 1.0f } },
            };

            for (const auto& [meter, levelsThenHolds] : meters)
            {
                meter->channels[0].level = levelsThenHolds[0];
                meter->channels[1].level = levelsThenHolds[1];
                meter->channels[0].hold = levelsThenHolds[2];
                meter->channels[1].hold = levelsThenHolds[3];
            }
        }

        VortelinAudioProcessor processor;
        VortelinAudioProcessorEditor editor { processor };
        juce::Image canvas;
    };

    void editorPaint (benchmark::State& state)
    {
        PaintedEditor painted ((int) state.range (0), (int) state.range (1));
        juce::Graphics g (painted.canvas);

        for (auto _ : state)
        {
            painted.editor.paint (g);
            benchmark::DoNotOptimize (painted.canvas.getPixelData());
        }
    }

    void wholeWindowPaint (benchmark::State& state)
    {
        PaintedEditor painted ((int) state.range (0), (int) state.range (1));
        juce::Graphics g (painted.canvas);

        for (auto _ : state)
        {
            painted.editor.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (painted.canvas.getPixelData());
        }
    }

    void meterRepaint (benchmark::State& state)
    {
        PaintedEditor painted ((int) state.range (0), (int) state.range (1));
        juce::Graphics g (painted.canvas);
        g.reduceClipRegion (painted.editor.outputMeter.getBounds());

        for (auto _ : state)
        {
            painted.editor.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (painted.canvas.getPixelData());
        }
    }

    /** For comparison: the background picture resampled to the window on every frame. */
    void backgroundResampledEveryFrame (benchmark::State& state)
    {
        PaintedEditor painted ((int) state.range (0), (int) state.range (1));
        juce::Graphics g (painted.canvas);
        const auto bounds = painted.canvas.getBounds().toFloat();

        for (auto _ : state)
        {
            g.drawImage (painted.editor.backgroundImage, bounds);
            benchmark::DoNotOptimize (painted.canvas.getPixelData());
        }
    }
}

BENCHMARK (editorPaint)->Args ({ 1254, 706 })->Args ({ 1672, 941 })->Unit (benchmark::kMillisecond);
BENCHMARK (wholeWindowPaint)->Args ({ 1254, 706 })->Args ({ 1672, 941 })->Unit (benchmark::kMillisecond);
BENCHMARK (meterRepaint)->Args ({ 1254, 706 })->Args ({ 1672, 941 })->Unit (benchmark::kMicrosecond);
BENCHMARK (backgroundResampledEveryFrame)->Args ({ 1254, 706 })->Args ({ 1672, 941 })->Unit (benchmark::kMillisecond);
