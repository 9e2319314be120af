#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

namespace
{
    /** A bare X server (Xvfb with no window manager) lacks atoms that JUCE 7 looks up without
        creating them, such as WM_PROTOCOLS, and then a window it creates is refused with BadAtom.
        A desktop always has them. Creating them before JUCE or the plug-in open the display, and
        keeping this connection open so that the server does not reset and drop them, lets windows
        open under Xvfb as they do on a desktop. */
    class WindowManagerAtoms
    {
    public:
        WindowManagerAtoms() : display (XOpenDisplay (nullptr))
        {
            if (display == nullptr)
                return;

            for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                      "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                                      "_NET_WM_STATE_HIDDEN" })
                XInternAtom (display, name, False);

            XSync (display, False);
        }

        ~WindowManagerAtoms()
        {
            if (display != nullptr)
                XCloseDisplay (display);
        }

    private:
        Display* display;
    };
}

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    WindowManagerAtoms atoms;

    // The test thread is the message thread, as a DAW's main thread is for the plug-ins it hosts.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
