// Steps the end-to-end tests of the built editor share: the provider registered as before a first
// start, a sample copied in writable, the program's windows found by title, a new signal's sheet
// opened from the explorer, the sheet's OK, Ctrl+S and File > Exit; a fixture on a sample's copy.
#pragma once

#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace editor::testing {

/// The editor program the end-to-end tests start: the one QOR_SIGBASE_PROGRAM names when it is set
/// (another build's, to run the same rows against it), else the one built with the tests.
std::string sigbaseProgram();

/// Runs the registration program as a user does once before the first start (QOR_REGISTER_PROGRAM
/// when it is set, as sigbaseProgram); a fatal failure of the
/// test when it does not end with status 0.
void registerProvider();

/// Copies `from` to `to` (over a file there) and makes the copy writable for its owner; `to`.
std::filesystem::path writableCopy(const std::filesystem::path& from, const std::filesystem::path& to);

/// The file's bytes; empty when it cannot be read.
std::string contentsOf(const std::filesystem::path& path);

/// The shared X session and the steps on the program's windows; a base of the tests' fixtures.
class SigbaseSteps
{
protected:
    using ProgramRun = qor::testing::ProgramRun;
    using XWindow = qor::testing::XWindow;

    /// The window of the program whose title holds `part`, once it is up.
    std::optional<XWindow> Window(ProgramRun& program, const std::string& part,
        std::chrono::milliseconds timeout = std::chrono::seconds(60));

    /// The titles of the program's windows (dialogs marked), for failure messages.
    std::string Titles(ProgramRun& program);

    /// True once the window whose title holds `part` says its database is modified (" *" at its end).
    bool TitledModified(ProgramRun& program, const std::string& part);

    /// True once no window of the program has a title holding `part`.
    bool Gone(ProgramRun& program, const std::string& part,
        std::chrono::milliseconds timeout = std::chrono::seconds(30));

    /// True once no window of the program is a dialog or a box.
    bool NoDialog(ProgramRun& program, std::chrono::milliseconds timeout = std::chrono::seconds(30));

    /// True when no window of the program is an assertion's or a failure's box.
    bool NoFailureBox(ProgramRun& program);

    /// The top rows of the pixels of the window whose title holds `title` (its tab strip), to see a
    /// page change; empty without that window.
    std::vector<std::uint32_t> Tabs(ProgramRun& program, const std::string& title);

    /// Ctrl+PageDown `pages` times on the sheet whose title holds `title`, each time again until its
    /// tab strip changes; false when a page does not turn.
    bool NextPages(ProgramRun& program, const std::string& title, int pages);

    /// Types the name into the Name field of a save dialog once the field is drawn, again until the
    /// field shows it (a dialog just drawn may drop keys); false when either does not come.
    bool TypeIntoNameField(const XWindow& dialog, const std::string& name);

    /// The explorer's "Signals" branch clicked, then its own menu's New until the sheet of the new
    /// signal ("Signal 'New_Signal_20'") is up; the sheet, none when it did not come.
    std::optional<XWindow> NewSignalSheet(ProgramRun& program, const XWindow& main);

    /// The keys of a menu command ({ "alt+f", "a" }) on the main window, after an Escape for a menu an
    /// earlier try left open, again (a window still busy with its start drops keys) until a window
    /// whose title holds `part` is up; that window, none when it did not come.
    std::optional<XWindow> MenuUntilWindow(ProgramRun& program, const XWindow& main,
        const std::vector<std::string>& keys, const std::string& part, std::chrono::milliseconds perTry);

    /// Timing Analysis from the network's menu in the explorer (Networks opened first), its Define
    /// scenarios... and New... with `name` typed and OK; the scenarios window once the naming dialog
    /// has gone (the scenario then holds the list's first row), none when a step did not come.
    std::optional<XWindow> NewTimingScenario(ProgramRun& program, const XWindow& main, const std::string& name);

    /// OK, the right one of the buttons along a sheet's bottom; true once no signal sheet is left.
    bool OkOnSignalSheet(ProgramRun& program, const XWindow& sheet);

    /// Ctrl+S on the main window; true once the file holds `text`.
    bool SaveUntilFileHolds(const XWindow& main, const std::filesystem::path& file, const std::string& text);

    /// Ctrl+S on the main window of a database with signals of no message that its file does not
    /// hold yet: again until the provider's question about them ("Warning") is up, then Yes until
    /// the question has gone; true once the file holds `text`.
    bool SaveSignalsOfNoMessage(
        ProgramRun& program, const XWindow& main, const std::filesystem::path& file, const std::string& text);

    /// File > Exit (after an Escape for anything open); the exit status, none without a main window
    /// or when the program does not end.
    std::optional<int> ExitByMenu(ProgramRun& program);

    /// File > Exit; the program must end with status 0.
    void Exit(ProgramRun& program);

    /// Waits until the program has handled the input sent so far and the window has stopped
    /// changing but for a caret: what a user sees before the next step.
    void Settled(const XWindow& window) { screen.settled(window, 400); }

    /// Types `name` into an open file dialog's location field: once the dialog has read its folder
    /// and stopped changing (keys sent before are dropped), Ctrl+L, the field's text chosen, the
    /// name, and the dialog settled again; Return is the caller's.
    void TypeIntoLocation(const XWindow& chooser, const std::string& name)
    {
        Settled(chooser);
        screen.activate(chooser);
        screen.key("ctrl+l");
        screen.inputHandled(chooser);
        screen.key("ctrl+a");
        screen.type(name);
        Settled(chooser);
    }

    qor::testing::XSession& screen = qor::testing::sharedXSession();
};

/// A test on a writable copy of the sample "socialledge.dbc" in a fresh folder of its own, the
/// program's per-user folders fresh (as on a first run) and the provider registered.
class SigbaseSampleTest : public ::testing::Test, protected SigbaseSteps
{
protected:
    void SetUp() override;

    std::filesystem::path folder;
    std::filesystem::path original; ///< the copy of the sample
    std::string source; ///< its bytes before the test
};

} // namespace editor::testing
