#include <gtest/gtest.h>

#include <X11/Xlib.h>

// JUCE installs its own X error handler, which ignores every error, only in a standalone
// application; this host is a test program, so Xlib's default handler would end it. Closing
// the plug-in's window right after opening it, the host destroys the window it embeds the
// plug-in's in, and the plug-in's JUCE may in the same moment still draw into its own window,
// gone with it, or free a graphics context of it: errors about resources already gone, which a
// desktop host ignores, and so are they here. Every other error still ends the process.
namespace
{
XErrorHandler previousErrorHandler = nullptr;

int ignoreDrawingIntoWindowsGone (Display* display, XErrorEvent* error)
{
    if (error->error_code == BadDrawable || error->error_code == BadGC)
        return 0;

    return previousErrorHandler != nullptr ? previousErrorHandler (display, error) : 0;
}

class DrawingIntoWindowsGone : public ::testing::Environment
{
public:
    void SetUp() override { previousErrorHandler = XSetErrorHandler (ignoreDrawingIntoWindowsGone); }
};

[[maybe_unused]] const auto* const drawingIntoWindowsGone = ::testing::AddGlobalTestEnvironment (new DrawingIntoWindowsGone);
} // namespace
