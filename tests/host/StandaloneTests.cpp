// The standalone app run as a user runs it, on a machine without a sound card (needs an X display:
// run the tests under xvfb-run).

#include "RenderToolRunner.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace
{
    juce::String appUnderTest()
    {
        return juce::SystemStats::getEnvironmentVariable ("VORTELIN_APP", VORTELIN_BUILT_APP);
    }

    /** The top-level window whose title starts with `prefix`, anywhere under `parent`. */
    Window findWindowTitled (Display* display, Window parent, const juce::String& prefix, juce::String& title)
    {
        Window root, parentOfParent, *children = nullptr;
        unsigned int numChildren = 0;

        if (XQueryTree (display, parent, &root, &parentOfParent, &children, &numChildren) == 0)
            return 0;

        Window found = 0;

        for (unsigned int i = 0; i < numChildren && found == 0; ++i)
        {
            XTextProperty name {};

            // JUCE writes the title as UTF-8 text, which XFetchName does not return.
            if (XGetWMName (display, children[i], &name) != 0 && name.value != nullptr)
            {
                const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (name.value), (int) name.nitems);
                XFree (name.value);

                if (text.startsWith (prefix))
                {
                    title = text;
                    found = children[i];
                }
            }

            if (found == 0)
                found = findWindowTitled (display, children[i], prefix, title);
        }

        if (children != nullptr)
            XFree (children);

        return found;
    }

    /** What a window manager sends when the user clicks the window's close button. */
    void askToClose (Display* display, Window window)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent (display, window, False, NoEventMask, &event);
        XFlush (display);
    }

    /** Hides every sound card from ALSA and keeps JACK from starting a server, while it lives. */
    class NoAudioDevices
    {
    public:
        NoAudioDevices()
        {
            setenv ("ALSA_CONFIG_PATH", "/dev/null", 1);
            setenv ("JACK_NO_START_SERVER", "1", 1);
        }

        ~NoAudioDevices()
        {
            unsetenv ("ALSA_CONFIG_PATH");
            unsetenv ("JACK_NO_START_SERVER");
        }
    };
}

TEST (StandaloneApp, ShowsItsWindowSaysNoAudioDeviceIsOpenAndClosesCleanly)
{
    std::unique_ptr<Display, decltype (&XCloseDisplay)> display (XOpenDisplay (nullptr), &XCloseDisplay);
    ASSERT_NE (display, nullptr) << "the standalone test needs an X display: run it under xvfb-run -a";

    juce::ChildProcess app;
    {
        NoAudioDevices noAudioDevices;
        ASSERT_TRUE (app.start (juce::StringArray { appUnderTest() }, juce::ChildProcess::wantStdErr)) << appUnderTest();
    }

    // A bound for a hung start, far beyond the second the app takes: not a measure of speed.
    constexpr int patienceMs = 30000, pollMs = 100;
    juce::String title;
    Window window = 0;

    // The title can change after the window first shows: wait for the one that tells.
    const auto tells = [&title] { return title.contains ("no audio device is open"); };

    for (int waited = 0; (window == 0 || ! tells()) && waited < patienceMs && app.isRunning(); waited += pollMs)
    {
        juce::Thread::sleep (pollMs);
        window = findWindowTitled (display.get(), DefaultRootWindow (display.get()), "The Vortelin", title);
    }

    ASSERT_NE (window, 0u) << "no window appeared; the app " << (app.isRunning() ? "still runs" : "ended");
    EXPECT_TRUE (tells()) << title;

    askToClose (display.get(), window);
    const auto output = app.readAllProcessOutput();
    ASSERT_TRUE (app.waitForProcessToFinish (patienceMs)) << "the app did not close";
    EXPECT_EQ (app.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("vortelin: no audio device is open")) << output;
}
