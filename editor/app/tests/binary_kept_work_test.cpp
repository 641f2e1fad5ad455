// The system's end request (SIGTERM) to the built editor and the work it keeps: the program ends at
// once whether or not a window event follows; a database's unsaved changes go into the settings
// folder's kept work, never over a file of the user's beside the database; the next start, or the
// next open of the file, offers them back, and Ctrl+S then puts them into the file.
#include "editor/app/tests/binary_run_steps.h"
#include "editor/app/tests/sigbase_run.h"

#include "platform/files/kept_work.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using editor::testing::contentsOf;
using editor::testing::SigbaseRun;
using platform::files::KeptPiece;
using platform::files::KeptWorkFolder;
using qor::testing::XWindow;
using namespace std::chrono_literals;

KeptWorkFolder KeptWork()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    return KeptWorkFolder(fs::path(data ? data : "") / "Korvid" / "Sigbase++ 3.1" / "Kept work");
}

/// The names of the files in the folder.
/// The themes a run is shown in, each with the environment that gives it.
struct ThemeRun
{
    const char* name;
    std::vector<std::pair<std::string, std::string>> env;
};
std::vector<ThemeRun> ThemeRuns()
{
    return { { "light", {} }, { "dark", { { "GTK_THEME", "Adwaita:dark" } } } };
}

std::set<std::string> NamesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class SigbaseKeptWork : public editor::testing::SigbaseSampleTest
{
protected:
    /// SIGTERM: the program must end by itself, with status 0.
    void Terminate(SigbaseRun& program)
    {
        ASSERT_EQ(::kill(program.pid(), SIGTERM), 0);
        const std::optional<int> status = program.waitForExit(30s);
        ASSERT_TRUE(status) << "the program runs on after the end request; " << Titles(program);
        EXPECT_EQ(*status, 0) << program.output();
    }

    /// A new signal through its sheet and OK: the database then shows itself modified.
    void AddSignal(SigbaseRun& program, const XWindow& main)
    {
        ASSERT_TRUE(NewSignalSheet(program, main)) << Titles(program);
        screen.key("Return");
        // the title shows the change from the sheet's start: the end comes once OK has taken it
        ASSERT_TRUE(Gone(program, "Signal '")) << Titles(program);
        ASSERT_TRUE(TitledModified(program, "socialledge")) << Titles(program);
    }

    /// The first window of the program that is no main window: a box.
    std::optional<XWindow> Box(SigbaseRun& program)
    {
        return screen.waitForWindow(program.pid(), [](const XWindow& w) { return w.dialog; }, 60s);
    }

    /// Yes in the kept-work box: the main window once its title shows the database modified.
    std::optional<XWindow> TakeKeptWork(SigbaseRun& program, const XWindow& box)
    {
        screen.activate(box);
        screen.key("Return"); // Yes
        std::optional<XWindow> main;
        const bool modified = qor::testing::waitFor(
            [&] {
                main = Window(program, "socialledge", 2s);
                return main && main->title.ends_with(" *");
            },
            60s);
        return modified ? main : std::nullopt;
    }
};

// Nothing is sent to the program's windows after the signal: it ends by itself, with or without a
// database open.
TEST_F(SigbaseKeptWork, TheEndRequestEndsTheProgramWithoutAWindowEvent)
{
    const struct
    {
        const char* name;
        std::vector<std::string> args;
        const char* title;
    } cases[] = { { "no database", {}, "Sigbase++" }, { "a database", { original.string() }, "socialledge" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SigbaseRun program(SIGBASE_PROGRAM, c.args);
        ASSERT_TRUE(Window(program, c.title)) << Titles(program) << program.output();
        Terminate(program);
    }
    EXPECT_EQ(contentsOf(original), source);
    EXPECT_TRUE(KeptWork().pieces().empty());
}

// A file named as a backup lies beside the database: the end keeps the new signal in the settings
// folder and leaves that file alone. The next run offers the kept changes, at the open of the file
// or, started without one, at its start; Yes opens them in the file's name, modified, the file
// unchanged until Ctrl+S writes them into it, after which no kept work is left.
TEST_F(SigbaseKeptWork, TheEndKeepsTheWorkApartFromTheUsersFilesAndTheNextRunOffersIt)
{
    const fs::path notes = fs::path(original).replace_extension(".bak");
    const struct
    {
        const char* name;
        std::vector<std::string> nextArgs;
    } cases[] = { { "offered at the open", { original.string() } }, { "offered at the start", {} } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor::testing::writableCopy(fs::path(QOR_SHARED_TESTDATA) / "dbc/cantools/socialledge.dbc", original);
        qor::testing::writeFile(notes, "notes of the user\n");
        std::string said;
        {
            SigbaseRun program(SIGBASE_PROGRAM, { original.string() });
            const std::optional<XWindow> main = Window(program, "socialledge");
            ASSERT_TRUE(main) << Titles(program) << program.output();
            ASSERT_NO_FATAL_FAILURE(AddSignal(program, *main));
            Terminate(program);
            said = program.output();
        }
        EXPECT_EQ(contentsOf(notes), "notes of the user\n");
        EXPECT_EQ(contentsOf(original), source);
        const std::vector<KeptPiece> kept = KeptWork().piecesOf(original);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].copy.filename(), "socialledge.dbc");
        EXPECT_NE(contentsOf(kept[0].copy).find("New_Signal_20"), std::string::npos);
        EXPECT_NE(said.find("the unsaved changes are kept in " + kept[0].copy.string()), std::string::npos) << said;
        {
            SigbaseRun program(SIGBASE_PROGRAM, c.nextArgs);
            const std::optional<XWindow> box = Box(program);
            ASSERT_TRUE(box) << Titles(program) << program.output();
            screen.screenshot(*box, std::string("sigbase-kept-work-") + (c.nextArgs.empty() ? "start" : "open"));
            const std::optional<XWindow> main = TakeKeptWork(program, *box);
            ASSERT_TRUE(main) << "the kept changes did not open modified; " << Titles(program);
            EXPECT_EQ(contentsOf(original), source) << "the file changes only at the save";
            ASSERT_TRUE(SaveUntilFileHolds(*main, original, "New_Signal_20")) << Titles(program);
            // the file is written before the piece goes
            EXPECT_TRUE(qor::testing::waitFor([] { return KeptWork().pieces().empty(); }, 30s)) << "the saved work is kept still";
            EXPECT_EQ(ExitByMenu(program), 0) << Titles(program) << program.output();
        }
        EXPECT_EQ(contentsOf(notes), "notes of the user\n");
    }
}

// The moments of a sheet's life at which the end request comes, with the steps up to it.
enum class KeptAtEnd { none, maybe, signal, typed, typedOrNone }; ///< no kept work, the new signal or nothing, the new signal, the new signal with the typed name (or nothing)
struct SheetMoment
{
    const char* name;
    enum Sheet { menu, shown, still } sheet; ///< before the keys: the branch's context menu asked for, the sheet just shown, or standing still
    std::string typed; ///< typed into the sheet's Name field before the keys, which the sheet has handled
    std::vector<std::string> keys; ///< pressed after it, right before the signal
    enum Wait { nothing, modified, gone, box, child, together } wait; ///< before the signal: nothing, the sheet gone and the main title showing the change, the sheet gone, a box over the sheet, a dialog the sheet opened (its Messages page's Add...); or the keys and the signal reach the program at once
    KeptAtEnd kept;
};
std::vector<SheetMoment> SheetMoments()
{
    return {
        { "WhileTheContextMenuIsOpen", SheetMoment::menu, "", {}, SheetMoment::nothing, KeptAtEnd::none },
        { "RightAfterTheKeyThatMakesTheSheet", SheetMoment::menu, "", { "n" }, SheetMoment::nothing, KeptAtEnd::maybe }, // the key may have made the signal already
        { "RightAfterOKOnASheetJustShown", SheetMoment::shown, "", { "Return" }, SheetMoment::nothing, KeptAtEnd::maybe },
        { "WhileTheSheetIsOpen", SheetMoment::still, "", {}, SheetMoment::nothing, KeptAtEnd::none }, // the end cancels the sheet, which takes the new signal back
        { "RightAfterOK", SheetMoment::still, "", { "Return" }, SheetMoment::nothing, KeptAtEnd::maybe },
        { "OnceOKHasModifiedTheDatabase", SheetMoment::still, "", { "Return" }, SheetMoment::modified, KeptAtEnd::signal },
        { "RightAfterEscape", SheetMoment::still, "", { "Escape" }, SheetMoment::nothing, KeptAtEnd::maybe },
        // OK and the end in one turn: the OK's values are kept, or the end cancelled the sheet first
        // and nothing is (never the signal without its typed name)
        { "OKWithATypedNameAndTheEndTogether", SheetMoment::still, "Qwil_Torque", { "Return" }, SheetMoment::together, KeptAtEnd::typedOrNone },
        { "OnceOKWithATypedNameClosedTheSheet", SheetMoment::still, "Qwil_Torque", { "Return" }, SheetMoment::gone, KeptAtEnd::typed },
        { "WhileOKRefusesATypedName", SheetMoment::still, "Qwil Torque", { "Return" }, SheetMoment::box, KeptAtEnd::maybe },
        // the end cancels the child, then the sheet, which takes the new signal back
        { "WhileADialogOfTheSheetIsOpen", SheetMoment::still, "", {}, SheetMoment::child, KeptAtEnd::none },
    };
}

void PrintTo(const SheetMoment& moment, std::ostream* out)
{
    *out << moment.name;
}

class SigbaseEndAtASheet : public SigbaseKeptWork, public ::testing::WithParamInterface<SheetMoment>
{
};

// The end request at each moment of a sheet's life ends the program cleanly: status 0, no crash
// report, the file untouched, and the kept work holds exactly the changes made so far, those a
// sheet's OK applies on the way out among them; the next start offers them back.
TEST_P(SigbaseEndAtASheet, EndsCleanlyAndKeepsTheChangesMadeSoFar)
{
    const SheetMoment& c = GetParam();
    const char* data = std::getenv("XDG_DATA_HOME");
    const fs::path reports = fs::path(data ? data : "") / "Korvid" / "Sigbase++ 3.1" / "CrashReports";
    std::string said;
    {
        SigbaseRun program(SIGBASE_PROGRAM, { original.string() });
        const std::optional<XWindow> main = Window(program, "socialledge");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        std::optional<XWindow> sheet;
        if (c.sheet == SheetMoment::still) {
            sheet = NewSignalSheet(program, *main);
            ASSERT_TRUE(sheet) << Titles(program);
        } else if (c.sheet == SheetMoment::shown) {
            screen.activate(*main);
            ASSERT_TRUE(qor::testing::waitFor(
                [&] {
                    screen.click(*main, 80, 210, 3);
                    screen.key("n");
                    return Window(program, "Signal 'New_Signal_20'", 3s).has_value();
                },
                60s))
                << Titles(program);
        } else {
            screen.activate(*main);
            screen.click(*main, 80, 210, 3); // the explorer's "Signals" branch
        }
        if (!c.typed.empty()) {
            // the Name field at the top of the Definition page
            screen.activate(*sheet);
            screen.click(*sheet, sheet->width / 2, 71);
            screen.key("ctrl+a");
            screen.type(c.typed);
            ASSERT_TRUE(screen.inputHandled(*sheet)) << Titles(program);
            screen.screenshot(*sheet, std::string("binary_end_at_a_sheet_typed_") + c.name);
        }
        // stopped, the program takes the keys and the signal in one turn of its loop
        if (c.wait == SheetMoment::together) {
            ASSERT_EQ(::kill(program.pid(), SIGSTOP), 0);
        }
        for (const std::string& key : c.keys)
            screen.key(key);
        if (c.wait == SheetMoment::modified) {
            // the title shows the new signal from the sheet's start: OK's run has returned once the
            // sheet is gone
            ASSERT_TRUE(Gone(program, "Signal '")) << Titles(program);
            ASSERT_TRUE(TitledModified(program, "socialledge")) << Titles(program);
        }
        if (c.wait == SheetMoment::gone) {
            ASSERT_TRUE(Gone(program, "Signal '")) << Titles(program);
        }
        if (c.wait == SheetMoment::child) {
            // Definition, then Messages
            ASSERT_TRUE(NextPages(program, "Signal 'New_Signal_20'", 1)) << Titles(program);
            const auto opened = [&] {
                return screen.waitForWindow(program.pid(), [&](const XWindow& w) { return w.dialog && w.id != sheet->id; }, 1s)
                    .has_value();
            };
            const bool shown = screen.keyUntil("alt+a", opened, 60s);
            if (!shown)
                screen.screenshot(*sheet, std::string("binary_end_at_a_sheet_no_child_") + c.name);
            ASSERT_TRUE(shown) << "no dialog from Add...; " << Titles(program);
            const std::optional<XWindow> child = screen.waitForStillWindow(
                program.pid(), [&](const XWindow& w) { return w.dialog && w.id != sheet->id; }, 60s);
            ASSERT_TRUE(child) << Titles(program);
            screen.screenshot(*child, std::string("binary_end_at_a_sheet_child_") + c.name);
        }
        if (c.wait == SheetMoment::box) {
            const std::optional<XWindow> box = screen.waitForWindow(
                program.pid(), [&](const XWindow& w) { return w.dialog && w.id != sheet->id; }, 60s);
            ASSERT_TRUE(box) << "no box refuses the name; " << Titles(program);
            screen.screenshot(*box, std::string("binary_end_at_a_sheet_box_") + c.name);
        }
        if (c.wait == SheetMoment::together) {
            screen.sync();
            ASSERT_EQ(::kill(program.pid(), SIGTERM), 0);
            ASSERT_EQ(::kill(program.pid(), SIGCONT), 0);
            const std::optional<int> status = program.waitForExit(30s);
            ASSERT_TRUE(status) << "the program runs on after the end request; " << Titles(program);
            EXPECT_EQ(*status, 0) << program.output();
        } else {
            Terminate(program);
        }
        said = program.output();
    }
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(reports, error))
        if (entry.is_regular_file())
            ADD_FAILURE() << "a crash report: " << entry.path() << "\n" << contentsOf(entry.path());
    EXPECT_EQ(said.find("fatal signal"), std::string::npos) << said;
    EXPECT_EQ(contentsOf(original), source);
    const std::vector<KeptPiece> kept = KeptWork().piecesOf(original);
    if (c.kept == KeptAtEnd::none) {
        EXPECT_TRUE(kept.empty()) << said;
    }
    if (c.kept == KeptAtEnd::signal || c.kept == KeptAtEnd::typed) {
        EXPECT_EQ(kept.size(), 1u) << said;
    }
    EXPECT_LE(kept.size(), 1u) << said;
    const bool typedKept = c.kept == KeptAtEnd::typed || c.kept == KeptAtEnd::typedOrNone;
    const std::string signal = typedKept ? c.typed : "New_Signal_20";
    for (const KeptPiece& piece : kept) {
        const std::string text = contentsOf(piece.copy);
        EXPECT_NE(text.find(" SG_ " + signal + " :"), std::string::npos) << text;
        if (!c.typed.empty() && !typedKept) {
            EXPECT_EQ(text.find(c.typed), std::string::npos) << "a value no OK took is kept";
        }
        EXPECT_NE(said.find("the unsaved changes are kept in " + piece.copy.string()), std::string::npos) << said;
    }
    if (!typedKept || kept.empty())
        return;
    // the next start offers the kept changes; Yes opens them, Ctrl+S puts them into the file
    SigbaseRun program(SIGBASE_PROGRAM, {});
    const std::optional<XWindow> box = Box(program);
    ASSERT_TRUE(box) << "the kept work is not offered; " << Titles(program) << program.output();
    const std::optional<XWindow> main = TakeKeptWork(program, *box);
    ASSERT_TRUE(main) << "the kept changes did not open modified; " << Titles(program);
    ASSERT_TRUE(SaveUntilFileHolds(*main, original, " SG_ " + c.typed + " :")) << Titles(program);
    EXPECT_EQ(ExitByMenu(program), 0) << Titles(program) << program.output();
}

INSTANTIATE_TEST_SUITE_P(Moments, SigbaseEndAtASheet, ::testing::ValuesIn(SheetMoments()),
    [](const ::testing::TestParamInfo<SheetMoment>& info) { return std::string(info.param.name); });

// A whole database that a save cut short before its rename left beside the file is offered at the
// open, two minutes old or written a moment ago, in each theme: Yes keeps it, a new signal and
// Ctrl+S leave it as it was, and the next open offers it again; No deletes it.
TEST_F(SigbaseKeptWork, TheCopyOfAnUnfinishedSaveStaysUntilTheUserDeletesIt)
{
    for (const ThemeRun& theme : ThemeRuns()) {
        SCOPED_TRACE(theme.name);
        const bool light = std::string(theme.name) == "light";
        editor::testing::writableCopy(fs::path(QOR_SHARED_TESTDATA) / "dbc/cantools/socialledge.dbc", original);
        const fs::path copy = original.string() + ".~tmp-Ab12Cd";
        const std::string copyBytes = source + "\nBO_ 1999 Newer_Msg: 8 Korvid__XXX\n";
        qor::testing::writeFile(copy, copyBytes);
        const auto now = fs::file_time_type::clock::now();
        fs::last_write_time(original, now - 10min);
        fs::last_write_time(copy, light ? now - 2min : now);
        {
            SigbaseRun program(SIGBASE_PROGRAM, { original.string() }, theme.env);
            const std::optional<XWindow> box = Box(program);
            ASSERT_TRUE(box) << "the copy is not offered; " << Titles(program) << program.output();
            Settled(*box);
            screen.screenshot(*box, std::string("sigbase-unfinished-save-offer-") + theme.name);
            screen.activate(*box);
            screen.key("Return"); // Yes
            ASSERT_TRUE(NoDialog(program)) << Titles(program);
            const std::optional<XWindow> main = Window(program, "socialledge");
            ASSERT_TRUE(main) << Titles(program) << program.output();
            ASSERT_NO_FATAL_FAILURE(AddSignal(program, *main));
            ASSERT_TRUE(SaveSignalsOfNoMessage(program, *main, original, "New_Signal_20")) << Titles(program);
            EXPECT_EQ(contentsOf(copy), copyBytes) << "the save changed the copy";
            EXPECT_EQ(ExitByMenu(program), 0) << Titles(program) << program.output();
        }
        {
            SigbaseRun program(SIGBASE_PROGRAM, { original.string() }, theme.env);
            const std::optional<XWindow> box = Box(program);
            ASSERT_TRUE(box) << "the copy is not offered again; " << Titles(program) << program.output();
            screen.activate(*box);
            screen.key("alt+n"); // No
            ASSERT_TRUE(qor::testing::waitFor([&] { return !fs::exists(copy); }, 30s)) << "No keeps the copy";
            ASSERT_TRUE(NoDialog(program)) << Titles(program);
            EXPECT_EQ(ExitByMenu(program), 0) << Titles(program) << program.output();
        }
        EXPECT_NE(contentsOf(original).find("New_Signal_20"), std::string::npos);
    }
}

// The program holds one database: over the file the command line opened, the start's offer of the
// work kept of another file (whose text says that Yes closes the open one), in each theme. Cancel
// leaves the file asked for open; Yes opens the kept work.
TEST_F(SigbaseKeptWork, TheStartsOfferOfAnotherFilesWorkLeavesTheAskedFileOnCancel)
{
    for (const ThemeRun& theme : ThemeRuns()) {
        SCOPED_TRACE(theme.name);
        const bool light = std::string(theme.name) == "light";
        const fs::path asked = editor::testing::writableCopy(
            fs::path(QOR_SHARED_TESTDATA) / "dbc/cantools/socialledge.dbc", folder / "asked.dbc");
        const std::optional<KeptPiece> piece = KeptWork().keep(original, "socialledge.dbc", [&](const fs::path& copy) {
            fs::copy_file(original, copy);
            return true;
        });
        ASSERT_TRUE(piece);
        SigbaseRun program(SIGBASE_PROGRAM, { asked.string() }, theme.env);
        const std::optional<XWindow> box = Box(program);
        ASSERT_TRUE(box) << Titles(program) << program.output();
        Settled(*box);
        screen.screenshot(*box, std::string("sigbase-kept-work-offer-over-another-file-") + theme.name);
        if (light) {
            screen.activate(*box);
            screen.key("Escape"); // Cancel
            ASSERT_TRUE(NoDialog(program)) << Titles(program);
            EXPECT_TRUE(Window(program, "asked")) << "the file asked for is not open; " << Titles(program);
            EXPECT_TRUE(fs::exists(piece->copy));
            EXPECT_EQ(ExitByMenu(program), 0) << Titles(program) << program.output();
        } else {
            ASSERT_TRUE(TakeKeptWork(program, *box)) << "the kept work did not open; " << Titles(program);
            Terminate(program);
        }
        for (const KeptPiece& left : KeptWork().pieces())
            KeptWorkFolder::discard(left);
        EXPECT_EQ(contentsOf(original), source);
    }
}

// The start's offer of kept work in each theme: Cancel keeps it and the program goes on without a
// database; the next start offers it again, and No deletes it.
TEST_F(SigbaseKeptWork, TheStartsOfferKeepsTheWorkOnCancelAndDeletesItOnNo)
{
    for (const ThemeRun& theme : ThemeRuns()) {
        SCOPED_TRACE(theme.name);
        const auto& env = theme.env;
        const std::optional<KeptPiece> piece = KeptWork().keep(original, "socialledge.dbc", [&](const fs::path& copy) {
            fs::copy_file(original, copy);
            return true;
        });
        ASSERT_TRUE(piece);
        {
            SigbaseRun program(SIGBASE_PROGRAM, {}, env);
            const std::optional<XWindow> box = Box(program);
            ASSERT_TRUE(box) << Titles(program) << program.output();
            screen.screenshot(*box, std::string("sigbase-kept-work-offer-") + theme.name);
            screen.activate(*box);
            screen.key("Escape"); // Cancel
            ASSERT_TRUE(NoDialog(program)) << Titles(program);
            EXPECT_EQ(ExitByMenu(program), 0) << Titles(program) << program.output();
        }
        EXPECT_TRUE(fs::exists(piece->copy)) << "Cancel keeps the work for later";
        EXPECT_EQ(contentsOf(original), source);
        {
            SigbaseRun program(SIGBASE_PROGRAM, {}, env);
            const std::optional<XWindow> box = Box(program);
            ASSERT_TRUE(box) << "the kept work is not offered again; " << Titles(program);
            screen.activate(*box);
            screen.key("alt+n"); // No
            ASSERT_TRUE(qor::testing::waitFor([&] { return !fs::exists(piece->copy); }, 30s)) << "No keeps the work";
            EXPECT_EQ(ExitByMenu(program), 0) << Titles(program) << program.output();
        }
        EXPECT_TRUE(KeptWork().pieces().empty());
        EXPECT_EQ(contentsOf(original), source);
    }
}

// A database whose file name is not UTF-8 (Latin-1 bytes) beside the sample.
class SigbaseFileNames : public SigbaseKeptWork
{
protected:
    void SetUp() override
    {
        SigbaseKeptWork::SetUp();
        latin1 = folder / "r\xe9glage.dbc";
        fs::copy_file(original, latin1);
    }

    /// The main window shows the name readably; a new signal, Ctrl+S and File > Exit write that
    /// file and no other.
    void EditAndSaveTheFile(SigbaseRun& program, const XWindow& main)
    {
        EXPECT_NE(main.title.find("r\xef\xbf\xbdglage.dbc"), std::string::npos) << main.title;
        EXPECT_TRUE(NoFailureBox(program)) << Titles(program);
        ASSERT_TRUE(NewSignalSheet(program, main)) << Titles(program);
        screen.key("Return");
        ASSERT_TRUE(Gone(program, "Signal '")) << Titles(program);
        ASSERT_TRUE(SaveSignalsOfNoMessage(program, main, latin1, "New_Signal_20")) << Titles(program);
        EXPECT_EQ(ExitByMenu(program), 0) << Titles(program) << program.output();
        EXPECT_EQ(NamesIn(folder), (std::set<std::string> { "socialledge.dbc", "r\xe9glage.dbc" }));
        EXPECT_EQ(contentsOf(original), source);
    }

    fs::path latin1;
};

// The name from the command line opens the file it names, its title readable, and Ctrl+S writes
// that file, no other.
TEST_F(SigbaseFileNames, AFileNameThatIsNotUtf8OpensAndSavesTheFileItNames)
{
    SigbaseRun program(SIGBASE_PROGRAM, { latin1.string() });
    const std::optional<XWindow> main = Window(program, "glage.dbc");
    ASSERT_TRUE(main) << Titles(program) << program.output();
    EditAndSaveTheFile(program, *main);
    EXPECT_EQ(program.output().find("couldn't be converted"), std::string::npos) << program.output();
}

// The recent-file list keeps a name that is not UTF-8: the next run's File > 1 opens that very file,
// and Ctrl+S writes it, no other.
TEST_F(SigbaseFileNames, TheRecentListOpensAFileWhoseNameIsNotUtf8AtTheNextStart)
{
    {
        SigbaseRun program(SIGBASE_PROGRAM, { latin1.string() });
        ASSERT_TRUE(Window(program, "glage.dbc")) << Titles(program) << program.output();
        EXPECT_EQ(ExitByMenu(program), 0) << Titles(program) << program.output();
    }
    SigbaseRun program(SIGBASE_PROGRAM, {});
    const std::optional<XWindow> empty = Window(program, "Sigbase++");
    ASSERT_TRUE(empty) << Titles(program) << program.output();
    const std::optional<XWindow> main = MenuUntilWindow(program, *empty, { "alt+f", "1" }, "glage.dbc", 10s);
    ASSERT_TRUE(main) << "File > 1 did not open the file; " << Titles(program);
    EditAndSaveTheFile(program, *main);
}

// The Open dialog starts in the folder of the file opened last, at the next start too, though the
// folder's name is not UTF-8: a name typed there opens the file of that folder.
TEST_F(SigbaseFileNames, TheOpenDialogStartsInTheLastFoldersBytesAtTheNextStart)
{
    const fs::path depot = folder / "d\xe9p\xf4t";
    fs::create_directory(depot);
    fs::copy_file(original, depot / "first.dbc");
    fs::copy_file(original, depot / "second.dbc");
    {
        SigbaseRun program(SIGBASE_PROGRAM, { (depot / "first.dbc").string() });
        ASSERT_TRUE(Window(program, "first.dbc")) << Titles(program) << program.output();
        EXPECT_EQ(ExitByMenu(program), 0) << Titles(program) << program.output();
    }
    SigbaseRun program(SIGBASE_PROGRAM, {});
    const std::optional<XWindow> empty = Window(program, "Sigbase++");
    ASSERT_TRUE(empty) << Titles(program) << program.output();
    const std::optional<XWindow> open = MenuUntilWindow(program, *empty, { "alt+f", "o" }, "Open", 10s);
    ASSERT_TRUE(open && open->dialog) << Titles(program);
    Settled(*open);
    screen.screenshot(*open, "binary_open_dialog_in_a_folder_not_utf8");
    // a name without a folder in the location field: the dialog's own folder gives the rest
    screen.activate(*open);
    screen.key("ctrl+l");
    screen.inputHandled(*open);
    screen.key("ctrl+a");
    screen.type("second.dbc");
    Settled(*open);
    const bool opened = screen.keyUntil("Return", [&] { return Window(program, "second.dbc", 1s).has_value(); }, 60s);
    if (!opened)
        screen.screenshot("binary_open_dialog_not_opened");
    ASSERT_TRUE(opened) << "the dialog started elsewhere; " << Titles(program) << program.output();
    EXPECT_TRUE(NoFailureBox(program)) << Titles(program);
    EXPECT_EQ(ExitByMenu(program), 0) << Titles(program) << program.output();
}

// The File menu shows the recent entry of a name that is not UTF-8 readably (the byte as U+FFFD),
// in the light and the dark theme: a picture of the open menu once it has stopped changing.
TEST_F(SigbaseFileNames, TheFileMenuShowsARecentNameThatIsNotUtf8)
{
    {
        SigbaseRun program(SIGBASE_PROGRAM, { latin1.string() });
        ASSERT_TRUE(Window(program, "glage.dbc")) << Titles(program) << program.output();
        EXPECT_EQ(ExitByMenu(program), 0) << Titles(program) << program.output();
    }
    for (const ThemeRun& theme : ThemeRuns()) {
        SCOPED_TRACE(theme.name);
        const auto& env = theme.env;
        SigbaseRun program(SIGBASE_PROGRAM, {}, env);
        const std::optional<XWindow> main = Window(program, "Sigbase++");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        // the menu is a window of its own that bypasses a window manager, mapped once it is open
        std::optional<XWindow> menu;
        qor::testing::waitFor(
            [&] {
                screen.activate(*main);
                screen.key("Escape");
                screen.inputHandled(*main);
                screen.key("alt+f");
                menu = screen.waitForWindow(program.pid(), [](const XWindow& w) { return w.popup; }, 5s);
                return menu.has_value();
            },
            60s);
        ASSERT_TRUE(menu) << "no File menu; " << Titles(program);
        ASSERT_GT(screen.settledPixels(*menu).width, 0);
        ASSERT_TRUE(screen.screenshot(*menu, std::string("binary_file_menu_recent_not_utf8_") + theme.name));
        screen.key("Escape");
        ASSERT_TRUE(qor::testing::waitFor(
            [&] {
                for (const XWindow& w : screen.windowsOf(program.pid()))
                    if (w.popup)
                        return false;
                return true;
            },
            30s))
            << "the menu stays open";
        EXPECT_EQ(ExitByMenu(program), 0) << Titles(program) << program.output();
    }
}

} // namespace
