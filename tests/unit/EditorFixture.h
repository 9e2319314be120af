#pragma once

#include <gtest/gtest.h>

#include "gui/PluginEditor.h"

#include <memory>
#include <vector>

/** A real editor on a real processor, with the means to click, tick and paint it in-process. */
class EditorFixture : public testing::Test
{
protected:
    float plainValue (const juce::String& id)
    {
        return processor.getValueTreeState().getRawParameterValue (id)->load();
    }

    void setPlainValue (const juce::String& id, float value)
    {
        setParameterPlain (processor.getValueTreeState(), id, value);
    }

    /** Every parameter's plain value, in the order of parameterIds. */
    std::vector<float> allPlainValues()
    {
        std::vector<float> values;

        for (auto* id : parameterIds)
            values.push_back (plainValue (id));

        return values;
    }

    /** Runs the editor's timer tick, as its 33 ms timer would. */
    void tick (int times = 1)
    {
        for (int i = 0; i < times; ++i)
            editor->timerCallback();
    }

    /** What the editor's own paint and its two meters draw, at its current size: the canvas
        without the controls. */
    juce::Image paintedEditor()
    {
        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        juce::Graphics g (image);
        editor->paint (g);

        for (auto* meter : { &editor->inputMeter, &editor->outputMeter })
        {
            const juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (meter->getBounds());
            g.setOrigin (meter->getPosition());
            meter->paint (g);
        }

        return image;
    }

    /** A mouse event at the centre of a component, with the given number of clicks. */
    static juce::MouseEvent mouseEventOn (juce::Component& component, int numberOfClicks)
    {
        const auto centre = component.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), centre, juce::ModifierKeys(),
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &component, &component, now, centre, now,
                 numberOfClicks, false };
    }

    /** Presses and releases the mouse on a button, which clicks it at once (triggerClick would
        only post the click to a message loop that the tests do not run). */
    static void click (juce::Button& button)
    {
        const auto event = mouseEventOn (button, 1);
        juce::Component& component = button;
        component.mouseDown (event);
        component.mouseUp (event);
    }

    static void doubleClick (juce::Component& component)
    {
        component.mouseDoubleClick (mouseEventOn (component, 2));
    }

    VortelinAudioProcessor processor;
    std::unique_ptr<VortelinAudioProcessorEditor> editor = std::make_unique<VortelinAudioProcessorEditor> (processor);
};
