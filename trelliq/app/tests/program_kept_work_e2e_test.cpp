// The system's end request (SIGTERM) in the built program, and what it keeps: the program ends at
// once, idle or not; the unsaved work of a named setup, of one never saved and of one in a folder
// the program may not write goes into a folder of the program's own, never beside the user's files;
// the next start or open offers it back, and the work opened from it is the setup's own again.
#include "trelliq/app/tests/program_run_steps.h"
#include "trelliq/app/automation/tests/automation_client.h"

#include "platform/files/kept_work.h"
#include "testing/testsupport.h"
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace keptwork {

namespace fs = std::filesystem;
namespace com = platform::com;
using automationtest::AutomationClient;
using platform::files::KeptPiece;
using platform::files::KeptWorkFolder;
using programrun::dataFolder;
using programrun::isMainWindow;
using programrun::slurp;
using programrun::socketPath;
using programrun::waitUntil;
using qor::testing::ProgramRun;
using qor::testing::XWindow;

using namespace std::chrono_literals;

std::string runLogs()
{
    std::string text;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dataFolder() / "log", error))
        text += slurp(entry.path());
    return text;
}

KeptWorkFolder keptWork()
{
    return KeptWorkFolder(dataFolder() / "Kept work");
}

/// Every file below the folder.
std::set<fs::path> filesBelow(const fs::path& folder)
{
    std::set<fs::path> found;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        if (it->is_regular_file(error))
            found.insert(it->path());
    return found;
}

class KeptWorkProgram : public ::testing::Test
{
protected:
    void SetUp() override { programrun::firstRunWithTheme(false); }

    bool clickIcon(const fs::path& file)
    {
        const qor::testing::Picture icon = qor::testing::readPng(file);
        std::optional<std::pair<int, int>> at;
        if (!waitUntil([&] { return (at = qor::testing::findImage(screen.grabScreen(), icon)).has_value(); }, 30s))
            return false;
        screen.clickAt(at->first, at->second);
        return true;
    }

    std::optional<XWindow> mainWindow(ProgramRun& program, const std::string& part = "")
    {
        return screen.waitForWindow(
            program.pid(), [&](const XWindow& w) { return isMainWindow(w) && w.title.find(part) != std::string::npos; },
            120s);
    }

    /// A new channel on the Channels page: a change the title marks.
    void addChannel(ProgramRun& program, const XWindow& main)
    {
        screen.clickAt(1, 1);
        screen.activate(main);
        ASSERT_TRUE(clickIcon(fs::path(TRELLIQ_ICONS) / "channels.x100.png"));
        ASSERT_TRUE(clickIcon(fs::path(TRELLIQ_TEST_DATA) / "add-button-light.png"));
        ASSERT_TRUE(mainWindow(program, "[Modified]")) << "the setup is not modified";
    }

    /// A setup file made through automation, the program ended again.
    void makeSetup(const fs::path& file)
    {
        ProgramRun program(TRELLIQ_PROGRAM, { "-embedding" });
        ASSERT_TRUE(waitUntil([] { return fs::exists(socketPath()); }, 120s)) << program.output();
        {
            AutomationClient client(socketPath());
            const com::AutomationReply made = client.create(u"QorTrelliq.Application");
            ASSERT_EQ(made.hr, com::S_OK);
            ASSERT_EQ(client.method(made.result.integer, u"NewSetup").hr, com::S_OK);
            const com::AutomationReply saved
                = client.method(made.result.integer, u"SaveSetupAs", { automationtest::wireText(file.u16string()) });
            ASSERT_EQ(saved.hr, com::S_OK) << com::Utf8FromUtf16(saved.description);
            client.release(made.result.integer);
        }
        EXPECT_EQ(program.waitForExit(60s), 0);
        ASSERT_TRUE(fs::is_regular_file(file));
    }

    /// SIGTERM: the program must end by itself with status 0.
    void terminate(ProgramRun& program)
    {
        ASSERT_EQ(::kill(program.pid(), SIGTERM), 0);
        const std::optional<int> status = program.waitForExit(30s);
        ASSERT_TRUE(status) << "the program runs on after the terminate signal\n" << runLogs();
        EXPECT_EQ(*status, 0) << program.output();
    }

    /// The box that offers kept work; none when it does not come.
    std::optional<XWindow> offer(ProgramRun& program)
    {
        return screen.waitForWindow(
            program.pid(), [](const XWindow& w) { return w.dialog && !isMainWindow(w); }, 60s);
    }

    qor::testing::XSession& screen = qor::testing::sharedXSession();
};

// The signal ends a program that is idle (no window event comes after it) at once, with status 0.
TEST_F(KeptWorkProgram, TheEndRequestEndsAnIdleProgram)
{
    ProgramRun program(TRELLIQ_PROGRAM, {});
    ASSERT_TRUE(mainWindow(program)) << program.output();
    ASSERT_TRUE(waitUntil([] { return fs::exists(socketPath()); }, 60s));
    terminate(program);
    EXPECT_TRUE(keptWork().pieces().empty()) << "nothing was changed";
}

// A setup never saved (Ctrl+N, a new channel): its work is kept as a piece without a file, in the
// program's folder and nowhere else; the next start offers it, Yes opens it as the untitled,
// modified setup it was, and the piece goes with that setup while a new end keeps it afresh.
TEST_F(KeptWorkProgram, AnUntitledSetupIsKeptAndOfferedAtTheNextStart)
{
    const fs::path home = std::getenv("HOME");
    const std::set<fs::path> before = filesBelow(home);
    {
        ProgramRun program(TRELLIQ_PROGRAM, {});
        std::optional<XWindow> main = mainWindow(program);
        ASSERT_TRUE(main) << program.output();
        ASSERT_TRUE(waitUntil([] { return fs::exists(socketPath()); }, 60s));
        screen.activate(*main);
        screen.key("ctrl+n");
        ASSERT_NO_FATAL_FAILURE(addChannel(program, *main));
        terminate(program);
        EXPECT_EQ(program.toolkitComplaints(), "");
    }
    const std::vector<KeptPiece> pieces = keptWork().pieces();
    ASSERT_EQ(pieces.size(), 1u) << runLogs();
    EXPECT_TRUE(pieces[0].origin.empty());
    EXPECT_EQ(pieces[0].copy.filename(), "Untitled.qorvx7");
    EXPECT_NE(runLogs().find("the unsaved changes are kept in " + pieces[0].copy.string()), std::string::npos);
    // nothing but the settings folders changed below the home folder, and no setup was written
    // but the kept one (no backup in the documents folder)
    for (const fs::path& file : filesBelow(home))
        if (!before.count(file)) {
            const std::string relative = fs::relative(file, home).string();
            EXPECT_TRUE(relative.rfind(".config/", 0) == 0 || relative.rfind(".local/share/", 0) == 0) << relative;
            if (file.extension() == ".qorvx7")
                EXPECT_EQ(file, pieces[0].copy);
        }
    {
        ProgramRun program(TRELLIQ_PROGRAM, {});
        std::optional<XWindow> box = offer(program);
        ASSERT_TRUE(box) << program.output();
        screen.screenshot(*box, "trelliq-kept-work-offer");
        screen.activate(*box);
        screen.key("Return"); // Yes
        ASSERT_TRUE(mainWindow(program, "[Modified]")) << "the kept setup did not open modified";
        EXPECT_NE(mainWindow(program, "Untitled"), std::nullopt);
        EXPECT_TRUE(fs::exists(pieces[0].copy)) << "the piece stays while its setup is open";
        terminate(program);
    }
    const std::vector<KeptPiece> again = keptWork().pieces();
    ASSERT_EQ(again.size(), 1u) << "the end keeps the open work afresh and lets the old piece go";
    EXPECT_NE(again[0].copy, pieces[0].copy);
    EXPECT_FALSE(fs::exists(pieces[0].copy));
}

// A named setup in a folder the program may not write: the end keeps the work in the program's
// folder (the setup's folder stays as it was); the next open of the setup offers it, Yes opens the
// kept changes in the setup's name, and Ctrl+S puts them into the setup, whose piece then goes.
TEST_F(KeptWorkProgram, ASetupInAFolderThatMayNotBeWrittenIsKept)
{
    const fs::path folder = qor::testing::scratchFolder() / "read only";
    fs::create_directories(folder);
    const fs::path setup = folder / "dash.qorvx7";
    ASSERT_NO_FATAL_FAILURE(makeSetup(setup));
    const std::string saved = slurp(setup);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    {
        const auto [program_, args] = qor::testing::withoutFileRights(TRELLIQ_PROGRAM, { setup.string() });
        ProgramRun program(program_, args);
        std::optional<XWindow> main = mainWindow(program, "dash");
        ASSERT_TRUE(main) << program.output();
        ASSERT_TRUE(waitUntil([] { return fs::exists(socketPath()); }, 60s));
        ASSERT_NO_FATAL_FAILURE(addChannel(program, *main));
        terminate(program);
    }
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(filesBelow(folder), (std::set<fs::path> { setup }));
    EXPECT_EQ(slurp(setup), saved);
    const std::vector<KeptPiece> pieces = keptWork().piecesOf(setup);
    ASSERT_EQ(pieces.size(), 1u) << runLogs();
    EXPECT_EQ(pieces[0].copy.filename(), "dash.qorvx7");
    {
        ProgramRun program(TRELLIQ_PROGRAM, { setup.string() });
        std::optional<XWindow> box = offer(program);
        ASSERT_TRUE(box) << program.output();
        screen.activate(*box);
        screen.key("Return"); // Yes
        std::optional<XWindow> main = mainWindow(program, "[Modified]");
        ASSERT_TRUE(main) << "the kept changes did not open";
        EXPECT_NE(main->title.find("dash"), std::string::npos) << main->title;
        EXPECT_EQ(slurp(setup), saved) << "the file changes only at a save";
        screen.activate(*main);
        ASSERT_TRUE(screen.keyUntil("ctrl+s", [&] { return slurp(setup) != saved; }, 60s)) << "Ctrl+S wrote nothing";
        terminate(program);
    }
    EXPECT_TRUE(keptWork().pieces().empty()) << "the saved work's piece stayed";
    // the next start asks nothing: once its offer has looked, no box is up
    {
        ProgramRun program(TRELLIQ_PROGRAM, { setup.string() });
        ASSERT_TRUE(mainWindow(program, "dash")) << program.output();
        ASSERT_TRUE(waitUntil([] { return runLogs().find("Kept work offered: 0 of 0") != std::string::npos; }, 60s))
            << runLogs();
        for (const XWindow& w : screen.windowsOf(program.pid()))
            EXPECT_FALSE(w.dialog) << w.title;
        terminate(program);
    }
}

/// The process's working folder changed for a scope (a program started in it inherits it).
class InFolder
{
public:
    explicit InFolder(const fs::path& folder) : before_(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(before_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    fs::path before_;
};

// A setup named relative to the folder the program starts in opens as the file it names from
// anywhere: the recent files hold its full path, and a later start from another folder opens it.
TEST_F(KeptWorkProgram, ASetupNamedRelativeToTheStartFolderIsKnownByItsFullPath)
{
    const fs::path folder = qor::testing::scratchFolder() / "setups";
    fs::create_directories(folder);
    const fs::path setup = folder / "rel.qorvx7";
    ASSERT_NO_FATAL_FAILURE(makeSetup(setup));
    {
        const InFolder here(folder);
        ProgramRun program(TRELLIQ_PROGRAM, { "rel.qorvx7" });
        ASSERT_TRUE(mainWindow(program, "rel")) << program.output();
        ASSERT_TRUE(waitUntil([] { return fs::exists(socketPath()); }, 60s));
        terminate(program);
    }
    const std::string recent = slurp(dataFolder() / "recent_files.xml");
    EXPECT_NE(recent.find(setup.string()), std::string::npos) << recent;
    // started elsewhere, the last setup is the same file
    {
        ProgramRun program(TRELLIQ_PROGRAM, {});
        std::optional<XWindow> main = mainWindow(program, "rel");
        ASSERT_TRUE(main) << "the last setup did not open from another folder\n" << runLogs();
        EXPECT_EQ(runLogs().find("does not exist"), std::string::npos) << runLogs();
        terminate(program);
    }
}

// A file name that is not UTF-8 (Latin-1 bytes): the program cannot name that file, so a box says
// so, naming it, and no other setup (the last one) opens in its place.
TEST_F(KeptWorkProgram, AFileNameThatIsNotUtf8IsRefusedAndNoOtherSetupOpens)
{
    const fs::path folder = qor::testing::scratchFolder() / "setups";
    fs::create_directories(folder);
    const fs::path last = folder / "last.qorvx7";
    ASSERT_NO_FATAL_FAILURE(makeSetup(last));
    {
        ProgramRun program(TRELLIQ_PROGRAM, { last.string() });
        ASSERT_TRUE(mainWindow(program, "last")) << program.output();
        ASSERT_TRUE(waitUntil([] { return fs::exists(socketPath()); }, 60s));
        terminate(program);
    }
    const fs::path latin1 = folder / "r\xe9glage.qorvx7";
    fs::copy_file(last, latin1);
    ProgramRun program(TRELLIQ_PROGRAM, { latin1.string() });
    std::optional<XWindow> box = offer(program);
    ASSERT_TRUE(box) << program.output();
    EXPECT_TRUE(waitUntil([] { return runLogs().find("its name holds bytes that are not UTF-8 text") != std::string::npos; }, 30s))
        << runLogs();
    EXPECT_NE(runLogs().find("glage.qorvx7"), std::string::npos);
    screen.screenshot(*box, "trelliq-name-not-utf8-refused");
    screen.activate(*box);
    screen.key("Return");
    std::optional<XWindow> main = mainWindow(program, "Untitled");
    EXPECT_TRUE(main) << "another setup opened in the refused one's place";
    EXPECT_EQ(program.output().find("couldn't be converted"), std::string::npos) << program.output();
    terminate(program);
}

// The same name in the Open dialog, typed as the dialog's list shows it (the byte that is no UTF-8 as
// U+FFFD, typed as its code), in each theme: the box says why the file cannot be opened, not that it
// is missing; the setup open before stays open and the file is left as it is.
TEST_F(KeptWorkProgram, TheOpenDialogSaysWhyANameThatIsNotUtf8CannotBeOpened)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        programrun::firstRunWithTheme(dark);
        const fs::path folder = qor::testing::scratchFolder() / "setups";
        fs::create_directories(folder);
        const fs::path last = folder / "last.qorvx7";
        ASSERT_NO_FATAL_FAILURE(makeSetup(last));
        const fs::path latin1 = folder / "r\xe9glage.qorvx7";
        fs::copy_file(last, latin1);
        const std::string bytes = slurp(latin1);
        ProgramRun program(TRELLIQ_PROGRAM, { last.string() });
        std::optional<XWindow> main = mainWindow(program, "last");
        ASSERT_TRUE(main) << program.output();
        screen.activate(*main);
        std::optional<XWindow> open;
        ASSERT_TRUE(screen.keyUntil(
            "ctrl+o", [&] { return (open = screen.waitForTitle(program.pid(), "Open Setup", 2s)).has_value(); }, 60s, 5s))
            << "no Open dialog";
        screen.activate(*open);
        screen.settled(*open, 400);
        screen.type((folder / "r").string());
        for (const char* key : { "ctrl+shift+u", "f", "f", "f", "d", "space" })
            screen.key(key);
        screen.type("glage.qorvx7");
        screen.key("Return");
        std::optional<XWindow> box = screen.waitForWindow(
            program.pid(), [&](const XWindow& w) { return w.dialog && w.id != open->id && !isMainWindow(w); }, 60s);
        ASSERT_TRUE(box) << "no box\n" << runLogs();
        EXPECT_TRUE(waitUntil([] { return runLogs().find("its name holds bytes that are not UTF-8 text") != std::string::npos; }, 30s))
            << runLogs();
        EXPECT_EQ(runLogs().find("Selected file does not exist"), std::string::npos) << runLogs();
        screen.screenshot(*box, std::string("trelliq-open-dialog-name-not-utf8-") + (dark ? "dark" : "light"));
        screen.activate(*box);
        screen.key("Return");
        ASSERT_TRUE(waitUntil([&] {
            for (const XWindow& w : screen.windowsOf(program.pid()))
                if (w.id == box->id)
                    return false;
            return true;
        }, 30s));
        screen.activate(*open);
        screen.key("Escape");
        ASSERT_TRUE(waitUntil([&] { return !screen.waitForTitle(program.pid(), "Open Setup", 1s); }, 30s)) << "the Open dialog stays";
        EXPECT_TRUE(mainWindow(program, "last")) << "the setup open before is gone";
        terminate(program);
        EXPECT_EQ(slurp(latin1), bytes);
    }
}

// The start's offer of the work kept of a named setup, in each theme: Cancel keeps it and the
// start goes on; the next start offers it again and No deletes it.
TEST_F(KeptWorkProgram, TheStartsOfferKeepsTheWorkOnCancelAndDeletesItOnNo)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        programrun::firstRunWithTheme(dark);
        const fs::path setup = qor::testing::scratchFolder() / "dash.qorvx7";
        ASSERT_NO_FATAL_FAILURE(makeSetup(setup));
        const std::optional<KeptPiece> piece = keptWork().keep(setup, "dash.qorvx7", [&](const fs::path& copy) {
            fs::copy_file(setup, copy);
            return true;
        });
        ASSERT_TRUE(piece);
        {
            ProgramRun program(TRELLIQ_PROGRAM, {});
            std::optional<XWindow> box = offer(program);
            ASSERT_TRUE(box) << program.output();
            screen.screenshot(*box, std::string("trelliq-kept-work-offer-") + (dark ? "dark" : "light"));
            screen.activate(*box);
            screen.key("Escape"); // Cancel
            ASSERT_TRUE(waitUntil([] { return runLogs().find("Kept work offered: 1 of 1") != std::string::npos; }, 60s))
                << runLogs();
            terminate(program);
        }
        EXPECT_TRUE(fs::exists(piece->copy)) << "Cancel keeps the work for later";
        {
            ProgramRun program(TRELLIQ_PROGRAM, {});
            std::optional<XWindow> box = offer(program);
            ASSERT_TRUE(box) << "the kept work is not offered again\n" << program.output();
            screen.activate(*box);
            screen.key("alt+n"); // No
            ASSERT_TRUE(waitUntil([&] { return !fs::exists(piece->copy); }, 30s)) << "No keeps the work";
            terminate(program);
        }
        EXPECT_TRUE(keptWork().pieces().empty());
    }
}

/// The run log holds the text (every box's text goes there), once it does.
bool logged(const std::string& text)
{
    return waitUntil([&] { return runLogs().find(text) != std::string::npos; }, 60s);
}

/// Waits until the box has gone.
bool gone(qor::testing::XSession& screen, ProgramRun& program, const XWindow& box)
{
    return waitUntil([&] {
        for (const XWindow& w : screen.windowsOf(program.pid()))
            if (w.id == box.id)
                return false;
        return true;
    }, 30s);
}

// A whole setup that a save cut short before its rename left beside the setup is offered at the
// open, two minutes old or written a moment ago, in each theme: Yes keeps it, an edit and Ctrl+S
// leave it as it was, and the next open offers it again (now older than the setup); No deletes it.
TEST_F(KeptWorkProgram, TheCopyOfAnUnfinishedSaveStaysUntilTheUserDeletesIt)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark, written a moment ago" : "light, two minutes old");
        programrun::firstRunWithTheme(dark);
        const fs::path setup = qor::testing::scratchFolder() / "s.qorvx7";
        ASSERT_NO_FATAL_FAILURE(makeSetup(setup));
        const fs::path copy = setup.string() + ".~tmp-Ab12Cd";
        fs::copy_file(setup, copy);
        const auto now = fs::file_time_type::clock::now();
        fs::last_write_time(setup, now - 10min);
        fs::last_write_time(copy, dark ? now : now - 2min);
        const std::string copyBytes = slurp(copy);
        const std::string question = "A save of this setup did not finish. Its complete copy, newer than the setup, is "
                                     "still beside it:\n" + copy.string()
            + "\n\nKeep the copy? Yes and Cancel keep it, and it is offered again at the next open; No deletes it.";
        {
            ProgramRun program(TRELLIQ_PROGRAM, { setup.string() });
            std::optional<XWindow> box = offer(program);
            ASSERT_TRUE(box) << program.output();
            EXPECT_TRUE(logged(question)) << runLogs();
            screen.screenshot(*box, std::string("trelliq-unfinished-save-offer-") + (dark ? "dark" : "light"));
            screen.activate(*box);
            screen.key("Return"); // Yes
            ASSERT_TRUE(gone(screen, program, *box));
            std::optional<XWindow> main = mainWindow(program, "s.qorvx7");
            ASSERT_TRUE(main) << program.output();
            ASSERT_TRUE(waitUntil([] { return fs::exists(socketPath()); }, 60s));
            ASSERT_NO_FATAL_FAILURE(addChannel(program, *main));
            const std::string saved = slurp(setup);
            screen.activate(*main);
            ASSERT_TRUE(screen.keyUntil("ctrl+s", [&] { return slurp(setup) != saved; }, 60s)) << "Ctrl+S wrote nothing";
            EXPECT_TRUE(waitUntil([&] {
                for (const XWindow& w : screen.windowsOf(program.pid()))
                    if (isMainWindow(w) && w.title.find("[Modified]") == std::string::npos)
                        return true;
                return false;
            }, 60s)) << "the saved setup is still modified";
            EXPECT_EQ(slurp(copy), copyBytes) << "the save changed the copy";
            terminate(program);
        }
        {
            ProgramRun program(TRELLIQ_PROGRAM, { setup.string() });
            std::optional<XWindow> box = offer(program);
            ASSERT_TRUE(box) << "the copy is not offered again\n" << program.output();
            EXPECT_TRUE(logged("Its complete copy, not newer than the setup, is still beside it:\n" + copy.string())) << runLogs();
            screen.activate(*box);
            screen.key("alt+n"); // No
            ASSERT_TRUE(waitUntil([&] { return !fs::exists(copy); }, 30s)) << "No keeps the copy";
            ASSERT_TRUE(mainWindow(program, "s.qorvx7")) << program.output();
            terminate(program);
        }
    }
}

// A setup no one may write (mode 0444), the program without the superuser's rights over file
// permissions (as any user runs it), in each theme: Ctrl+S and a client's SaveSetup leave the file
// as it was, with its mode, and say why, naming the verified copy kept beside it; the setup stays
// modified.
TEST_F(KeptWorkProgram, AReadOnlySetupIsNotReplaced)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        programrun::firstRunWithTheme(dark);
        const fs::path setup = qor::testing::scratchFolder() / "locked.qorvx7";
        ASSERT_NO_FATAL_FAILURE(makeSetup(setup));
        const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
        fs::permissions(setup, readOnly);
        const std::string bytes = slurp(setup);
        const fs::path copy = setup.parent_path() / ".locked.qorvx7.~tmp";
        const std::string refusal = "Overwrite failure - is the file read-only or open in another program?\n\nA copy of "
                                    "the saved file is at:\n" + copy.string();
        const auto [program_, args] = qor::testing::withoutFileRights(TRELLIQ_PROGRAM, { setup.string() });
        ProgramRun program(program_, args);
        std::optional<XWindow> main = mainWindow(program, "locked");
        ASSERT_TRUE(main) << program.output();
        ASSERT_TRUE(waitUntil([] { return fs::exists(socketPath()); }, 60s));
        ASSERT_NO_FATAL_FAILURE(addChannel(program, *main));
        screen.clickAt(1, 1); // no tooltip of the window stands for a box
        screen.activate(*main);
        std::optional<XWindow> box;
        const auto titledBox = [](const XWindow& w) { return w.dialog && !w.title.empty() && !isMainWindow(w); };
        ASSERT_TRUE(screen.keyUntil(
            "ctrl+s", [&] { return (box = screen.waitForWindow(program.pid(), titledBox, 2s)).has_value(); }, 60s, 5s))
            << "no box after Ctrl+S\n" << runLogs();
        EXPECT_TRUE(logged(refusal)) << runLogs();
        screen.screenshot(*box, std::string("trelliq-read-only-setup-refused-") + (dark ? "dark" : "light"));
        screen.activate(*box);
        screen.key("Return");
        ASSERT_TRUE(gone(screen, program, *box));
        EXPECT_TRUE(mainWindow(program, "[Modified]")) << "the setup no longer shows its changes";
        EXPECT_EQ(slurp(setup), bytes);
        EXPECT_EQ(fs::status(setup).permissions(), readOnly);
        ASSERT_TRUE(fs::is_regular_file(copy));
        EXPECT_NE(slurp(copy), bytes) << "the copy does not hold the change";
        fs::remove(copy);
        if (!dark) {
            AutomationClient client(socketPath());
            const com::AutomationReply made = client.create(u"QorTrelliq.Application");
            ASSERT_EQ(made.hr, com::S_OK);
            const com::AutomationReply saved = client.method(made.result.integer, u"SaveSetup");
            EXPECT_EQ(saved.hr, com::E_FAIL);
            EXPECT_NE(com::Utf8FromUtf16(saved.description).find(refusal), std::string::npos)
                << com::Utf8FromUtf16(saved.description);
            client.release(made.result.integer);
            EXPECT_EQ(slurp(setup), bytes);
            EXPECT_EQ(fs::status(setup).permissions(), readOnly);
            EXPECT_TRUE(fs::is_regular_file(copy));
            EXPECT_TRUE(mainWindow(program, "[Modified]"));
        }
        terminate(program);
        EXPECT_EQ(slurp(setup), bytes);
    }
}

// The program holds one setup: the start's offer of the work kept of another setup than the one the
// command line opened says that Yes closes that one, in each theme. Cancel leaves it open; Yes opens
// the kept work in its own setup's name.
TEST_F(KeptWorkProgram, TheStartsOfferOfAnotherSetupsWorkSaysThatYesClosesTheOpenOne)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark, Yes" : "light, Cancel");
        programrun::firstRunWithTheme(dark);
        const fs::path kept = qor::testing::scratchFolder() / "kept.qorvx7";
        const fs::path asked = kept.parent_path() / "asked.qorvx7";
        ASSERT_NO_FATAL_FAILURE(makeSetup(kept));
        ASSERT_NO_FATAL_FAILURE(makeSetup(asked));
        const std::optional<KeptPiece> piece = keptWork().keep(kept, "kept.qorvx7", [&](const fs::path& copy) {
            fs::copy_file(kept, copy);
            return true;
        });
        ASSERT_TRUE(piece);
        ProgramRun program(TRELLIQ_PROGRAM, { asked.string() });
        std::optional<XWindow> box = offer(program);
        ASSERT_TRUE(box) << program.output();
        EXPECT_TRUE(logged("changes to this setup:\n" + kept.string())) << runLogs();
        EXPECT_TRUE(logged("\n\nYes closes the setup that is open now:\n" + asked.string())) << runLogs();
        screen.screenshot(*box, std::string("trelliq-kept-work-offer-over-another-setup-") + (dark ? "dark" : "light"));
        screen.activate(*box);
        screen.key(dark ? "Return" : "Escape");
        ASSERT_TRUE(gone(screen, program, *box));
        if (dark) {
            std::optional<XWindow> main = mainWindow(program, "[Modified]");
            ASSERT_TRUE(main) << "the kept work did not open";
            EXPECT_NE(main->title.find("kept.qorvx7"), std::string::npos) << main->title;
        } else {
            ASSERT_TRUE(logged("Kept work offered: 1 of 1")) << runLogs();
            std::optional<XWindow> main = mainWindow(program, "asked.qorvx7");
            ASSERT_TRUE(main) << "the setup the command line named is not open";
            EXPECT_EQ(main->title.find("[Modified]"), std::string::npos) << main->title;
            EXPECT_TRUE(fs::exists(piece->copy));
        }
        terminate(program);
    }
}

// The end request while the start-up still asks its question (after a run that did not end): the
// question is ended, the start-up finishes and the program ends cleanly, with no crash.
TEST_F(KeptWorkProgram, TheEndRequestDuringTheStartUpsQuestionEndsTheProgramCleanly)
{
    {
        ProgramRun program(TRELLIQ_PROGRAM, {});
        ASSERT_TRUE(mainWindow(program)) << program.output();
        ASSERT_TRUE(waitUntil([] { return fs::exists(socketPath()); }, 60s));
        ASSERT_EQ(::kill(program.pid(), SIGKILL), 0);
        program.waitForExit(30s);
    }
    ProgramRun program(TRELLIQ_PROGRAM, {});
    std::optional<XWindow> question = offer(program);
    ASSERT_TRUE(question) << "no question after a run that did not end\n" << program.output();
    ASSERT_TRUE(waitUntil([] { return runLogs().find("may have crashed") != std::string::npos; }, 30s)) << runLogs();
    terminate(program);
    EXPECT_EQ(program.output().find("fatal signal"), std::string::npos) << program.output();
    EXPECT_EQ(program.toolkitComplaints(), "");
}

} // namespace keptwork
