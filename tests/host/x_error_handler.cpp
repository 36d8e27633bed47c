#include <gtest/gtest.h>

#include <X11/Xlib.h>

// Two copies of JUCE share this process, the host's and the plug-in's, and each swaps Xlib's
// process-wide error handler in and out as its windowing starts and stops, restoring what it
// found. When the plug-in's copy started first and stops first, Xlib's default handler is back,
// and it ends the process at the first harmless error of the embedding protocol (a window
// unmapped after its owner destroyed it), which JUCE's own handler, like a desktop host's,
// ignores. So the tests keep an ignoring handler underneath both.
namespace
{
int ignoreError (Display*, XErrorEvent*)
{
    return 0;
}

class IgnoredXErrors : public ::testing::Environment
{
public:
    void SetUp() override { XSetErrorHandler (ignoreError); }
};

[[maybe_unused]] const auto* const ignoredXErrors = ::testing::AddGlobalTestEnvironment (new IgnoredXErrors);
} // namespace
