/*
 * Presses the preset bar's buttons with simulated mouse events and checks what follows in the
 * preset manager, in the files on disk, in JUCE's own file dialogs and in the painted name button.
 * The PresetBarTest fixture gives a test its own home folder, a replaced PATH, a processor and a
 * bar in a panel. A click travels from the mouse driver through the bar to the processor's preset
 * manager, whose change message brings the new name back to the bar. Names and closing dialogs
 * therefore arrive through the message loop, and the tests run that loop until a condition holds.
 * Where nothing may happen, they wait a fixed time and then look.
 */
#include "common/constants.h"
#include "editor/colours.h"
#include "editor/shape_button.h"
#include "editor/text_button.h"
#include "presets/preset_controller.h"
#include "tests/editor/message_loop.h"
#include "tests/editor/mouse_driver.h"
#include "tests/editor/render.h"
#include "tests/presets/preset_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace
{
using namespace veilcast::testing;
using Shape = zentrove::Zentrove_ShapeButton::Shape;

// Stands in for the desktop's programs: PATH holds nothing but an xdg-open that notes what it is
// asked to open. So no file manager starts, and JUCE, finding neither zenity nor kdialog, opens
// its own file browser, which a test can drive.
class DesktopStandIn
{
public:
    // createTempFile picks an unused name without creating anything, so the body makes the folder
    // itself.
    DesktopStandIn()
        : folder (juce::File::createTempFile ("programs")),
          openedLog (folder.getChildFile ("opened.txt"))
    {
        // The text is copied into previousPath because the pointer getenv gives may not survive
        // the setenv below.
        if (const auto* path = std::getenv ("PATH"))
            previousPath = path;

        EXPECT_TRUE (folder.createDirectory().wasOk());
        const auto xdgOpen = folder.getChildFile ("xdg-open");
        // The script needs nothing from the emptied PATH: the shell is named by its full path and
        // printf is built into it. The last argument asks for plain line feeds; with JUCE's
        // default of carriage return and line feed, the system would look for an interpreter whose
        // name ends in a carriage return.
        EXPECT_TRUE (xdgOpen.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + openedLog.getFullPathName() + "'\n", false, false, "\n"));
        EXPECT_TRUE (xdgOpen.setExecutePermission (true));
        setenv ("PATH", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~DesktopStandIn()
    {
        setenv ("PATH", previousPath.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    // A copy's destructor would restore PATH and delete the folder while the first object still
    // relies on both.
    DesktopStandIn (const DesktopStandIn&) = delete;
    DesktopStandIn& operator= (const DesktopStandIn&) = delete;

    // What xdg-open was asked to open, one entry per call in call order; empty while it has not
    // been called, since a missing log reads as empty text.
    juce::StringArray opened() const
    {
        // The script ends each entry with a line feed, which would otherwise count as one more,
        // empty line: after one call the size has to be 1, not 2.
        return juce::StringArray::fromLines (openedLog.loadFileAsString().trimEnd());
    }

private:
    // Declared before openedLog, which is built from it.
    const juce::File folder;
    const juce::File openedLog;
    juce::String previousPath;
};

// Long enough for a handler, a change message or a started program to have shown itself.
void letEverythingPendingHappen()
{
    // A fixed time, because something that should not happen gives no condition to wait for.
    runMessageLoopFor (500);
}

// Finds the dialogs among the desktop's top-level windows; the panel's own window is there too and
// the cast passes over it. The pointers own nothing and are stale once a dialog closes.
std::vector<juce::FileChooserDialogBox*> openDialogs()
{
    std::vector<juce::FileChooserDialogBox*> dialogs;
    auto& desktop = juce::Desktop::getInstance();

    for (int index = 0; index < desktop.getNumComponents(); ++index)
        if (auto* dialog = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (index)))
            dialogs.push_back (dialog);

    return dialogs;
}

// Searches depth first: a child is tested before its own children, and the parent itself is not
// tested. Gives the first match, or nullptr when there is none.
template <typename Wanted>
Wanted* findChild (juce::Component& parent, const std::function<bool (Wanted&)>& matches)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* wanted = dynamic_cast<Wanted*> (child); wanted != nullptr && matches (*wanted))
            return wanted;

        if (auto* found = findChild<Wanted> (*child, matches))
            return found;
    }

    return nullptr;
}

// JUCE's file browser, as the dialog box holds it, with what the user can do in it.
struct FileDialog
{
    // Both references point into a window that this struct does not keep alive, so a FileDialog
    // must not be used after its dialog has closed.
    juce::FileChooserDialogBox& box;
    juce::FileBrowserComponent& browser;

    juce::String title() const { return box.getName(); }

    // The browser's list of the folder once it holds the folder's presets and the browser has
    // chosen the file it was opened with, which it does only then; the test fails when it does not.
    juce::FileListComponent* listedFolder()
    {
        auto* list = findChild<juce::FileListComponent> (browser, [] (auto&) { return true; });

        if (list == nullptr)
        {
            ADD_FAILURE() << "the browser shows no file list";
            return nullptr;
        }

        // JUCE scans the folder on a background thread and the rows turn up later, so the number
        // to wait for is counted directly on disk.
        const auto presetsInFolder = browser.getRoot().getNumberOfChildFiles (juce::File::findFiles, zentrove::kPresetExtension);

        if (! runMessageLoopUntil ([&] { return list->getModel()->getNumRows() == presetsInFolder; }))
        {
            ADD_FAILURE() << "the list holds " << list->getModel()->getNumRows() << " rows, not the folder's " << presetsInFolder << " presets";
            return nullptr;
        }

        // A full list does not yet mean that the browser has made its own choice, so the loop runs
        // a little longer for that.
        runMessageLoopFor (100);
        return list;
    }

    // As a user would, once the folder is listed, so that the browser's own choice does not
    // replace the name.
    void typeFileName (const juce::String& name)
    {
        // A failed ASSERT returns from this helper alone: the test is marked as failed but carries
        // on in the caller.
        ASSERT_NE (listedFolder(), nullptr);

        // The file name box is a direct child of the browser; an editor nested deeper, inside
        // another control, is not the one wanted.
        auto* fileNameBox = findChild<juce::TextEditor> (browser, [this] (juce::TextEditor& editor) { return editor.getParentComponent() == &browser; });
        ASSERT_NE (fileNameBox, nullptr);
        // The second argument sends the change notification that typing would send.
        fileNameBox->setText (name, true);
    }

    void press (const juce::String& buttonText)
    {
        auto* button = findChild<juce::TextButton> (box, [&] (juce::TextButton& candidate) { return candidate.getButtonText() == buttonText; });
        ASSERT_NE (button, nullptr) << buttonText;
        // A disabled button would swallow the click silently, and the failure would show up later
        // as an unexplained timeout.
        ASSERT_TRUE (button->isEnabled()) << buttonText;
        MouseDriver::clickInItsWindow (*button);
    }

    void confirm() { press (browser.isSaveMode() ? "Save" : "Open"); }
    void cancel() { press ("Cancel"); }
};

// The one dialog that is open; the test fails when there is none or more than one.
std::unique_ptr<FileDialog> theOpenDialog()
{
    // There is no waiting here: the dialog has to be open already when the click that asked for it
    // returns.
    const auto dialogs = openDialogs();

    if (dialogs.size() != 1)
    {
        // None at all would also mean that JUCE found a desktop dialog program after all.
        ADD_FAILURE() << dialogs.size() << " of JUCE's own file dialogs are open, not one";
        return nullptr;
    }

    auto* browser = findChild<juce::FileBrowserComponent> (*dialogs.front(), [] (auto&) { return true; });

    if (browser == nullptr)
    {
        ADD_FAILURE() << "the dialog holds no file browser";
        return nullptr;
    }

    // Held by pointer so that nullptr can report a failure and a test can drop the references
    // early. Destroying the FileDialog does not close the window.
    return std::make_unique<FileDialog> (FileDialog { *dialogs.front(), *browser });
}

// A preset file as this system writes it, told apart by its Bounces value.
void writePreset (const juce::File& file, int bounces)
{
    writeFile (file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Zentrove product=\"Veilcast v2\"><Parameters>"
                     "<PARAM id=\"Bounces\" value=\""
                         + juce::String (bounces) + "\"/></Parameters></Zentrove>");
}

// Reads the file with JUCE's parser instead of the preset manager, so a saved file is judged
// independently of the code that wrote it. Gives -1, which no test writes, when the file cannot be
// parsed or holds no Bounces value.
float bouncesInFile (const juce::File& file)
{
    const auto root = juce::XmlDocument::parse (file);

    const auto* parameters = root != nullptr ? root->getChildByName ("Parameters") : nullptr;

    if (parameters == nullptr)
        return -1.0f;

    for (const auto* parameter : parameters->getChildIterator())
        if (parameter->getStringAttribute ("id") == zentrove::kParameter_Bounces)
            return static_cast<float> (parameter->getDoubleAttribute ("value"));

    return -1.0f;
}

// Tells apart the images that different tests render. Call it from a running test: outside one,
// GoogleTest has no current test and the pointer is null.
juce::String currentTestName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return juce::String (info->test_suite_name()) + "_" + info->name();
}

// Where the bar's buttons are pressed, in the panel's coordinates.
const juce::Point<float> onName { 258.0f, 25.0f };
// The points are the middles of the bounds that the placement test expects: this button is 20 by
// 20 at (405, 16), which gives 405 + 10 = 415 and 16 + 10 = 26. The name button, 216 by 20 at
// (150, 15), gives (258, 25). A button that moves needs both places changed.
const juce::Point<float> onPrevious { 415.0f, 26.0f };
const juce::Point<float> onNext { 440.0f, 26.0f };
const juce::Point<float> onLoad { 465.0f, 26.0f };
const juce::Point<float> onSave { 492.0f, 26.0f };

// GoogleTest makes a new fixture for each test, so no current preset, file or dialog choice
// carries over from one test to the next.
class PresetBarTest : public ::testing::Test
{
protected:
    // The members are complete before this body runs, so the panel is already in the mouse
    // driver's window when it gets its size and its bar.
    PresetBarTest()
    {
        panel.setSize (516, 426);
        createBar();
    }

    // Reset the old bar before calling this again: make_unique builds the new bar before the
    // assignment would destroy the old one, and both would have their buttons in the panel at
    // once.
    void createBar()
    {
        bar = std::make_unique<zentrove::PresetController> (panel, presets, 516);
    }

    // Relies on the bar adding the name button to the panel first; the four glyph buttons follow
    // as children 1 to 4.
    juce::Component& nameButton() { return *panel.getChildComponent (0); }

    // The name button shows exactly what a text button with that name shows. Asked again and
    // again while waiting, so the images are not kept.
    bool showsName (const juce::String& name)
    {
        zentrove::Zentrove_TextButton expected;
        // With equal sizes, a name too long for the button is shortened alike in both images.
        expected.setSize (nameButton().getWidth(), nameButton().getHeight());
        expected.setText (name);
        return sameRows (paint (nameButton()), paint (expected), 0, nameButton().getHeight());
    }

    static juce::Image paint (juce::Component& component)
    {
        // Both images start out cleared and are drawn by the software renderer, so differing
        // pixels come from the components themselves.
        juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        component.paintEntireComponent (g, true);
        return image;
    }

    juce::String currentPath() { return presets.getPresetPath(); }

    // Makes the file the current preset, as a load from the bar would.
    void makeCurrent (const juce::File& file)
    {
        presets.loadPreset (file);
        ASSERT_EQ (currentPath(), file.getFullPathName());
        // Takes this load's own change out of the counter, so that a later count of 0 means
        // nothing has changed since.
        changes.takeCount();
    }

    TemporaryHome home;
    DesktopStandIn desktop;
    WarningRecorder warnings;
    ZentroveTemplateAudioProcessor processor;
    zentrove::PresetManager& presets = processor.getPresetManager();
    ChangeCounter changes { presets };
    const juce::File presetRoot { zentrove::kProductPresetPath };
    const juce::File userFolder = presetRoot.getChildFile ("User");
    juce::Component panel;
    std::unique_ptr<zentrove::PresetController> bar;
    MouseDriver mouse { panel };
};

// No preset is written or loaded beforehand, so the name has to come from the default path.
TEST_F (PresetBarTest, AFreshInstanceShowsDefault)
{
    EXPECT_TRUE (showsName ("Default"));
}

TEST_F (PresetBarTest, PlacesFiveButtonsInTheParentWithTheirGlyphsAndColours)
{
    const struct
    {
        juce::Rectangle<int> bounds;
        int shape;
    } glyphButtons[] = {
        { { 405, 16, 20, 20 }, Shape::arrowLeft },
        { { 430, 16, 20, 20 }, Shape::arrowRight },
        { { 455, 16, 20, 20 }, Shape::box },
        { { 482, 16, 20, 20 }, Shape::plus },
    };

    ASSERT_EQ (panel.getNumChildComponents(), 5);
    ASSERT_NE (dynamic_cast<zentrove::Zentrove_TextButton*> (&nameButton()), nullptr);
    EXPECT_EQ (nameButton().getBounds(), juce::Rectangle<int> (150, 15, 216, 20));
    EXPECT_TRUE (nameButton().isVisible());

    for (int index = 0; index < 4; ++index)
    {
        const auto& row = glyphButtons[index];
        SCOPED_TRACE (index);
        // Child 0 is the name button, so row 0 of the table describes child 1.
        auto* button = dynamic_cast<zentrove::Zentrove_ShapeButton*> (panel.getChildComponent (index + 1));
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->getBounds(), row.bounds);
        EXPECT_TRUE (button->isVisible());
        EXPECT_EQ (button->findColour (zentrove::Zentrove_ShapeButton::idleColourId), zentrove::Colours::white);
        EXPECT_EQ (button->findColour (zentrove::Zentrove_ShapeButton::pressedColourId), zentrove::Colours::grey);

        // The pressed colour is left out because the button is compared at rest; the findColour
        // check above covers it.
        zentrove::Zentrove_ShapeButton expected;
        expected.setSize (20, 20);
        expected.setShape (row.shape);
        expected.setColour (zentrove::Zentrove_ShapeButton::idleColourId, zentrove::Colours::white);
        const auto name = currentTestName() + "_" + juce::String (index);
        EXPECT_TRUE (sameRows (renderComponent (*button, name), renderComponent (expected, name + "_expected"), 0, 20));
    }
}

TEST_F (PresetBarTest, PreviousAndNextStepThroughTheFolderAndWrapAround)
{
    writePreset (userFolder.getChildFile ("first.zt"), 1);
    writePreset (userFolder.getChildFile ("second.zt"), 2);
    writePreset (userFolder.getChildFile ("third.zt"), 3);
    makeCurrent (userFolder.getChildFile ("second.zt"));

    // Each row starts where the one before ended, so the order counts: from second to third, past
    // the end to first, back past the start to third, then to second.
    const struct
    {
        juce::Point<float> press;
        const char* expected;
        float bounces;
    } steps[] = {
        { onNext, "third", 3.0f },
        { onNext, "first", 1.0f },
        { onPrevious, "third", 3.0f },
        { onPrevious, "second", 2.0f },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.expected);
        mouse.click (step.press);
        EXPECT_EQ (currentPath(), userFolder.getChildFile (juce::String (step.expected) + ".zt").getFullPathName());
        EXPECT_EQ (realValue (processor, zentrove::kParameter_Bounces), step.bounces);
        // The path and the parameter have changed by the time the click returns, while the name
        // follows with a change message, so the name alone is waited for.
        EXPECT_TRUE (runMessageLoopUntil ([&] { return showsName (step.expected); }));
    }

    EXPECT_TRUE (openDialogs().empty());
}

TEST_F (PresetBarTest, CtrlClickOnTheNameShowsThePresetsFolderAndNothingElse)
{
    const auto preset = userFolder.getChildFile ("second.zt");
    writePreset (preset, 2);
    makeCurrent (preset);

    // Alt alone opens the load dialog at the preset root; the second row shows that Ctrl takes
    // precedence when both are held.
    const struct
    {
        const char* name;
        juce::ModifierKeys keys;
    } presses[] = {
        { "Ctrl", juce::ModifierKeys::ctrlModifier },
        { "Ctrl and Alt", juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier },
    };

    for (const auto& press : presses)
    {
        SCOPED_TRACE (press.name);
        // The log keeps growing across the presses, so the earlier count is also the index of the
        // new entry: 0 for the first press, 1 for the second.
        const auto before = desktop.opened().size();
        mouse.click (onName, press.keys);

        EXPECT_TRUE (runMessageLoopUntil ([&] { return desktop.opened().size() > before; }));
        EXPECT_EQ (desktop.opened()[before], userFolder.getFullPathName());
        EXPECT_TRUE (openDialogs().empty());
    }

    letEverythingPendingHappen();
    // One entry per press: a folder opened twice by one click would make this 3 or more.
    EXPECT_EQ (desktop.opened().size(), 2);
    EXPECT_EQ (currentPath(), preset.getFullPathName());
    EXPECT_EQ (changes.takeCount(), 0);
}

TEST_F (PresetBarTest, CtrlClickOnAPresetThatDoesNotExistShowsNothing)
{
    const auto gone = userFolder.getChildFile ("gone.zt");
    writePreset (gone, 2);
    // Stays behind when gone.zt is deleted, so that in the second case the folder still holds a
    // preset and just the current one is missing.
    writePreset (userFolder.getChildFile ("kept.zt"), 3);

    // The fresh case has to come first, because the second one replaces the default path and
    // nothing sets it back.
    const struct
    {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        { "fresh, without a factory folder", [] {} },
        { "deleted from a folder that exists", [&]
          {
              makeCurrent (gone);
              // Deleted after it became current, which leaves the manager's path pointing at a
              // missing file.
              ASSERT_TRUE (gone.deleteFile());
          } },
    };

    for (const auto& situation : cases)
    {
        SCOPED_TRACE (situation.name);
        situation.arrange();
        mouse.click (onName, juce::ModifierKeys::ctrlModifier);
        letEverythingPendingHappen();
        EXPECT_TRUE (desktop.opened().isEmpty());
        EXPECT_TRUE (openDialogs().empty());
    }
}

TEST_F (PresetBarTest, APlainOrRightClickOnTheNameLoadsFromTheCurrentPresetsFolder)
{
    writePreset (userFolder.getChildFile ("second.zt"), 2);
    writePreset (userFolder.getChildFile ("third.zt"), 3);

    const struct
    {
        const char* name;
        std::function<void (MouseDriver&)> click;
    } clicks[] = {
        { "plain", [] (MouseDriver& driver) { driver.click (onName); } },
        { "right", [] (MouseDriver& driver) { driver.rightClick (onName); } },
    };

    for (const auto& click : clicks)
    {
        SCOPED_TRACE (click.name);
        // The round before ended with third.zt current, so each round sets the starting point
        // again.
        makeCurrent (userFolder.getChildFile ("second.zt"));
        click.click (mouse);

        const auto dialog = theOpenDialog();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->title(), "Load Preset");
        EXPECT_FALSE (dialog->browser.isSaveMode());
        EXPECT_EQ (dialog->browser.getRoot(), userFolder);
        EXPECT_EQ (dialog->browser.getSelectedFile (0), userFolder.getChildFile ("second.zt"));

        dialog->typeFileName ("third.zt");
        dialog->confirm();

        EXPECT_TRUE (runMessageLoopUntil ([&] { return currentPath() == userFolder.getChildFile ("third.zt").getFullPathName(); }));
        EXPECT_EQ (realValue (processor, zentrove::kParameter_Bounces), 3.0f);
        EXPECT_TRUE (runMessageLoopUntil ([&] { return showsName ("third"); }));
        EXPECT_TRUE (openDialogs().empty());
    }
}

TEST_F (PresetBarTest, AltClickAndTheLoadButtonOpenAtThePresetRootWhateverIsCurrent)
{
    ASSERT_TRUE (presetRoot.createDirectory().wasOk());
    const auto userPreset = userFolder.getChildFile ("second.zt");
    writePreset (userPreset, 2);

    const struct
    {
        const char* name;
        juce::Point<float> press;
        juce::ModifierKeys keys;
    } ways[] = {
        { "Alt-click on the name", onName, juce::ModifierKeys::altModifier },
        { "the load button", onLoad, {} },
    };

    // The empty entry stands for the fresh instance's default path. It has to come first, since
    // makeCurrent replaces that path for the rest of the test.
    for (const auto& current : { juce::String(), userPreset.getFullPathName() })
    {
        if (current.isNotEmpty())
            makeCurrent (juce::File (current));

        for (const auto& way : ways)
        {
            SCOPED_TRACE (juce::String (way.name) + ", current " + currentPath());
            mouse.click (way.press, way.keys);

            const auto dialog = theOpenDialog();
            ASSERT_NE (dialog, nullptr);
            EXPECT_EQ (dialog->title(), "Load Preset");
            EXPECT_FALSE (dialog->browser.isSaveMode());
            EXPECT_EQ (dialog->browser.getRoot(), presetRoot);
            EXPECT_FALSE (dialog->browser.currentFileIsValid());
            dialog->cancel();
            // The window goes away through the message loop; the next round counts open dialogs
            // and would find this one as well.
            EXPECT_TRUE (runMessageLoopUntil ([] { return openDialogs().empty(); }));
        }
    }
}

TEST_F (PresetBarTest, SavingProposesTheUserFolderForAFactoryPresetAndAnyOtherPresetItself)
{
    ASSERT_TRUE (userFolder.createDirectory().wasOk());
    const auto factoryPreset = factoryFolder().getChildFile ("Default.zt");
    const auto userPreset = userFolder.getChildFile ("Mine.zt");
    writePreset (factoryPreset, 2);
    writePreset (userPreset, 3);

    const struct
    {
        const char* name;
        // An empty file means that the instance keeps the path it already has.
        juce::File current;
        juce::File proposed;
    } cases[] = {
        // The fresh instance's path, as yet unexpanded, names the factory's default preset.
        { "fresh", {}, userFolder.getChildFile ("Default.zt") },
        { "factory", factoryPreset, userFolder.getChildFile ("Default.zt") },
        { "user", userPreset, userPreset },
    };

    // The fresh round creates Default.zt in the user folder, so the factory round saves over an
    // existing file, as the user round does with Mine.zt.
    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.name);

        if (row.current != juce::File())
            makeCurrent (row.current);

        // Has to follow makeCurrent, whose load sets Bounces to 2 or 3. As 20 is in neither file,
        // finding it on disk proves that this save wrote it.
        setRealValue (processor, zentrove::kParameter_Bounces, 20.0f);
        mouse.click (onSave);

        const auto dialog = theOpenDialog();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->title(), "Save Preset");
        EXPECT_TRUE (dialog->browser.isSaveMode());
        EXPECT_EQ (dialog->browser.getSelectedFile (0), row.proposed);

        // Confirmed as proposed, also over a file that exists: no question in between.
        dialog->confirm();
        EXPECT_TRUE (runMessageLoopUntil ([] { return openDialogs().empty(); }));
        EXPECT_EQ (currentPath(), row.proposed.getFullPathName());
        EXPECT_EQ (bouncesInFile (row.proposed), 20.0f);
    }

    // The factory preset still holds its own value: its changed version went to the user folder.
    EXPECT_EQ (bouncesInFile (factoryPreset), 2.0f);
}

TEST_F (PresetBarTest, ASecondDialogEndsTheFirstSoOnlyItsHandlerRuns)
{
    const auto preset = userFolder.getChildFile ("second.zt");
    writePreset (preset, 2);
    writePreset (userFolder.getChildFile ("third.zt"), 3);
    makeCurrent (preset);

    mouse.click (onName);
    auto loadDialog = theOpenDialog();
    ASSERT_NE (loadDialog, nullptr);
    // third.zt holds 3 Bounces, so the first dialog's handler would give itself away through both
    // the path and the parameter.
    loadDialog->typeFileName ("third.zt");

    // Called directly: JUCE's own browser is modal and keeps clicks from reaching the bar,
    // while a desktop dialog program leaves the bar free to open another.
    bar->openSavePresetDialog();
    // The first dialog's window has ended, so the references into it are dropped before they can
    // be used.
    loadDialog.reset();

    const auto saveDialog = theOpenDialog();
    ASSERT_NE (saveDialog, nullptr);
    EXPECT_EQ (saveDialog->title(), "Save Preset");
    saveDialog->typeFileName ("Saved.zt");
    saveDialog->confirm();

    const auto saved = userFolder.getChildFile ("Saved.zt");
    EXPECT_TRUE (runMessageLoopUntil ([&] { return currentPath() == saved.getFullPathName(); }));
    EXPECT_TRUE (saved.existsAsFile());
    // The first dialog's handler could still run late, so the path is checked again after a wait,
    // and Bounces must still be the 2 of second.zt.
    letEverythingPendingHappen();
    EXPECT_EQ (currentPath(), saved.getFullPathName());
    EXPECT_EQ (realValue (processor, zentrove::kParameter_Bounces), 2.0f);
    EXPECT_TRUE (openDialogs().empty());
}

// The two dialogs, opened by their buttons with "second" current and a file chosen in them
// that confirming would load or write.
struct OpenedDialog
{
    const char* name;
    juce::Point<float> press;
    // Chosen so that a confirmation would leave a trace: loading third.zt changes Bounces from 2
    // to 3, and saving creates New.zt, which does not exist before.
    const char* fileName;
};

const OpenedDialog openedDialogs[] = {
    { "load", onName, "third.zt" },
    { "save", onSave, "New.zt" },
};

class UnconfirmedDialogTest : public PresetBarTest
{
protected:
    // Writes both presets and makes second.zt current on every call, so that the rounds of a loop
    // start alike. Gives nullptr, with a failure already recorded, when there is not exactly one
    // open dialog.
    std::unique_ptr<FileDialog> openWithAFileChosen (const OpenedDialog& opened)
    {
        writePreset (userFolder.getChildFile ("second.zt"), 2);
        writePreset (userFolder.getChildFile ("third.zt"), 3);
        makeCurrent (userFolder.getChildFile ("second.zt"));

        mouse.click (opened.press);
        auto dialog = theOpenDialog();

        if (dialog != nullptr)
            dialog->typeFileName (opened.fileName);

        return dialog;
    }

    // Waits first, so that a late handler is caught too. A load would show in the path and in
    // Bounces, a save in the path and in New.zt, and either in the change count.
    void expectNothingChanged()
    {
        letEverythingPendingHappen();
        EXPECT_EQ (currentPath(), userFolder.getChildFile ("second.zt").getFullPathName());
        EXPECT_EQ (realValue (processor, zentrove::kParameter_Bounces), 2.0f);
        EXPECT_FALSE (userFolder.getChildFile ("New.zt").exists());
        EXPECT_EQ (changes.takeCount(), 0);
        EXPECT_TRUE (warnings.warnings.empty());
    }
};

TEST_F (UnconfirmedDialogTest, DestroyingTheBarEndsAnOpenDialogAndNothingIsLoadedOrSavedAfterwards)
{
    for (const auto& opened : openedDialogs)
    {
        SCOPED_TRACE (opened.name);
        // The FileDialog is a temporary that ends with this statement, so no reference into the
        // window is left when the bar is destroyed.
        ASSERT_NE (openWithAFileChosen (opened), nullptr);

        bar.reset();
        // Checked without running the message loop in between: the dialog has to be gone as soon
        // as the bar is.
        EXPECT_TRUE (openDialogs().empty());
        expectNothingChanged();
        createBar();
    }
}

TEST_F (UnconfirmedDialogTest, ACancelledDialogChangesNothing)
{
    for (const auto& opened : openedDialogs)
    {
        SCOPED_TRACE (opened.name);
        const auto dialog = openWithAFileChosen (opened);
        ASSERT_NE (dialog, nullptr);
        dialog->cancel();

        EXPECT_TRUE (runMessageLoopUntil ([] { return openDialogs().empty(); }));
        expectNothingChanged();
        // The wait inside expectNothingChanged has also delivered the change message from making
        // second.zt current, so the name can be compared at once.
        EXPECT_TRUE (showsName ("second"));
    }
}

TEST_F (PresetBarTest, BothDialogsListAndTakeOnlyFilesEndingInDotZt)
{
    const auto second = userFolder.getChildFile ("second.zt");
    const auto third = userFolder.getChildFile ("third.zt");
    // Readable as presets, so that loading one would show.
    juce::Array<juce::File> notPresets;

    // One name with another ending, one with .zt in the middle and one that ends in zt without the
    // dot.
    for (const auto* name : { "notes.txt", "second.zt.bak", "thirdzt" })
    {
        notPresets.add (userFolder.getChildFile (name));
        writePreset (notPresets.getLast(), 9);
    }

    const struct
    {
        const char* name;
        juce::Point<float> press;
        // Bounces after confirming, in the processor and in third.zt alike.
        float bounces;
    } dialogs[] = {
        { "load", onName, 3.0f },
        { "save", onSave, 20.0f },
    };

    for (const auto& row : dialogs)
    {
        SCOPED_TRACE (row.name);
        // Both files are written again in each round, so that what one dialog saved or loaded does
        // not reach the next.
        writePreset (second, 2);
        writePreset (third, 3);
        makeCurrent (second);
        // Tells the two dialogs apart: loading third.zt replaces the 20 with 3 in the processor,
        // while saving writes the 20 into third.zt.
        setRealValue (processor, zentrove::kParameter_Bounces, 20.0f);

        mouse.click (row.press);
        const auto dialog = theOpenDialog();
        ASSERT_NE (dialog, nullptr);
        auto* list = dialog->listedFolder();
        ASSERT_NE (list, nullptr);

        juce::Array<juce::File> listed;

        for (int index = 0; index < list->directoryContentsList.getNumFiles(); ++index)
            listed.add (list->directoryContentsList.getFile (index));

        // The order of the browser's list is not under test, so the files are sorted before the
        // comparison.
        listed.sort();
        EXPECT_EQ (listed, (juce::Array<juce::File> { second, third }));

        // Chosen in the list as a click would: a preset is taken, the other files cannot be.
        list->setSelectedFile (third);
        EXPECT_EQ (dialog->browser.getSelectedFile (0), third);

        for (const auto& other : notPresets)
        {
            SCOPED_TRACE (other.getFileName());
            list->setSelectedFile (other);
            EXPECT_EQ (list->getNumSelectedFiles(), 0);
            // Asking for a file that is not listed clears the list's selection, but the browser
            // keeps the file chosen before, and that is the one confirmed below.
            EXPECT_EQ (dialog->browser.getSelectedFile (0), third);
        }

        dialog->confirm();
        EXPECT_TRUE (runMessageLoopUntil ([] { return openDialogs().empty(); }));
        EXPECT_EQ (currentPath(), third.getFullPathName());
        EXPECT_EQ (realValue (processor, zentrove::kParameter_Bounces), row.bounces);
        EXPECT_EQ (bouncesInFile (third), row.bounces);

        for (const auto& other : notPresets)
            EXPECT_EQ (bouncesInFile (other), 9.0f) << other.getFileName();
    }

    EXPECT_TRUE (warnings.warnings.empty());
}

TEST_F (PresetBarTest, AHostStateRestoreShowsItsPresetsNameWithoutAClick)
{
    const auto preset = userFolder.getChildFile ("Restored.zt");
    writePreset (preset, 7);

    juce::MemoryBlock state;
    {
        // A second processor produces the state and is gone before the restore, so the path and
        // the value can reach the fixture's processor through the state alone.
        ZentroveTemplateAudioProcessor saved;
        saved.getPresetManager().loadPreset (preset);
        saved.getStateInformation (state);
    }

    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    EXPECT_TRUE (runMessageLoopUntil ([&] { return showsName ("Restored"); }));
    EXPECT_EQ (realValue (processor, zentrove::kParameter_Bounces), 7.0f);
}

TEST_F (PresetBarTest, ABarMadeAgainShowsTheCurrentPresetAtOnce)
{
    const auto preset = userFolder.getChildFile ("second.zt");
    writePreset (preset, 2);
    makeCurrent (preset);

    bar.reset();
    createBar();

    // Not waited for: the new bar has to show the name from its construction, without needing a
    // change message.
    EXPECT_TRUE (showsName ("second"));
}

// The columns of the image that hold ink, as runs from left to right, with the rows each run inks.
struct InkRun
{
    // endColumn is one past the run's last column, while bottomRow is the last inked row itself.
    int firstColumn, endColumn, topRow, bottomRow;
};

// Goes through the image column by column and joins neighbouring columns that hold ink; a blank
// column ends the run. Ink in columns 3, 4 and 7 gives two runs, 3 to 5 and 7 to 8, with the end
// columns excluded.
std::vector<InkRun> inkRuns (const juce::Image& image)
{
    std::vector<InkRun> runs;
    auto inRun = false;

    for (int x = 0; x < image.getWidth(); ++x)
    {
        // These starting values lie outside the image, so the first inked pixel replaces both, and
        // a bottom still at -1 marks a blank column.
        auto top = image.getHeight();
        auto bottom = -1;

        for (int y = 0; y < image.getHeight(); ++y)
        {
            // Pixels below about a quarter of full opacity are taken as blank, so that faint
            // smoothed edges do not join neighbouring marks.
            if (image.getPixelAt (x, y).getAlpha() >= 64)
            {
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }
        }

        if (bottom < 0)
        {
            inRun = false;
            continue;
        }

        if (! inRun)
            runs.push_back ({ x, x, top, bottom });

        auto& run = runs.back();
        run.endColumn = x + 1;
        run.topRow = juce::jmin (run.topRow, top);
        run.bottomRow = juce::jmax (run.bottomRow, bottom);
        inRun = true;
    }

    return runs;
}

// Three small marks of equal height, sitting on the line the letters stand on.
bool endsInAnEllipsis (const juce::Image& image)
{
    const auto runs = inkRuns (image);

    // An ellipsis needs at least one run of letters before its three dots. The check also keeps
    // the unsigned size() - 3 below from wrapping around.
    if (runs.size() < 4)
        return false;

    // The lowest inked row of the whole image stands for the line under the letters. That holds
    // for names without descenders, which is why the long test name is in capitals: a letter such
    // as g would push the row down and the dots would no longer match.
    auto baseline = 0;

    for (const auto& run : runs)
        baseline = juce::jmax (baseline, run.bottomRow);

    for (auto index = runs.size() - 3; index < runs.size(); ++index)
    {
        const auto& dot = runs[index];

        // A dot is at most 3 columns wide and, as both rows are included, at most 4 rows high, and
        // it ends no more than one row above the baseline. The tall last letters of Default fail
        // this.
        if (dot.endColumn - dot.firstColumn > 3 || dot.bottomRow - dot.topRow > 3 || baseline - dot.bottomRow > 1)
            return false;
    }

    return true;
}

TEST_F (PresetBarTest, ANameTooLongForTheButtonEndsInAnEllipsis)
{
    const struct
    {
        const char* name;
        bool shortened;
    } names[] = {
        { "A NAME FAR TOO LONG FOR THE PRESET BAR TO HOLD", true },
        { "Default", false },
    };

    for (const auto& row : names)
    {
        SCOPED_TRACE (row.name);
        // The name is taken from the path alone, so no file of that name has to exist.
        presets.setPresetPath (userFolder.getChildFile (juce::String (row.name) + ".zt").getFullPathName());
        ASSERT_TRUE (runMessageLoopUntil ([&] { return showsName (row.name); }));

        const auto image = renderComponent (nameButton(), currentTestName() + "_" + juce::String (row.shortened ? "long" : "short"));
        EXPECT_EQ (endsInAnEllipsis (image), row.shortened);
        EXPECT_TRUE (allInkIs (image, zentrove::Colours::white));
    }
}
} // namespace
