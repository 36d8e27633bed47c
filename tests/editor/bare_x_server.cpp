#include <gtest/gtest.h>

#include <X11/Xlib.h>

// JUCE 7.0.5 sets and reads window-manager properties of each new window (WM_PROTOCOLS,
// WM_STATE) without checking that their atoms exist, which they do only once a window manager
// has made them. On a bare X server such as the Xvfb the tests run on, Xlib then ends the
// process. So the atoms are made before the first test opens a window.
//
// The test processes also share that server, and JUCE looks at windows it did not make: the
// one holding the keyboard focus, say, which a dialog in another test may have taken and that
// test may close in the same moment. Outside a standalone application JUCE leaves X errors to
// Xlib's default handler, which ends the process; a window that is already gone is ignored here,
// as JUCE's own handler would.
namespace
{
XErrorHandler defaultErrorHandler = nullptr;

int ignoreWindowsAlreadyGone (Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow)
        return 0;

    return defaultErrorHandler (display, error);
}

class WindowManagerAtoms : public ::testing::Environment
{
public:
    void SetUp() override
    {
        defaultErrorHandler = XSetErrorHandler (ignoreWindowsAlreadyGone);
        display = XOpenDisplay (nullptr);

        if (display == nullptr)
            return;

        for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE" })
            XInternAtom (display, name, False);
    }

    void TearDown() override
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

private:
    // Held open while the tests run: the server forgets its atoms when its last client leaves.
    Display* display = nullptr;
};

[[maybe_unused]] const auto* const windowManagerAtoms = ::testing::AddGlobalTestEnvironment (new WindowManagerAtoms);
} // namespace
