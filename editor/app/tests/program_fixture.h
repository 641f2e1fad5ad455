// The fixture of the tests that run the editor program through its own start-up: the test program's
// application is the program's application class (whose own start at launch is left out), each test
// starts it with the program's arguments and ends it as the program's exit does.
#pragma once

#include "editor/app/sigbase_app.h"
#include "editor/document/sgb_document.h"

#include "testing/testsupport.h"
#include "vork/gui/tests/dialog_answerer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace editor {

class VSgbEditorApp;
class VSgbExplListView;
class VSgbExplTreeView;

namespace testing {

/// The program's application, started by each test instead of at launch.
class ProgramTestApp : public SigbaseApp
{
public:
    bool OnInit() override { return true; }
};

ProgramTestApp& TheProgram();

/// The texts of every label in the window and its children, a line each.
std::string DialogText(wxWindow* window);

class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// The program's start-up with the arguments after the program's path; false as the program's.
    bool Start(std::vector<std::string> arguments);
    /// Closes the main window as the user does, then the program's exit.
    void Stop();
    VSgbEditorApp& Editor() const;

    /// A writable copy of a sample database of the shared test data ("cantools/socialledge.dbc").
    std::filesystem::path CopyOfSample(const std::string& name) const;
    /// A folder this test and the child process of its death test both use (the child runs the test
    /// again from the start): made by the parent, named in the environment the child inherits.
    static std::filesystem::path SharedWithDeathTest(const std::string& name);
    /// The explorer's tree and list in the active explorer frame; null without one.
    VSgbExplTreeView* ExplorerTree() const;
    VSgbExplListView* ExplorerList() const;
    /// Selects the first top-level tree item whose text begins with the text; false when none does.
    bool SelectTreeItem(const std::string& text);
    /// Selects the top-level tree item beginning with `branch`, then, unless `below` is empty, the item
    /// below it whose text is `below` (or begins with `below` and " ("); false when one is missing.
    bool Open(const std::string& branch, const std::string& below);
    /// The first row of the explorer's list whose name is `name`; -1 when none is.
    int RowNamed(const std::string& name) const;
    /// The column of the explorer's list titled `title`; -1 when none is.
    int ColumnTitled(const std::string& title) const;
    /// A real click in the middle of the explorer list's cell, scrolled into view first.
    void ClickCell(int row, int column);
    /// Two real clicks on the cell, the second later than a double click: a slow second click.
    void ClickCellSlowlyTwice(int row, int column);
    /// The program's end as TearDown has it, each question whether to save answered No (or
    /// cancelled where it has no No): what the test changed stays unsaved.
    void TearDownUnsaved(const std::string& shot);
    /// Narrows the list's columns until all of them fit, then paints it at once and asks every cell
    /// for its text and style, as painting the last columns does.
    void PaintEveryColumn();

    /// Types the factor into the Signals list's row of the signal, as a cell edit does; false when
    /// the signal is missing or the write is refused.
    static bool SetSignalFactor(VSgbDatabaseDocument& document, const std::string& signal, const std::string& factor);
};

} // namespace testing
} // namespace editor
