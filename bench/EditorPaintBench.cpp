#include <benchmark/benchmark.h>

#include "gui/PluginEditor.h"

// The editor repaints itself completely about thirty times a second on the host's message thread.
// These measure one frame at the opening size and at the largest size: the editor's own paint
// (background, logo, titles, meters) and the whole window with every control.

namespace
{
    /** An editor whose meters show a lively signal, so the lit segments and glows are drawn too. */
    struct PaintedEditor
    {
        PaintedEditor (int width, int height)
        {
            editor.setSize (width, height);
            editor.meterLevels = { 0.5f, 0.7f, 0.3f, 0.9f };
            editor.meterHolds = { 0.6f, 0.8f, 0.4f, 1.0f };
        }

        VortelinAudioProcessor processor;
        VortelinAudioProcessorEditor editor { processor };
        juce::Image canvas { juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true };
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
BENCHMARK (backgroundResampledEveryFrame)->Args ({ 1254, 706 })->Args ({ 1672, 941 })->Unit (benchmark::kMillisecond);
