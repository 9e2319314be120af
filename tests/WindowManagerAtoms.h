#pragma once

#include <X11/Xlib.h>

/** A bare X server (Xvfb with no window manager) lacks atoms that JUCE 7 looks up without
    creating them, such as WM_PROTOCOLS, and then a window it creates (an editor, a message box, a
    file dialog) is refused with BadAtom. A desktop always has them. Creating them before JUCE or
    the plug-in open the display, and keeping this connection open so that the server does not
    reset and drop them, lets windows open under Xvfb as they do on a desktop. */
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

    WindowManagerAtoms (const WindowManagerAtoms&) = delete;
    WindowManagerAtoms& operator= (const WindowManagerAtoms&) = delete;

private:
    Display* display;
};
