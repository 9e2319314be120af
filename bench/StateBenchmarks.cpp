/*
 * Times setStateInformation on two kinds of block: one saved by a fresh processor, and one built
 * by hand whose XML nests a chosen depth of elements. Both go through the same loop, which
 * restores that block into one processor on every iteration.
 */
#include <benchmark/benchmark.h>

#include "PluginProcessor.h"

#include <string>

namespace
{
    /** A host state block around text, as JUCE's copyXmlToBinary writes it. */
    juce::MemoryBlock stateBlock (const std::string& text)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        // The order is fixed: the header word, then the length of the text without its trailing
        // zero, then the text and a zero byte.
        out.writeInt (0x21324356);
        out.writeInt ((int) text.size());
        out.write (text.data(), text.size());
        out.writeByte (0);
        out.flush();
        return block;
    }

    std::string nestedState (int depth)
    {
        std::string inner;

        // A depth of 5000 gives 5000 opening tags and then 5000 closing ones, which is one
        // well-formed chain of that depth inside the state element.
        for (int i = 0; i < depth; ++i)
            inner += "<a>";

        for (int i = 0; i < depth; ++i)
            inner += "</a>";

        return "<VORTELIN_STATE><PARAM id=\"left1\" value=\"0.9\"/>" + inner + "</VORTELIN_STATE>";
    }

    /** A refused block must cost no more than a small accepted one: nothing in it is parsed. */
    void setStateInformation (benchmark::State& state, const juce::MemoryBlock& block)
    {
        VortelinAudioProcessor processor;

        for (auto _ : state)
            processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    void savedState (benchmark::State& state)
    {
        VortelinAudioProcessor processor;
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        setStateInformation (state, block);
    }

    void refusedNestedState (benchmark::State& state)
    {
        setStateInformation (state, stateBlock (nestedState ((int) state.range (0))));
    }
}

BENCHMARK (savedState)->Name ("setStateInformation/saved state");
BENCHMARK (refusedNestedState)->Name ("setStateInformation/refused, nested")->Arg (5000);
