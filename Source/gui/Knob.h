#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A slider whose arrow-key steps are gestures, as its drags, wheel turns and double-clicks are:
    the host and the edit history see each step as one move. */
class Knob : public juce::Slider
{
public:
    bool keyPressed (const juce::KeyPress& key) override
    {
        if (! isStepKey (key))
            return juce::Slider::keyPressed (key);

        const ScopedDragNotification gesture (*this);
        return juce::Slider::keyPressed (key);
    }

private:
    static bool isStepKey (const juce::KeyPress& key)
    {
        const auto code = key.getKeyCode();
        return ! key.getModifiers().isAnyModifierKeyDown()
               && (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey
                   || code == juce::KeyPress::upKey || code == juce::KeyPress::downKey);
    }
};
