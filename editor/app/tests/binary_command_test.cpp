// Every command that changes a database, through the built program as a user reaches it: a small
// file made for the command opened, the command run by its keys and clicks, the file saved (or the
// export written). The result is read from outside: the lines that name none of what the command
// names are as they were and in their order, the independent reader finds only the fields the
// command may change changed, and a strict reading finds nothing wrong with it. One table of rows,
// one row a program run, the rows grouped into parts.
#include "editor/app/tests/binary_run_steps.h"
#include "editor/app/tests/command_save_checks.h"
#include "editor/app/tests/sigbase_run.h"

#include "platform/com/bstr.h"
#include "platform/pipe/pipe.h"
#include "testing/testsupport.h"
#include "trelliq/app/automation/tests/automation_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using editor::testing::CommandSave;
using editor::testing::SigbaseRun;
using qor::testing::XWindow;
using namespace std::chrono_literals;

class CommandSteps;

/// One command on one file: the file's text ("@" and a path below the shared test data for a sample's), the steps that run the command and save (or export),
/// the name of the file they write beside the original ("" for the original itself), what it may
/// change.
struct CommandRow
{
    const char* name;
    const char* text;
    std::function<bool(CommandSteps&)> run;
    const char* written;
    CommandSave save;
    /// For a file of another format: the check of what was written, instead of the DBC checks.
    std::function<void(const std::string& written)> check = {};
    /// A fault the row shows that is not mended yet: the row is skipped with this text.
    const char* knownFault = "";
};

/// The steps a row runs, on the program's main window.
class CommandSteps : protected editor::testing::SigbaseSteps
{
public:
    CommandSteps(SigbaseRun& program, const XWindow& main, const fs::path& file)
        : program(program), main(main), file(file), source(qor::testing::readFile(file))
    {
    }

    /// Presses each chord on the main window, each once the program has handled the one before.
    void Keys(const std::vector<std::string>& chords)
    {
        screen.activate(main);
        for (const std::string& chord : chords) {
            screen.key(chord);
            screen.inputHandled(main);
        }
    }

    /// A click into the main window once it has handled the input before.
    void Click(int x, int y, int clicks = 1)
    {
        screen.activate(main);
        screen.click(main, x, y, 1, clicks);
        Settled(main);
    }

    /// The explorer's first-level branch (0 Networks, 1 ECUs, 2 Network nodes, 3 Messages, 4 Signals
    /// while every branch above is closed) selected: its objects in the list.
    void Branch(int row) { Click(80, 118 + 23 * row); }

    /// The list's row (0 the first) selected.
    void ListRow(int row) { Click(260, 142 + 21 * row); }

    /// A dialog of the program whose title holds `part`, once up and still; none when it does not come.
    std::optional<XWindow> Dialog(const std::string& part, std::chrono::milliseconds timeout = 30s)
    {
        return screen.waitForStillWindow(
            program.pid(), [&](const XWindow& w) { return w.dialog && w.title.find(part) != std::string::npos; },
            timeout);
    }

    /// Answers each box of the program titled `title` that comes while the main window settles with
    /// `chord`, until none is left; the number answered.
    int AnswerBoxes(const std::string& title, const std::string& chord)
    {
        int answered = 0;
        qor::testing::waitFor(
            [&] {
                Settled(main);
                std::optional<XWindow> box;
                for (const XWindow& w : screen.windowsOf(program.pid()))
                    if (w.dialog && w.title == title)
                        box = w;
                if (!box)
                    return true;
                Settled(*box);
                if (answered < 3)
                    screen.screenshot(*box, shot + "_box" + std::to_string(answered));
                screen.activate(*box);
                screen.key(chord);
                screen.inputHandled(*box);
                ++answered;
                return false;
            },
            60s);
        return answered;
    }

    /// F2 on the current cell, the text typed over the cell's, Return.
    void TypeIntoCell(const std::string& text)
    {
        Keys({ "F2" });
        Settled(main); // the cell's editor shown
        screen.key("ctrl+a");
        screen.type(text);
        Keys({ "Return" });
        Settled(main);
    }

    /// The explorer's Messages branch opened (every branch above it closed): its messages below it, the
    /// first at row 0. Right opens a closed branch, and goes to the first child of an open one (a
    /// branch an earlier database of the run left open stays open).
    void OpenMessages()
    {
        Branch(3);
        Keys({ "Right" });
        Settled(main);
    }

    /// A message below the opened Messages branch selected: its signals in the list.
    void MessageRow(int row) { Click(60, 210 + 23 * row); }

    /// The first box of the program titled `title` (a dialog), once up and still; none when none comes.
    std::optional<XWindow> Box(const std::string& title, std::chrono::milliseconds timeout = 10s)
    {
        return screen.waitForStillWindow(
            program.pid(), [&](const XWindow& w) { return w.dialog && w.title == title; }, timeout);
    }

    /// The copy question of a paste answered with its first choice (Copy) and OK; false without one.
    bool CopyInQuestion()
    {
        const std::optional<XWindow> question = Box("Sigbase++");
        if (!question)
            return false;
        screen.screenshot(*question, shot + "_question");
        screen.activate(*question);
        screen.click(*question, 20, 99); // Copy, the first choice
        screen.inputHandled(*question);
        screen.click(*question, question->width - 143, question->height - 25); // OK
        return Gone(program, "Copy", 1s) || true;
    }

    /// The sheet of the list's row (0 the first) by a double click, once up and still; none when it
    /// does not come.
    std::optional<XWindow> SheetOfRow(int row, const std::string& title)
    {
        qor::testing::waitFor(
            [&] {
                Click(260, 142 + 21 * row, 2);
                return Window(program, title, 3s).has_value();
            },
            60s);
        return Dialog(title);
    }

    /// On the sheet titled `title`: `pages` pages on, the value cell of the page's first grid row typed
    /// over with `value` (F2, the text, Return), then OK (or Apply and Cancel); true once the sheet has
    /// gone.
    bool SheetCell(const std::string& title, int pages, int x, int y, const std::string& value, bool apply = false)
    {
        if (!NextPages(program, title, pages))
            return false;
        const std::optional<XWindow> sheet = Dialog(title);
        if (!sheet)
            return false;
        screen.activate(*sheet);
        screen.click(*sheet, x, y);
        Settled(*sheet);
        screen.key("F2");
        Settled(*sheet);
        screen.key("ctrl+a");
        screen.type(value);
        screen.key("Return");
        Settled(*sheet);
        screen.screenshot(*sheet, shot + "_sheet");
        if (apply) {
            screen.click(*sheet, sheet->width - 241, sheet->height - 22); // Apply
            Settled(*sheet);
            screen.click(*sheet, sheet->width - 150, sheet->height - 22); // Cancel
        } else {
            screen.click(*sheet, sheet->width - 59, sheet->height - 22); // OK
        }
        return Gone(program, title);
    }

    /// On the sheet titled `title`: `pages` pages on, the text box at (x, y) typed over with `text`, OK;
    /// true once the sheet has gone.
    bool SheetText(const std::string& title, int pages, int x, int y, const std::string& text)
    {
        if (!NextPages(program, title, pages))
            return false;
        const std::optional<XWindow> sheet = Dialog(title);
        if (!sheet)
            return false;
        screen.activate(*sheet);
        screen.click(*sheet, x, y);
        Settled(*sheet);
        screen.key("ctrl+a");
        screen.type(text);
        Settled(*sheet);
        screen.screenshot(*sheet, shot + "_sheet");
        screen.click(*sheet, sheet->width - 59, sheet->height - 22); // OK
        return Gone(program, title);
    }

    /// CopyInQuestion, a question after it (the DLC's) answered with its default, Ctrl+S.
    bool CopiedAndSaved()
    {
        if (!CopyInQuestion())
            return false;
        AnswerBoxes("Sigbase++", "Return");
        return Save();
    }

    /// Ctrl+S; true once the file differs from what it was.
    bool Save()
    {
        Keys({ "ctrl+s" });
        return qor::testing::waitFor([&] { return qor::testing::readFile(file) != source; }, 30s);
    }

    /// Ctrl+S, the provider's questions before the save ("Warning": signals of no message kept in
    /// the file's holder message, say) answered Yes; true once the file differs from what it was.
    bool SaveAgreeing()
    {
        Keys({ "ctrl+s" });
        AnswerBoxes("Warning", "alt+y");
        return qor::testing::waitFor([&] { return qor::testing::readFile(file) != source; }, 30s);
    }

    /// File > Export > Database into DBC Databases..., OK on the dialog's proposal; true once a new
    /// DBC file is in the folder and the program has settled with no box left but the export's
    /// problems (shown, then closed with Return).
    bool ExportDbc() { return ExportDbc({ "alt+f", "e", "d" }); }

    /// The same through the context menu of the list's row (0 the first): a right click, then the keys.
    bool ExportDbcOfRow(int row, const std::vector<std::string>& keys)
    {
        std::vector<std::string> none;
        return ExportDbc(none, [&] {
            screen.activate(main);
            screen.key("Escape");
            screen.click(main, 260, 142 + 21 * row, 3);
            screen.inputHandled(main);
            for (const std::string& key : keys)
                screen.key(key);
        });
    }

    /// The export dialog opened by the menu keys (or by `open`, again until it is up), then as
    /// ExportDbc.
    bool ExportDbc(const std::vector<std::string>& keys, const std::function<void()>& open = {})
    {
        std::optional<XWindow> dialog;
        if (open) {
            qor::testing::waitFor(
                [&] {
                    open();
                    return Window(program, "Export Sigbase++ data", 5s).has_value();
                },
                90s);
            dialog = Window(program, "Export Sigbase++ data");
        } else {
            dialog = MenuUntilWindow(program, main, keys, "Export Sigbase++ data", 5s);
        }
        if (!dialog)
            return false;
        Settled(*dialog);
        screen.screenshot(*dialog, shot + "_dialog");
        screen.activate(*dialog);
        screen.click(*dialog, dialog->width - 81, dialog->height - 109); // OK
        if (!Gone(program, "Export Sigbase++ data"))
            return false;
        const auto exported = [&] {
            for (const auto& entry : fs::directory_iterator(file.parent_path()))
                if (entry.path().extension() == ".dbc" && entry.path() != file
                    && entry.path().string().find(".original.") == std::string::npos)
                    return true;
            return false;
        };
        if (!qor::testing::waitFor(exported, 30s))
            return false;
        Settled(main);
        for (const XWindow& w : screen.windowsOf(program.pid()))
            if (w.dialog) {
                problems = w.title;
                Settled(w);
                screen.screenshot(w, shot + "_problems");
                screen.activate(w);
                screen.key("Escape");
            }
        return true;
    }

    /// The menu command (its keys) whose file question is titled `title`, the file `name` of the
    /// folder typed into the question's location; true once the file is there.
    bool ExportToFile(const std::vector<std::string>& keys, const std::string& title, const std::string& name)
    {
        const std::optional<XWindow> question = MenuUntilWindow(program, main, keys, title, 5s);
        if (!question)
            return false;
        const fs::path target = file.parent_path() / name;
        TypeIntoLocation(*question, target.string());
        return screen.keyUntil("Return", [&] { return fs::exists(target); }, 60s);
    }

    /// The main window made `width` wide (its height kept).
    void Widen(int width)
    {
        screen.resizeWindow(main, width, main.height);
        if (const std::optional<XWindow> now = screen.waitForStillWindow(
                program.pid(), [&](const XWindow& w) { return w.id == main.id; }, 30s))
            main = *now;
        Settled(main);
    }

    /// The list header's column edge at `fromX` dragged to `toX`.
    void DragColumnEdge(int fromX, int toX)
    {
        screen.activate(main);
        screen.drag(main, fromX, 115, toX, 115);
        Settled(main);
    }

    /// Ctrl+S once more after a save; true once the file differs from what that save wrote.
    bool SaveAgain()
    {
        const std::string saved = qor::testing::readFile(file);
        Keys({ "ctrl+s" });
        AnswerBoxes("Warning", "alt+y");
        return qor::testing::waitFor([&] { return qor::testing::readFile(file) != saved; }, 30s);
    }

    /// A drag inside the main window from one point to another, the program settled after it.
    void Drag(int fromX, int fromY, int toX, int toY)
    {
        screen.activate(main);
        // Held over the target, each move taken in before the next, until the target shows the drag
        // over it (the drag starts after a while): the drop lands where the target said it may.
        const auto around = [&] {
            const qor::testing::Picture shown = screen.pixels(main);
            std::vector<std::uint32_t> part;
            for (int y = toY - 9; y <= toY + 9; ++y)
                for (int x = 20; x < 190; ++x)
                    if (x < shown.width && y >= 0 && y < shown.height)
                        part.push_back(shown.at(x, y));
            return part;
        };
        const std::vector<std::uint32_t> before = around();
        screen.drag(main, fromX, fromY, toX, toY, [&] {
            screen.inputHandled(main);
            return around() != before;
        });
        Settled(main);
    }

    /// A picture of the main window for the row.
    void Shot(const std::string& step)
    {
        Settled(main);
        screen.screenshot(main, shot + "_" + step);
    }

    std::string Titles() { return SigbaseSteps::Titles(program); }
    void Exit() { SigbaseSteps::Exit(program); }

    SigbaseRun& program;
    XWindow main;
    fs::path file;
    std::string source;
    std::string shot;
    std::string problems; ///< the title of a box an export showed, empty for none
    using SigbaseSteps::Gone;
    using SigbaseSteps::MenuUntilWindow;
    using SigbaseSteps::Settled;
    using SigbaseSteps::TypeIntoLocation;
    using SigbaseSteps::Window;
    using SigbaseSteps::screen;
};

/// The rows of one program run: the first row's file opened at the start, each next one opened over
/// it through the program's automation server, as a script would open it.
struct CommandPart
{
    const char* name;
    std::vector<CommandRow> rows;
    const char* theme = ""; ///< GTK_THEME of the run, "" for the default

    friend void PrintTo(const CommandPart& part, std::ostream* out) { *out << part.name; }
};

class SigbaseCommands : public ::testing::TestWithParam<CommandPart>, protected editor::testing::SigbaseSteps
{
protected:
    void SetUp() override
    {
        qor::testing::freshUserFolders();
        folder = qor::testing::scratchFolder();
        editor::testing::registerProvider();
    }

    /// The row's file and its untouched copy, in a folder of the row's own.
    struct RowFiles
    {
        fs::path file;
        fs::path original;
    };
    RowFiles Prepare(const CommandRow& row)
    {
        const fs::path own = folder / row.name;
        fs::create_directories(own);
        const RowFiles files { own / (std::string(row.name) + ".dbc"), own / (std::string(row.name) + ".original.dbc") };
        const std::string text = row.text[0] == '@'
            ? qor::testing::readFile(fs::path(QOR_SHARED_TESTDATA) / (row.text + 1))
            : std::string(row.text);
        EXPECT_FALSE(text.empty()) << row.text;
        qor::testing::writeFile(files.file, text);
        qor::testing::writeFile(files.original, text);
        return files;
    }

    /// What the row wrote, read from outside.
    void CheckWritten(const CommandRow& row, const RowFiles& files)
    {
        // "*": the one new DBC file of the row's folder
        fs::path written = *row.written ? files.file.parent_path() / row.written : files.file;
        if (std::string(row.written) == "*")
            for (const auto& entry : fs::directory_iterator(files.file.parent_path()))
                if (entry.path().extension() == ".dbc" && entry.path() != files.file && entry.path() != files.original)
                    written = entry.path();
        if (row.check) {
            row.check(qor::testing::readFile(written));
            return;
        }
        const editor::testing::CommandSaveReport report
            = editor::testing::checkCommandSave(files.original, written, row.save);
        std::cout << row.name << " changes:\n";
        for (const std::string& field : report.changed)
            std::cout << "  " << field << "\n";
        std::cout << report.diff;
        for (const std::string& fault : report.faults)
            ADD_FAILURE() << fault;
    }

    /// Boxes and sheets a row left open closed with Escape, so that the next row starts on the main
    /// window alone.
    void CloseLeftOpen(SigbaseRun& program)
    {
        qor::testing::waitFor(
            [&] {
                for (const XWindow& w : screen.windowsOf(program.pid()))
                    if (w.dialog) {
                        screen.activate(w);
                        screen.key("Escape");
                        screen.inputHandled(w);
                        return false;
                    }
                return true;
            },
            30s);
    }

    fs::path folder;
};

TEST_P(SigbaseCommands, ChangeOnlyWhatTheyName)
{
    const CommandPart& part = GetParam();
    std::vector<const CommandRow*> rows;
    for (const CommandRow& row : part.rows) {
        if (*row.knownFault)
            std::cout << row.name << " skipped: " << row.knownFault << "\n";
        else
            rows.push_back(&row);
    }
    if (rows.empty())
        GTEST_SKIP() << "every row of the part shows a fault not mended yet";
    std::vector<RowFiles> files;
    for (const CommandRow* row : rows)
        files.push_back(Prepare(*row));
    std::vector<std::pair<std::string, std::string>> environment;
    if (*part.theme)
        environment.emplace_back("GTK_THEME", part.theme);
    std::vector<bool> ran(rows.size(), false);
    {
        SigbaseRun program(editor::testing::sigbaseProgram(), { files.front().file.string() }, environment);
        ASSERT_TRUE(Window(program, rows.front()->name)) << Titles(program) << program.output();
        const fs::path socket = platform::pipe::runtimeFolder() / "Sigbase" / "automation.sock";
        ASSERT_TRUE(qor::testing::waitFor([&] { return fs::exists(socket); }, 30s)) << program.output();
        automationtest::AutomationClient client(socket);
        const platform::com::AutomationReply application = client.create(u"QorSigbase.Application");
        ASSERT_EQ(application.hr, platform::com::S_OK) << platform::com::Utf8FromUtf16(application.description);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const CommandRow& row = *rows[i];
            SCOPED_TRACE(row.name);
            if (i > 0) {
                CloseLeftOpen(program);
                const platform::com::AutomationReply opened = client.method(application.result.integer,
                    u"OpenDatabase", { automationtest::wireText(platform::com::Utf16FromUtf8(files[i].file.string())) });
                if (opened.hr != platform::com::S_OK) {
                    ADD_FAILURE() << "not opened: " << platform::com::Utf8FromUtf16(opened.description);
                    continue;
                }
                client.release(opened.result.integer);
            }
            const std::optional<XWindow> main = Window(program, row.name);
            if (!main) {
                ADD_FAILURE() << "no main window of the row: " << Titles(program);
                continue;
            }
            CommandSteps steps(program, *main, files[i].file);
            steps.shot = std::string("binary_command_") + row.name;
            Settled(*main);
            if (!row.run(steps)) {
                steps.Shot("failed");
                ADD_FAILURE() << "the steps did not come through: " << Titles(program);
                continue;
            }
            steps.Shot("done");
            ran[i] = true;
        }
        CloseLeftOpen(program);
        Exit(program);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i]->name);
        if (ran[i])
            CheckWritten(*rows[i], files[i]);
    }
}

// BU_ declares N1 only; M1 is the only message naming N2 (its sender) and N3 (a receiver); N4 is named
// by M2's signal alone.
constexpr char kUndeclaredNodes[] = "VERSION \"\"\n\n\nNS_ :\n\nBS_:\n\nBU_: N1\n\n\n"
                                    "BO_ 100 M1: 8 N2\n"
                                    " SG_ S1 : 0|8@1+ (1,0) [0|255] \"\" N3\n\n"
                                    "BO_ 200 M2: 8 N1\n"
                                    " SG_ S2 : 0|8@1+ (1,0) [0|255] \"\" N4\n\n"
                                    "CM_ BO_ 100 \"the first\";\n"
                                    "CM_ SG_ 200 S2 \"kept\";\n";

// Two messages of N1 with signals that N2 and N3 receive; a comment, an attribute value and value
// descriptions on A, a node attribute on N2.
constexpr char kTwoMessages[] = "VERSION \"\"\n\n\nNS_ :\n\nBS_:\n\nBU_: N1 N2 N3\n\n\n"
                                "BO_ 100 M1: 8 N1\n"
                                " SG_ A : 0|8@1+ (1,0) [0|255] \"\" N2,N3\n"
                                " SG_ B : 8|8@1+ (0.5,0) [0|127.5] \"km/h\" N3\n\n"
                                "BO_ 200 M2: 8 N1\n"
                                " SG_ C : 0|16@1+ (1,0) [0|65535] \"\" N2\n\n"
                                "CM_ BO_ 100 \"first\";\n"
                                "CM_ SG_ 100 A \"the a\";\n"
                                "CM_ BU_ N2 \"second node\";\n"
                                "BA_DEF_ SG_  \"Xlevel\" INT 0 9;\n"
                                "BA_DEF_ BO_  \"Xcycle\" INT 0 1000;\n"
                                "BA_DEF_ BU_  \"Xaddress\" INT 0 255;\n"
                                "BA_DEF_DEF_  \"Xlevel\" 0;\n"
                                "BA_DEF_DEF_  \"Xcycle\" 0;\n"
                                "BA_DEF_DEF_  \"Xaddress\" 0;\n"
                                "BA_ \"Xcycle\" BO_ 100 50;\n"
                                "BA_ \"Xlevel\" SG_ 100 A 3;\n"
                                "BA_ \"Xaddress\" BU_ N2 7;\n"
                                "VAL_ 100 A 0 \"off\" 1 \"on\" ;\n";

/// The explorer's first-level branch `branch` selected, the list's row `row` deleted with Delete and
/// the questions answered Yes.
void DeleteListRow(CommandSteps& s, int branch, int row)
{
    s.Branch(branch);
    s.ListRow(row);
    s.Shot("selected");
    s.Keys({ "Delete" });
    s.AnswerBoxes("Sigbase++", "alt+y");
}

/// DeleteListRow, then Ctrl+S with the provider's questions answered Yes.
std::function<bool(CommandSteps&)> Deleted(int branch, int row)
{
    return [branch, row](CommandSteps& s) {
        DeleteListRow(s, branch, row);
        return s.SaveAgreeing();
    };
}

const CommandRow kDeletes[] = {
    { "delete_signal", kTwoMessages, Deleted(4, 0), "",
        { { "A" }, { "^frame 100 signal A$", "^frame 100 signal order$" }, { "^frame 100 signal A$" } } },
    // Deleted and saved, then undone past the save and saved again: the file as it was, byte for byte.
    { "delete_undone_past_the_save",
        kTwoMessages,
        [](CommandSteps& s) {
            DeleteListRow(s, 4, 0);
            if (!s.Save())
                return false;
            s.Keys({ "ctrl+z" });
            s.AnswerBoxes("Sigbase++", "Return");
            s.Shot("undone");
            return s.SaveAgain();
        },
        "", {}, {},
        "the undo puts the signal last in its message and its receivers in another order (A after B, N3,N2)" },
    // Its receptions go from A and C (C, received by N2 alone, is received by the dummy node).
    { "delete_node", kTwoMessages, Deleted(2, 1), "",
        { { "N2", "Korvid__XXX", "BU_", "A", "C" }, { "^ecus$", "^ecu (N2|Korvid__XXX)$", "^frame \\d+ signal [AC] receivers$" },
            { "^ecu N2$" } } },
    { "delete_message", kUndeclaredNodes, Deleted(3, 0), "",
        // S1 is kept as a signal of no message, in the file's holder message, as the save asks first.
        { { "M1", "100", "S1", "N2", "N3", "KORVID__INDEPENDENT_SIG_MSG", "3221225472" },
            { "^frame 100( |$)", "^frame 0x( |$)", "^ecus$", "^ecu (N2|N3|Korvid__XXX)$" }, { "^frame 100$" },
            false } },
};

// S1 names A twice, S3 has no receiver: the file writes the dummy node in a word of its own.
constexpr char kTwiceReceived[] = "VERSION \"\"\n\n\nNS_ :\n\nBS_:\n\nBU_: A B C\n\n\n"
                                  "BO_ 1 M1: 8 C\n"
                                  " SG_ S1 : 0|8@1+ (1,0) [0|255] \"\" A,B,A\n"
                                  " SG_ S2 : 8|8@1+ (1,0) [0|255] \"\" B\n"
                                  " SG_ S3 : 16|8@1+ (1,0) [0|255] \"\" Zeta__XXX\n\n"
                                  "BO_ 2 M2: 8 C\n"
                                  " SG_ S4 : 0|8@1+ (1,0) [0|255] \"\" A,B\n";

// Numbers of more digits than the lists show.
constexpr char kFineNumbers[] = "VERSION \"\"\n\n\nNS_ :\n\nBS_:\n\nBU_: A B\n\n\n"
                                "BO_ 1 M1: 8 A\n"
                                " SG_ Fine : 0|16@1- (0.0048828125,-0.30000000000000004) [-160.0048828125|159.99999999999997] \"\" B\n";

// N1 sends M1 and receives S3 of M3; M2 goes between N2 and N3 alone.
constexpr char kThreeNodes[] = "VERSION \"\"\n\n\nNS_ :\n\nBS_:\n\nBU_: N1 N2 N3\n\n\n"
                               "BO_ 1 M1: 8 N1\n"
                               " SG_ S1 : 0|8@1+ (1,0) [0|255] \"\" N2\n\n"
                               "BO_ 2 M2: 8 N2\n"
                               " SG_ S2 : 0|8@1+ (1,0) [0|255] \"\" N3\n\n"
                               "BO_ 3 M3: 8 N3\n"
                               " SG_ S3 : 0|8@1+ (1,0) [0|255] \"\" N1\n"
                               " SG_ S4 : 8|8@1+ (1,0) [0|255] \"\" N2\n";

/// Whether each text is in the written file.
std::function<void(const std::string&)> Holds(std::vector<std::string> texts)
{
    return [texts](const std::string& written) {
        for (const std::string& text : texts)
            EXPECT_NE(written.find(text), std::string::npos) << text << "\n" << written;
    };
}

/// Whether each text is in the written file and none of `absent`.
std::function<void(const std::string&)> HoldsNot(std::vector<std::string> texts, std::vector<std::string> absent)
{
    return [texts, absent](const std::string& written) {
        Holds(texts)(written);
        for (const std::string& text : absent)
            EXPECT_EQ(written.find(text), std::string::npos) << text << "\n" << written;
    };
}

const CommandRow kExports[] = {
    // The ECUs branch, N1's context menu, Export > Into DBC Databases...: its network with the
    // messages N1 sends and what it receives of the others.
    { "export_ecu_networks",
        kThreeNodes,
        [](CommandSteps& s) {
            s.Branch(1);
            return s.ExportDbcOfRow(0, { "x", "d" });
        },
        "*", {},
        HoldsNot({ "BO_ 1 M1: 8 N1", "BO_ 3 M3: 8 ", " SG_ S3 : " }, { "M2", "S2", "S4", "BO_ 2 " }) },
    { "export_csv_signals",
        kFineNumbers,
        [](CommandSteps& s) {
            s.Branch(4);
            return s.ExportToFile({ "alt+f", "e", "c" }, "Export Object List Under", "signals.csv");
        },
        "signals.csv", {},
        Holds({ ";0.0048828125;", ";-0.30000000000000004;", ";-160.0048828125;", ";159.99999999999997;" }) },
    { "export_xml_network",
        kFineNumbers,
        [](CommandSteps& s) {
            return s.ExportToFile({ "alt+f", "e", "x" }, "Export Network Under", "network.xml");
        },
        "network.xml", {},
        Holds({ "<Factor>0.0048828125</Factor>", "<Offset>-0.30000000000000004</Offset>",
            "<Minimum>-160.0048828125</Minimum>", "<Maximum>159.99999999999997</Maximum>" }) },
    { "export_dbc_twice_received",
        kTwiceReceived,
        [](CommandSteps& s) {
            const bool exported = s.ExportDbc();
            EXPECT_EQ(s.problems, "") << "a box after the export";
            return exported;
        },
        "*",
        // The receiver named twice is written once; the export adds the database's name.
        { {}, { "^frame 1 signal S1 receivers$", "^attributes$", "^global_defines DBName$" }, {}, true, false } },
};

// A message of a J1939 network, renamed in the Messages list: only its BO_ line changes, the other
// message keeps its statements (a J1939 message without a frame format of its own among them).
/// The explorer's first-level branch `branch`, the list's row `row`, its cell `rights` columns right of
/// its name typed over with `value`, a question after it answered with its default, Ctrl+S.
std::function<bool(CommandSteps&)> ListCell(int branch, int row, int rights, std::string value)
{
    return [branch, row, rights, value](CommandSteps& s) {
        s.Branch(branch);
        s.ListRow(row);
        s.Keys({ "Escape" });
        for (int i = 0; i < rights; ++i)
            s.Keys({ "Right" });
        s.TypeIntoCell(value);
        s.AnswerBoxes("Sigbase++", "Return");
        return s.Save();
    };
}

/// B's cell in the Signals list.
std::function<bool(CommandSteps&)> SignalCell(int rights, std::string value)
{
    return ListCell(4, 1, rights, std::move(value));
}

const CommandRow kListEdits[] = {
    { "signal_length", kTwoMessages, SignalCell(1, "4"), "",
        { { "B" }, { "^frame 100 signal B (size|min|max)$" }, { "^frame 100 signal B size$" } } },
    { "signal_initial_value", kTwoMessages, SignalCell(4, "6"), "",
        { { "B", "GenSigStartValue" },
            { "^frame 100 signal B (initial|attributes)$", "^signal_defines GenSigStartValue$" },
            { "^frame 100 signal B initial$" } } },
    // The independent reader gives the initial value scaled: the offset moves it.
    { "signal_offset", kTwoMessages, SignalCell(6, "-10"), "",
        { { "B" }, { "^frame 100 signal B (offset|min|max|initial)$" }, { "^frame 100 signal B offset$" } } },
    { "signal_minimum", kTwoMessages, SignalCell(7, "5"), "",
        { { "B" }, { "^frame 100 signal B min$" }, { "^frame 100 signal B min$" } } },
    { "signal_maximum", kTwoMessages, SignalCell(8, "100"), "",
        { { "B" }, { "^frame 100 signal B max$" }, { "^frame 100 signal B max$" } } },
    { "signal_unit", kTwoMessages, SignalCell(9, "m/s"), "",
        { { "B" }, { "^frame 100 signal B unit$" }, { "^frame 100 signal B unit$" } } },
    { "signal_comment", kTwoMessages, SignalCell(11, "the speed"), "",
        { { "B" }, { "^frame 100 signal B comment$" }, { "^frame 100 signal B comment$" } } },
    { "node_renamed", kTwoMessages, ListCell(2, 1, 0, "Dash"), "",
        { { "N2", "Dash" }, { "^ecus$", "^ecu (N2|Dash)$", "^frame \\d+ signal [AC] receivers$" },
            { "^ecu Dash$" } } },
    { "message_dlc", kTwoMessages, ListCell(3, 0, 3, "2"), "",
        { { "M1" }, { "^frame 100 size$" }, { "^frame 100 size$" } } },
    { "message_identifier", kTwoMessages, ListCell(3, 0, 1, "0x12C"), "",
        { { "100", "300" }, { "^frame (100|300)( |$)" }, { "^frame 300$" } } },
    { "signal_factor", kTwoMessages, SignalCell(5, "0.25"), "",
        { { "B" }, { "^frame 100 signal B (factor|min|max)$" }, { "^frame 100 signal B factor$" } } },
    { "message_comment", kTwoMessages, ListCell(3, 1, 7, "the second"), "",
        { { "200" }, { "^frame 200 comment$" }, { "^frame 200 comment$" } } },
    { "j1939_message_renamed", "@dbc/cantools/j1939.dbc", ListCell(3, 0, 0, "Renamed_Message"), "",
        { { "Message1", "Renamed_Message" }, { "^frame 355729921x name$" }, { "^frame 355729921x name$" } } },
};

/// The explorer's first-level branch `row`, its menu's New, OK on the new object's sheet (its title
/// starts with `title`), Ctrl+S.
std::function<bool(CommandSteps&)> NewObject(int row, std::string title)
{
    return [row, title](CommandSteps& s) {
        s.Branch(row);
        std::optional<XWindow> sheet;
        qor::testing::waitFor(
            [&] {
                // the branch's own menu by a right click, its New
                s.screen.activate(s.main);
                s.screen.click(s.main, 80, 118 + 23 * row, 3);
                s.screen.inputHandled(s.main);
                s.screen.key("n");
                sheet = s.Dialog(title, 3s);
                return sheet.has_value();
            },
            60s);
        if (!sheet)
            return false;
        s.screen.screenshot(*sheet, s.shot + "_sheet");
        s.screen.activate(*sheet);
        s.screen.click(*sheet, sheet->width - 59, sheet->height - 22); // OK
        if (!s.Gone(s.program, title))
            return false;
        return s.SaveAgreeing();
    };
}

// A database to import: a message M9 of its own sent by N1, a node N4 receiving it.
constexpr char kImported[] = "VERSION \"\"\n\n\nNS_ :\n\nBS_:\n\nBU_: N1 N4\n\n\n"
                             "BO_ 900 M9: 4 N1\n"
                             " SG_ Z : 0|8@1+ (1,0) [0|255] \"\" N4\n";

/// File > Import Database... of a file written beside the open one with `text`, the import dialog's
/// options clicked at `clicks` (none: its defaults), OK, the results closed with Return, Ctrl+S.
std::function<bool(CommandSteps&)> ImportDatabase(std::string text, std::vector<std::pair<int, int>> clicks = {})
{
    return [text, clicks](CommandSteps& s) {
        const fs::path other = s.file.parent_path() / "imported.dbc";
        qor::testing::writeFile(other, text);
        // "i" marks Import Database... and Plug-Ins: the first press the first.
        const std::optional<XWindow> files
            = s.MenuUntilWindow(s.program, s.main, { "alt+f", "i", "Return" }, "Import Database", 10s);
        if (!files)
            return false;
        s.TypeIntoLocation(*files, other.string());
        const auto dialog = [&] { return s.Window(s.program, "Import Sigbase++ Data", 1s).has_value(); };
        if (!s.screen.keyUntil("Return", dialog, 60s))
            return false;
        const std::optional<XWindow> import = s.Dialog("Import Sigbase++ Data");
        if (!import)
            return false;
        s.screen.activate(*import);
        for (const auto& [x, y] : clicks) {
            s.screen.click(*import, x, y);
            s.screen.inputHandled(*import);
        }
        s.Settled(*import);
        s.screen.screenshot(*import, s.shot + "_dialog");
        s.screen.click(*import, 603, 29); // OK
        // the results over the dialog (and a question that may come first) answered with their
        // defaults; the dialog goes with them
        const bool answered = qor::testing::waitFor(
            [&] {
                s.Settled(s.main);
                bool any = false;
                for (const XWindow& w : s.screen.windowsOf(s.program.pid()))
                    if (w.dialog && w.title != "Import Sigbase++ Data") {
                        s.Settled(w);
                        s.screen.screenshot(w, s.shot + "_results");
                        s.screen.activate(w);
                        s.screen.key("Return");
                        s.screen.inputHandled(w);
                        any = true;
                    }
                return !any && !s.Window(s.program, "Import Sigbase++ Data", 0ms);
            },
            60s);
        if (!answered)
            return false;
        return s.SaveAgreeing();
    };
}

/// View > Attribute Definitions (its list in a tab of its own), Xcycle's cell `rights` columns right of
/// its name typed over with `value`, a question after it answered with its default, Ctrl+S.
std::function<bool(CommandSteps&)> DefinitionCell(int rights, std::string value)
{
    return [rights, value](CommandSteps& s) {
        s.Keys({ "Escape", "alt+v", "a" });
        s.Settled(s.main);
        s.ListRow(1);
        s.Keys({ "Escape" });
        for (int i = 0; i < rights; ++i)
            s.Keys({ "Right" });
        s.TypeIntoCell(value);
        s.AnswerBoxes("Sigbase++", "Return");
        return s.Save();
    };
}

// A value table beside two messages.
constexpr char kValueTable[] = "VERSION \"\"\n\n\nNS_ :\n\nBS_:\n\nBU_: N1 N2\n\n"
                               "VAL_TABLE_ Gears 2 \"Drive\" 1 \"Reverse\" 0 \"Neutral\" ;\n\n\n"
                               "BO_ 100 M1: 8 N1\n"
                               " SG_ A : 0|8@1+ (1,0) [0|255] \"\" N2\n";

/// View > Value Tables ("v" marks Vehicles first), its first row selected.
void ValueTables(CommandSteps& s)
{
    s.Keys({ "Escape", "alt+v", "v", "v", "Return" });
    s.Settled(s.main);
    s.Click(100, 142);
}

const CommandRow kValueTables[] = {
    { "value_table_renamed", kValueTable,
        [](CommandSteps& s) {
            ValueTables(s);
            s.Keys({ "Escape" });
            s.TypeIntoCell("Speeds");
            return s.Save();
        },
        "", { { "Gears", "Speeds" }, { "^value tables (Gears|Speeds)$" }, { "^value tables Speeds$" } } },
    { "value_table_deleted", kValueTable,
        [](CommandSteps& s) {
            ValueTables(s);
            s.Keys({ "Delete" });
            s.AnswerBoxes("Sigbase++", "Return");
            return s.Save();
        },
        "", { { "Gears" }, { "^value tables Gears$" }, { "^value tables Gears$" } } },
};

// Two environment variables beside a message; Heater has a comment.
constexpr char kTwoVariables[] = "VERSION \"\"\n\n\nNS_ :\n\nBS_:\n\nBU_: N1 N2\n\n\n"
                            "BO_ 100 M1: 8 N1\n"
                            " SG_ A : 0|8@1+ (1,0) [0|255] \"\" N2\n\n"
                            "EV_ Heater: 0 [0|1] \"\" 0 1 DUMMY_NODE_KORVID0 N1;\n\n"
                            "EV_ Wiper: 1 [0|10] \"\" 0 2 DUMMY_NODE_KORVID0 N2;\n\n"
                            "CM_ EV_ Heater \"the heater\";\n";

/// View > Environment Variables, the list's row `row` selected.
void EnvVarRow(CommandSteps& s, int row)
{
    s.Keys({ "Escape", "alt+v", "e" });
    s.Settled(s.main);
    s.Shot("variables");
    s.Click(100, 142 + 21 * row);
}

const CommandRow kEnvVars[] = {
    { "env_var_renamed", kTwoVariables,
        [](CommandSteps& s) {
            EnvVarRow(s, 0);
            s.Keys({ "Escape" });
            s.TypeIntoCell("Blower");
            return s.Save();
        },
        "", { { "Heater", "Blower" }, { "^env vars (Heater|Blower)$" }, { "^env vars Blower$" } } },
    { "env_var_deleted", kTwoVariables,
        [](CommandSteps& s) {
            EnvVarRow(s, 1);
            s.Keys({ "Delete" });
            s.AnswerBoxes("Sigbase++", "alt+y");
            return s.Save();
        },
        "", { { "Wiper" }, { "^env vars Wiper$" }, { "^env vars Wiper$" } } },
};

const CommandRow kDefinitions[] = {
    { "definition_default", kTwoMessages, DefinitionCell(4, "100"), "",
        { { "Xcycle" }, { "^frame_defines Xcycle default$" }, { "^frame_defines Xcycle default$" } } },
    { "definition_maximum", kTwoMessages, DefinitionCell(3, "2000"), "",
        { { "Xcycle" }, { "^frame_defines Xcycle definition$" }, { "^frame_defines Xcycle definition$" } } },
    // The definition goes with its default and the value M1 gave it.
    { "definition_deleted", kTwoMessages,
        [](CommandSteps& s) {
            s.Keys({ "Escape", "alt+v", "a" });
            s.Settled(s.main);
            s.ListRow(1);
            s.Keys({ "Delete" });
            s.AnswerBoxes("Sigbase++", "Return"); // OK: the values go with it
            return s.Save();
        },
        "", { { "Xcycle" }, { "^frame_defines Xcycle$", "^frame 100 attributes$" }, { "^frame_defines Xcycle$" } } },
};

const CommandRow kImports[] = {
    // M9 and N4 come over; N1 is replaced by the imported N1 (Replace Objects is on).
    { "import_database", kTwoMessages, ImportDatabase(kImported), "",
        { { "M9", "900", "Z", "N4", "BU_" }, { "^frame 900( |$)", "^ecus$", "^ecu N4$" }, { "^frame 900$", "^ecu N4$" } } },
    // Unselect All, then Messages and Signals: M9 comes over without N4.
    { "import_messages_only", kTwoMessages, ImportDatabase(kImported, { { 98, 265 }, { 40, 203 }, { 40, 229 } }), "",
        { { "M9", "900", "Z", "Korvid__XXX" }, { "^frame 900( |$)", "^ecus$", "^ecu Korvid__XXX$" }, { "^frame 900$" } } },
};

const CommandRow kNew[] = {
    // New_Message_3 with identifier 0, sent by no node (the dummy node).
    { "new_message", kTwoMessages, NewObject(3, "Message '"), "",
        { { "New_Message_3", "Korvid__XXX" }, { "^frame 0$", "^ecus$", "^ecu Korvid__XXX$" }, { "^frame 0$" } } },
    { "new_node", kTwoMessages, NewObject(2, "Node '"), "", { { "BU_" }, { "^ecus$", "^ecu \\w+$" }, { "^ecus$" } } },
};

const CommandRow kSheets[] = {
    // M1's sheet, its Attributes page: Xcycle's value 50 typed over with 60, OK.
    { "message_sheet_attribute",
        kTwoMessages,
        [](CommandSteps& s) {
            s.Branch(3);
            if (!s.SheetOfRow(0, "Message 'M1'"))
                return false;
            return s.SheetCell("Message 'M1'", 5, 240, 139, "60") && s.Save();
        },
        "",
        { { "Xcycle" }, { "^frame 100 attributes$" }, { "^frame 100 attributes$" } } },
    // The same value taken by Apply, then Cancel: the applied value stays.
    { "message_sheet_apply_then_cancel",
        kTwoMessages,
        [](CommandSteps& s) {
            s.Branch(3);
            if (!s.SheetOfRow(0, "Message 'M1'"))
                return false;
            return s.SheetCell("Message 'M1'", 5, 240, 139, "60", true) && s.Save();
        },
        "",
        { { "Xcycle" }, { "^frame 100 attributes$" }, { "^frame 100 attributes$" } } },
    // B's sheet from the Signals list: the unit typed over on its Definition page.
    { "signal_sheet_unit",
        kTwoMessages,
        [](CommandSteps& s) {
            s.Branch(4);
            if (!s.SheetOfRow(1, "Signal 'B'"))
                return false;
            return s.SheetText("Signal 'B'", 0, 410, 108, "mph") && s.Save();
        },
        "",
        { { "B" }, { "^frame 100 signal B unit$" }, { "^frame 100 signal B unit$" } } },
    // B's Comment page.
    { "signal_sheet_comment",
        kTwoMessages,
        [](CommandSteps& s) {
            s.Branch(4);
            if (!s.SheetOfRow(1, "Signal 'B'"))
                return false;
            return s.SheetText("Signal 'B'", 5, 330, 200, "the speed") && s.Save();
        },
        "",
        { { "B" }, { "^frame 100 signal B comment$" }, { "^frame 100 signal B comment$" } } },
    // N2's sheet from the Network nodes list: its name typed over.
    { "node_sheet_name",
        kTwoMessages,
        [](CommandSteps& s) {
            s.Branch(2);
            if (!s.SheetOfRow(1, "Node 'N2'"))
                return false;
            return s.SheetText("Node 'N2'", 0, 376, 85, "Dash") && s.Save();
        },
        "",
        { { "N2", "Dash" }, { "^ecus$", "^ecu (N2|Dash)$", "^frame \\d+ signal [AC] receivers$" },
            { "^ecu Dash$" } } },
    // M1's Comment page, its text typed over.
    { "message_sheet_comment",
        kTwoMessages,
        [](CommandSteps& s) {
            s.Branch(3);
            if (!s.SheetOfRow(0, "Message 'M1'"))
                return false;
            return s.SheetText("Message 'M1'", 6, 330, 200, "the first message") && s.Save();
        },
        "",
        { { "100" }, { "^frame 100 comment$" }, { "^frame 100 comment$" } } },
};

// Two message attributes of M1 and two network attributes outside their definitions.
constexpr char kOutOfRange[] = "VERSION \"\"\n\n\nNS_ :\n\nBS_:\n\nBU_: N1 N2\n\n\n"
                               "BO_ 100 M1: 8 N1\n"
                               " SG_ A : 0|8@1+ (1,0) [0|255] \"\" N2\n\n"
                               "BA_DEF_ BO_  \"Xcount\" INT 0 10;\n"
                               "BA_DEF_ BO_  \"Xlimit\" INT 0 10;\n"
                               "BA_DEF_  \"Zversion\" FLOAT 0.01 99.99;\n"
                               "BA_DEF_  \"Zrelease\" FLOAT 0.01 99.99;\n"
                               "BA_DEF_DEF_  \"Xcount\" 0;\n"
                               "BA_DEF_DEF_  \"Xlimit\" 0;\n"
                               "BA_DEF_DEF_  \"Zversion\" 1;\n"
                               "BA_DEF_DEF_  \"Zrelease\" 1;\n"
                               "BA_ \"Zversion\" 0;\n"
                               "BA_ \"Zrelease\" 0;\n"
                               "BA_ \"Xcount\" BO_ 100 20;\n"
                               "BA_ \"Xlimit\" BO_ 100 30;\n";

/// Edit > Consistency Check on the file: its findings shown, nothing changed.
bool ConsistencyCheck(CommandSteps& s)
{
    s.Keys({ "Escape", "alt+e", "k" });
    // The Note column as wide as the window leaves it: every finding readable.
    s.Widen(1280);
    s.DragColumnEdge(350, 210); // Type Of Object
    s.DragColumnEdge(460, 360); // Name
    s.DragColumnEdge(510, s.main.width - 10); // Note
    s.Shot("check");
    return true;
}

const CommandRow kChecks[] = {
    { "consistency_check_light", kOutOfRange, ConsistencyCheck, "", { {}, {}, {}, false } },
    { "consistency_check_dark", kOutOfRange, ConsistencyCheck, "", { {}, {}, {}, false } },
};

const CommandRow kJ1939[] = {
    // Message1 of Node1 dragged from the Messages list onto Node2 in the tree: the plug-in's
    // assignment question, its first choice taken with OK.
    { "j1939_message_assigned_to_another_node",
        "@dbc/cantools/j1939.dbc",
        [](CommandSteps& s) {
            s.Branch(3);
            s.Click(16, 164); // Network nodes opened: Node1, Node2 below it
            s.Shot("nodes");
            s.ListRow(0);
            s.Keys({ "ctrl+c" });
            s.Click(90, 210);
            s.Keys({ "ctrl+v" });
            const std::optional<XWindow> question = s.Dialog("Assign J1939 Tx Message");
            if (!question)
                return false;
            s.screen.screenshot(*question, s.shot + "_question");
            s.screen.activate(*question);
            s.screen.click(*question, question->width - 65, question->height - 28); // OK
            if (!s.Gone(s.program, "Assign J1939 Tx Message"))
                return false;
            s.AnswerBoxes("Sigbase++", "Return");
            return s.Save();
        },
        // A copy of Message1 for Node2, Message1_Node2, with Node2's address in its identifier.
        "", { { "Message1_Node2", "2503278082", "Signal1" }, { "^frame 355794434x( |$)" }, { "^frame 355794434x$" } } },
};

/// The list's row `row` of the first-level branch `branch` copied and pasted into the same list, a
/// question after it answered with its default, Ctrl+S.
std::function<bool(CommandSteps&)> CopiedInItsList(int branch, int row)
{
    return [branch, row](CommandSteps& s) {
        s.Branch(branch);
        s.ListRow(row);
        s.Keys({ "ctrl+c", "ctrl+v" });
        s.Shot("pasted");
        s.AnswerBoxes("Sigbase++", "Return");
        return s.SaveAgreeing();
    };
}

const CommandRow kDrags[] = {
    // A, in M1's list, dragged onto M2 in the tree, Copy in the question: as the paste does.
    { "signal_dragged_onto_another_message",
        kTwoMessages,
        [](CommandSteps& s) {
            s.OpenMessages();
            s.MessageRow(0);
            s.Drag(260, 142, 60, 233);
            s.Shot("dropped");
            return s.CopiedAndSaved();
        },
        "",
        { { "200", "A" }, { "^frame 200 signal A$", "^frame 200 signal order$" }, { "^frame 200 signal A$" } } },
};

const CommandRow kCopies[] = {
    // N2 copied in the Network nodes list: a node of its own with N2's comment, attribute value and
    // receptions (it receives A and C beside N2).
    { "node_copied", kTwoMessages, CopiedInItsList(2, 1), "",
        { { "BU_", "N2_Copy_1", "A", "C" }, { "^ecus$", "^ecu N2_Copy_1$", "^frame \\d+ signal [AC] receivers$" },
            { "^ecu N2_Copy_1$", "^frame 100 signal A receivers$", "^frame 200 signal C receivers$" } } },
    // A into M2 beside C: a copy of A's statements for message 200 (its receivers, comment, attribute
    // value and value descriptions with it); M1 keeps its own.
    { "signal_copied_into_another_message",
        kTwoMessages,
        [](CommandSteps& s) {
            s.OpenMessages();
            s.MessageRow(0);
            s.ListRow(0);
            s.Keys({ "ctrl+c" });
            s.MessageRow(1);
            s.ListRow(0);
            s.Keys({ "ctrl+v" });
            return s.CopiedAndSaved();
        },
        "",
        { { "200", "A" }, { "^frame 200 signal A$", "^frame 200 signal order$" }, { "^frame 200 signal A$" } } },
    // The copy of M1, M1_Copy_1, has M1's identifier and no sender: given an identifier of its own
    // in the list, it is saved with M1's signals, their statements and M1's attribute value.
    { "message_copied",
        kTwoMessages,
        [](CommandSteps& s) {
            s.Branch(3);
            s.ListRow(0);
            s.Keys({ "ctrl+c", "ctrl+v" });
            s.Shot("pasted");
            s.AnswerBoxes("Sigbase++", "Return");
            s.ListRow(2);
            s.Keys({ "Escape", "Right" });
            s.TypeIntoCell("0x12C");
            s.Shot("identifier");
            const bool saved = s.Save();
            s.Shot("saved");
            return saved;
        },
        "",
        { { "M1_Copy_1", "300", "Korvid__XXX", "A", "B" }, { "^frame 300( |$)", "^ecus$", "^ecu Korvid__XXX$" },
            { "^frame 300$" } } },
};

/// The rows in parts of a few minutes at most.
std::vector<CommandPart> Parts()
{
    const auto rows = [](const auto& table) { return std::vector<CommandRow>(std::begin(table), std::end(table)); };
    std::vector<CommandRow> edits = rows(kListEdits);
    const std::size_t half = edits.size() / 2;
    return {
        { "deletes", rows(kDeletes) },
        { "exports", rows(kExports) },
        { "list_edits_1", std::vector<CommandRow>(edits.begin(), edits.begin() + static_cast<std::ptrdiff_t>(half)) },
        { "list_edits_2", std::vector<CommandRow>(edits.begin() + static_cast<std::ptrdiff_t>(half), edits.end()) },
        { "copies_and_drags", [&] {
             std::vector<CommandRow> all = rows(kCopies);
             for (const CommandRow& row : kDrags)
                 all.push_back(row);
             return all;
         }() },
        { "sheets_and_new_objects", [&] {
             std::vector<CommandRow> all = rows(kSheets);
             for (const CommandRow& row : kNew)
                 all.push_back(row);
             return all;
         }() },
        { "imports", rows(kImports) },
        { "definitions", rows(kDefinitions) },
        { "value_tables", rows(kValueTables) },
        { "environment_variables", rows(kEnvVars) },
        { "j1939", rows(kJ1939) },
        { "check_light", { kChecks[0] }, "Adwaita" },
        { "check_dark", { kChecks[1] }, "Adwaita:dark" },
    };
}

INSTANTIATE_TEST_SUITE_P(CommandParts, SigbaseCommands, ::testing::ValuesIn(Parts()),
    [](const ::testing::TestParamInfo<CommandPart>& info) { return std::string(info.param.name); });

} // namespace
