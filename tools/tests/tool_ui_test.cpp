// The tools' scripted dialogs and their report of an unhandled error.
#include "tools/common/tool_ui.h"

#include "platform/ado/ado.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/ui.h"
#include "testing/testsupport.h"
#include "tools/common/failure.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Each dialog takes one line of the script, message boxes and file dialogs alike, so the order of
// the calls below must match the order of the lines.
TEST(ToolUi, ScriptAnswersInOrderAndLogsWhatWasShown)
{
    const auto folder = qor::testing::scratchFolder();
    // Six lines for eight dialogs: 2, a path with a space, an empty line, 7, 0 and "yes". The last
    // two dialogs find the script used up.
    qor::testing::writeFile(folder / "script", "2\n/data/a b.dbc\n\n7\n0\nyes\n");
    ::setenv("QOR_TOOL_UI_SCRIPT", (folder / "script").c_str(), 1);
    ::setenv("QOR_TOOL_UI_LOG", (folder / "log").c_str(), 1);
    // The variables are unset before the first dialog opens, so the answers below also show that
    // installing has already taken both names from the environment.
    ASSERT_TRUE(tools::installScriptedUi());
    ::unsetenv("QOR_TOOL_UI_SCRIPT");
    ::unsetenv("QOR_TOOL_UI_LOG");

    // The script's 2 is the value of IDCANCEL. The line break in the text is there for the log,
    // which must write it as a backslash and an n to keep one entry per line.
    EXPECT_EQ(tools::toolMessage("tool", "first\nline", platform::ui::MB_OKCANCEL), platform::ui::IDCANCEL);
    EXPECT_EQ(tools::chooseFile({ "Pick", "All|*.*", "" }), "/data/a b.dbc");
    EXPECT_EQ(tools::chooseFile({ "Pick again", "All|*.*", "" }), ""); // empty line: cancelled
    EXPECT_EQ(platform::ui::messageBox("q", "t", platform::ui::MB_YESNO), platform::ui::IDNO);
    // Lines that are no answer number give the default answer.
    EXPECT_EQ(platform::ui::messageBox("zero", "t", platform::ui::MB_OKCANCEL), platform::ui::IDOK);
    // The expected value comes from defaultAnswer instead of a fixed button, so this line holds
    // for whichever button the platform layer treats as the default of a yes/no box.
    EXPECT_EQ(platform::ui::messageBox("word", "t", platform::ui::MB_YESNO), platform::ui::defaultAnswer(platform::ui::MB_YESNO));
    // Nothing left: the default answer, and a cancelled dialog.
    EXPECT_EQ(platform::ui::messageBox("last", "t", platform::ui::MB_OKCANCEL), platform::ui::IDOK);
    EXPECT_EQ(tools::chooseFile({ "None", "", "" }), "");

    // Entries are separated by tabs: a box logs its caption, the number of its style and its text,
    // a file dialog its title, filter and result. MB_OKCANCEL shows as 1 and MB_YESNO as 4. A
    // cancelled file dialog leaves the last field empty.
    EXPECT_EQ(qor::testing::readFile(folder / "log"),
        "box\ttool\t1\tfirst\\nline\n"
        "file\tPick\tAll|*.*\t/data/a b.dbc\n"
        "file\tPick again\tAll|*.*\t\n"
        "box\tt\t4\tq\n"
        "box\tt\t1\tzero\n"
        "box\tt\t4\tword\n"
        "box\tt\t1\tlast\n"
        "file\tNone\t\t\n");
    // The handlers belong to the process, not to the test. Left in place, they would go on
    // answering the dialogs of the tests that run after this one.
    platform::ui::setMessageBoxHandler({});
    tools::setFileDialogHandler({});
}

// An answer of two digits is taken whole; "<cancel>" cancels a file dialog.
TEST(ToolUi, ScriptTakesLongAnswersAndCancelWords)
{
    const auto folder = qor::testing::scratchFolder();
    // 10 would come back as 1 if only its first digit were read, and 12 likewise.
    qor::testing::writeFile(folder / "script", "10\n<cancel>\n12\n");
    ::setenv("QOR_TOOL_UI_SCRIPT", (folder / "script").c_str(), 1);
    ::setenv("QOR_TOOL_UI_LOG", (folder / "log").c_str(), 1);
    ASSERT_TRUE(tools::installScriptedUi());
    ::unsetenv("QOR_TOOL_UI_SCRIPT");
    ::unsetenv("QOR_TOOL_UI_LOG");

    // An MB_OK box has no button with the value 10, yet 10 is returned: a scripted number is
    // passed on without being matched to the buttons of the box.
    EXPECT_EQ(platform::ui::messageBox("a", "t", platform::ui::MB_OK), 10);
    EXPECT_EQ(tools::chooseFile({ "Pick", "*.dbc", "" }), "");
    EXPECT_EQ(platform::ui::messageBox("b", "t", platform::ui::MB_OK), 12);
    EXPECT_EQ(qor::testing::readFile(folder / "log"),
        "box\tt\t0\ta\n"
        "file\tPick\t*.dbc\t\n"
        "box\tt\t0\tb\n");
    platform::ui::setMessageBoxHandler({});
    tools::setFileDialogHandler({});
}

// The toolkit's file dialogs match names with their case: each pattern gets its upper-case form.
TEST(ToolUi, FiltersShowUpperCaseNamesToo)
{
    // The text before a bar is a label and stays as it is, so "(*.ldf)" in a label gets no second
    // form. A pattern whose upper-case form is already listed is not doubled, "*.*" has none to
    // add, and a closing bar survives. "*.Dbc" gains "*.DBC" only, not "*.dbc".
    const struct
    {
        const char* filter;
        const char* shown;
    } cases[] = {
        { "LIN Description Files (*.ldf)|*.ldf|All Files|*.*", "LIN Description Files (*.ldf)|*.ldf;*.LDF|All Files|*.*" },
        { "Databases|*.zod;*.dbc|", "Databases|*.zod;*.ZOD;*.dbc;*.DBC|" },
        { "Already|*.dbc;*.DBC", "Already|*.dbc;*.DBC" },
        { "Mixed|*.Dbc", "Mixed|*.Dbc;*.DBC" },
        { "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(tools::BothCasesFilter(c.filter), c.shown);
    }
}

// An unset variable and an empty one must both count as no script. With no handler installed,
// chooseFile gives the empty path, the same result as a cancelled dialog.
TEST(ToolUi, WithoutScriptNothingIsInstalled)
{
    ::unsetenv("QOR_TOOL_UI_SCRIPT");
    EXPECT_FALSE(tools::installScriptedUi());
    EXPECT_EQ(tools::chooseFile({ "Pick", "", "" }), "");
    ::setenv("QOR_TOOL_UI_SCRIPT", "", 1);
    EXPECT_FALSE(tools::installScriptedUi()) << "an empty script name is none";
    ::unsetenv("QOR_TOOL_UI_SCRIPT");
    EXPECT_EQ(tools::chooseFile({ "Pick", "", "" }), "");
}

// runGuarded returns what the body returns, or the status passed to it when the body throws. The 5
// below is that status, while the error's own number appears only in the text of the box.
TEST(ToolUi, UnhandledErrorsEndInOneBox)
{
    struct Case
    {
        const char* name;
        std::function<int()> body;
        int status;
        std::vector<std::string> texts;
    };
    // The box shows an HRESULT as a signed number: 0x80040E37 is 2147749431 unsigned, and less
    // 4294967296 that is -2147217865. An exception that carries no number is shown as error 0.
    const Case cases[] = {
        { "success passes through", [] { return 2; }, 2, {} },
        { "tool failure", []() -> int { throw tools::ToolFailure(6, "Overflow"); }, 5, { "Error 6 Overflow" } },
        { "database error",
            []() -> int { throw platform::ado::Error(platform::com::hresult(0x80040E37u), "No such table"); }, 5,
            { "Error -2147217865 No such table" } },
        { "other exception", []() -> int { throw std::runtime_error("broken"); }, 5, { "Error 0 broken" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the recorded boxes are those of this case alone. The success
        // case expects an empty list, which means no box at all.
        platform::ui::ScriptedUi ui;
        EXPECT_EQ(tools::runGuarded("tool", 5, c.body), c.status);
        EXPECT_EQ(ui.texts(), c.texts);
        for (const auto& box : ui.boxes())
            EXPECT_EQ(box.caption, "tool");
    }
}

} // namespace
