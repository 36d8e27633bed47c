#include <gtest/gtest.h>

#include <X11/Xlib.h>

// JUCE 7.0.5 sets and reads window-manager properties of each new window (WM_PROTOCOLS,
// WM_STATE) without checking that their atoms exist, which they do only once a window manager
// has made them. On a bare X server such as the Xvfb the tests run on, Xlib then ends the
// process. So the atoms are made before the first test opens a window.
namespace
{
class WindowManagerAtoms : public ::testing::Environment
{
public:
    void SetUp() override
    {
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
