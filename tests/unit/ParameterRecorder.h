/*
 * Registers one listener on every processor parameter at construction and removes it in the
 * destructor. Each value change and gesture notification becomes a text line, kept in call order.
 * Tests compare that log with the begin/set/end sequences that gestureOn and gesturesOn build. The
 * recorder holds the processor by reference, so the processor must outlive it.
 */
#pragma once

#include "PluginProcessor.h"

#include <string>
#include <vector>

/** Records every value change and gesture of a processor's parameters, in the order they happen,
    as lines such as "begin left1", "set left1", "end left1". */
class ParameterRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    /* Watches only the parameters that exist at construction time. */
    explicit ParameterRecorder (VortelinAudioProcessor& processorToWatch)
        : processor (processorToWatch)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    /* Unregisters so that no parameter keeps a pointer to a destroyed recorder. The processor must
       still exist at this point. */
    ~ParameterRecorder() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    const std::vector<std::string>& events() const noexcept { return recorded; }
    void clear() { recorded.clear(); }

    /** The begin/set/end triple that one gesture on `id` produces. */
    static std::vector<std::string> gestureOn (const std::string& id)
    {
        return { "begin " + id, "set " + id, "end " + id };
    }

    /* Joins the triples in the order of the ids, e.g. {"a", "b"} gives begin a, set a, end a,
       begin b, set b, end b. */
    static std::vector<std::string> gesturesOn (const std::vector<std::string>& ids)
    {
        std::vector<std::string> expected;

        for (const auto& id : ids)
            for (auto& event : gestureOn (id))
                expected.push_back (event);

        return expected;
    }

private:
    /* A parameter without an ID is logged as "?". */
    std::string idOf (int parameterIndex) const
    {
        auto* parameter = processor.getParameters()[parameterIndex];

        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            return withId->paramID.toStdString();

        return "?";
    }

    /* The new value is dropped; only which parameter changed is recorded. */
    void parameterValueChanged (int parameterIndex, float) override
    {
        recorded.push_back ("set " + idOf (parameterIndex));
    }

    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override
    {
        recorded.push_back ((gestureIsStarting ? "begin " : "end ") + idOf (parameterIndex));
    }

    VortelinAudioProcessor& processor;
    std::vector<std::string> recorded;
};
