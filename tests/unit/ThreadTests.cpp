// A host's audio thread processes while its message thread changes everything it can. Run in the
// ThreadSanitizer build, this finds data races; in every build, it checks that the audio stays sound.

#include "EditorFixture.h"
#include "ProcessorTestHelpers.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
    constexpr int blockSize = 256;
    const float ceilingAndOneStep = std::nextafter (0.89125097f, 1.0f);   // -1 dBFS and one float step

    /** Processes noise block after block until stopped, as a host's audio thread does. */
    class AudioThread
    {
    public:
        explicit AudioThread (VortelinAudioProcessor& processorToRun)
            : processor (processorToRun), thread ([this] { run(); })
        {
        }

        ~AudioThread()
        {
            keepRunning = false;
            thread.join();
        }

        /** Waits until the thread has processed numBlocks more blocks. */
        void waitForBlocks (int numBlocks) const
        {
            const auto target = blocksDone.load() + numBlocks;

            while (blocksDone.load() < target)
                std::this_thread::yield();
        }

        bool hasOnlyGivenSoundBlocks() const   { return allSound.load(); }

    private:
        void run()
        {
            const auto noise = vortelinTests::makeNoise (2, blockSize, 0.8f, 11);
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;

            while (keepRunning)
            {
                buffer.makeCopyOf (noise, true);
                processor.processBlock (buffer, midi);

                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < blockSize; ++i)
                        if (! (std::abs (buffer.getSample (channel, i)) <= ceilingAndOneStep))
                            allSound = false;

                ++blocksDone;
            }
        }

        VortelinAudioProcessor& processor;
        std::atomic<bool> keepRunning { true }, allSound { true };
        std::atomic<int> blocksDone { 0 };
        std::thread thread;
    };

    class ThreadTest : public EditorFixture
    {
    protected:
        void TearDown() override   { folder.deleteRecursively(); }

        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("vortelin-threads-" + juce::Uuid().toString()); // test programs run side by side
    };
}

TEST_F (ThreadTest, AudioStaysSoundWhileTheMessageThreadChangesEverything)
{
    ASSERT_TRUE (folder.createDirectory());
    processor.prepareToPlay (vortelinTests::sampleRate, blockSize);

    processor.applyPreset (3);
    editor->saveRecipeTo (folder.getChildFile ("jam"));
    const auto recipe = folder.getChildFile ("jam.vortelinpreset");
    ASSERT_TRUE (recipe.existsAsFile());

    juce::MemoryBlock state;
    processor.getStateInformation (state);

    AudioThread audio (processor);

    for (int round = 0; round < 40; ++round)
    {
        processor.setCurrentProgram (round % numFactoryPresets);
        EXPECT_EQ (processor.getCurrentProgram(), round % numFactoryPresets);
        tick();
        audio.waitForBlocks (1);

        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        processor.setStateInformation (state.getData(), (int) state.getSize());
        editor->loadRecipeFrom (recipe);
        editor->randomiseRecipe();
        tick();
        audio.waitForBlocks (1);
        processor.setStateInformation (saved.getData(), (int) saved.getSize());
    }

    audio.waitForBlocks (4);
    EXPECT_TRUE (audio.hasOnlyGivenSoundBlocks());
}
