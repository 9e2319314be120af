// The standalone app: JUCE's window around the plug-in, with its audio and MIDI settings. Unlike
// JUCE's own app it says when no audio device could be opened (no sound card, or JACK and ALSA
// both unavailable), in the window's title and on stderr, instead of sitting there silent.

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <iostream>

namespace
{
    class VortelinStandaloneApp : public juce::JUCEApplication
    {
    public:
        VortelinStandaloneApp()
        {
            juce::PropertiesFile::Options options;
            options.applicationName = getApplicationName();
            options.filenameSuffix = ".settings";
            options.folderName = "~/.config";
            options.osxLibrarySubFolder = "Application Support";
            settings.setStorageParameters (options);
        }

        const juce::String getApplicationName() override      { return JucePlugin_Name; }
        const juce::String getApplicationVersion() override   { return JucePlugin_VersionString; }
        bool moreThanOneInstanceAllowed() override            { return true; }

        void initialise (const juce::String&) override
        {
            const auto background = juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
            window = std::make_unique<juce::StandaloneFilterWindow> (getApplicationName(), background,
                                                                     settings.getUserSettings(), false);

            if (window->getDeviceManager().getCurrentAudioDevice() == nullptr)
                sayNoAudioDeviceIsOpen();

            window->setVisible (true);
        }

        void shutdown() override
        {
            window = nullptr;
            settings.saveIfNeeded();
        }

        void systemRequestedQuit() override
        {
            if (window != nullptr)
                window->pluginHolder->savePluginState();

            quit();
        }

    private:
        void sayNoAudioDeviceIsOpen()
        {
            const auto message = juce::String ("no audio device is open: choose one under Options, Audio/MIDI Settings");
            window->setName (getApplicationName() + " - " + message);
            std::cerr << "vortelin: " << message << std::endl;
        }

        juce::ApplicationProperties settings;
        std::unique_ptr<juce::StandaloneFilterWindow> window;
    };
}

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()   { return new VortelinStandaloneApp(); }
